#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "BattleRunner.h"

// The figures of a run of many battles: wins, turns, invariant violations and the computer
// opponent's decision times per level.
class SimReport {
public:
    void Add(const BattleOutcome& outcome);

    std::string Text() const;
    std::string Json() const;

    int battles = 0;
    int humansWins = 0;
    int afoulWins = 0;
    // Battles that reached the turn cap.
    int unfinished = 0;
    // Battles that neither ended nor reached the cap.
    int stalled = 0;
    long turns = 0;
    long invariantViolations = 0;
    // The battles' fingerprints folded in the order they were added.
    uint64_t fingerprint = 0;
    std::vector<std::string> violations;

private:
    struct LevelFigures {
        double p50 = 0.0;
        double p95 = 0.0;
        double max = 0.0;
        double nodesPerSecond = 0.0;
        int decisions = 0;
        long maxNodes = 0;
        // Decisions that ran out of the node budget.
        int budgetSpent = 0;
        // Plies ahead the deepest finished search looked, on average.
        double plies = 0.0;
    };
    LevelFigures Figures(int level) const;
    double NodesPerSecond() const;
    double AverageTurns() const;

    // Indexed by level 1..3.
    std::vector<double> milliseconds[4];
    long nodes[4] = {};
    long maxNodes[4] = {};
    int budgetSpent[4] = {};
    long plies[4] = {};
};
