#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "haAIController.h"
#include "haAIControllerListener.h"
#include "haBeing.h"
#include "haGameListener.h"
#include "haSettingsManager.h"

class haGameModel;

// What one simulated battle is: a campaign mission or a random quick game, who plays each
// side, its seed and how long it may last.
struct BattleSetup {
    // 1..16, or -1 for a random quick game in `mode`.
    int mission = -1;
    haSettingsManager::Mode mode = haSettingsManager::Mode::KillAll;
    // A mission keeps its own controllers unless these are set.
    bool overrideHumans = false;
    bool overrideAfoul = false;
    haSettingsManager::Player humans = haSettingsManager::Player::Easy;
    haSettingsManager::Player afoul = haSettingsManager::Player::Easy;
    uint64_t seed = 1;
    int maxTurns = 500;
    // Nodes each decision of the computer may play out.
    long nodeBudget = haAIController::kNodeBudget;
};

// One search of the computer opponent.
struct Decision {
    int level = 0;
    double milliseconds = 0.0;
    long nodes = 0;
    // The search ran out of its node budget.
    bool budgetSpent = false;
};

struct BattleOutcome {
    enum class End { Won, TurnCap, Stalled, BadContent };
    End end = End::Stalled;
    haBeing::Side winner = haBeing::Side::Humans;
    int turns = 0;
    int invariantViolations = 0;
    // A digest of the final model: equal seeds must give equal digests.
    uint64_t fingerprint = 0;
    // The first few violations, for the log.
    std::vector<std::string> violations;
    std::vector<Decision> decisions;
    // Why the battle could not be built (End::BadContent).
    std::string problem;
};

// Plays one battle headless, as the game does: settings, fresh battle singletons, the live
// model, its queue and the turn controller, driven frame by frame with a fixed step. It
// stands in for the board: the effects of each turn count as played at once. A side given to
// a person plays random legal moves through the controller's touch operations.
class BattleRunner : public haGameListener, public haAIControllerListener {
public:
    static constexpr float kFrame = 0.016f;

    BattleOutcome Run(const BattleSetup& setup);

    // Counts the broken model invariants of `model`, describing the first few in `messages`.
    static int CheckInvariants(haGameModel& model, std::vector<std::string>* messages);
    // A digest of where every being stands and how it fares, and of the queue.
    static uint64_t Fingerprint(haGameModel& model);
    // The seed of battle `index` of a run with seed `baseSeed`, whatever process plays it.
    static uint64_t BattleSeed(uint64_t baseSeed, int index);
    // Empty when the settings name content that exists, else what is missing.
    static std::string MissingContent();

    void OnGameEnd() override;
    void OnSwitchMove() override;
    void OnInfoScreen(int beingKindId, int id) override;
    void OnBlockInput(bool block) override;
    void OnAttackSideMode(bool on) override;
    void OnMoveable(bool show) override;
    void OnNewEffectsLayer() override;

private:
    void ApplySetup(const BattleSetup& setup);
    void StartBattle(long nodeBudget);
    void PlayPersonTurn();
    uint32_t NextPersonRoll(uint32_t bound);

    bool gameEnded = false;
    int switches = 0;
    uint64_t personState = 0;
};
