#pragma once
#include <memory>
#include <vector>

#include "haBeing.h"
#include "haMove.h"
#include "haQueue.h"
#include "haSingleton.h"

class haAIControllerListener;
class haGameModel;
class haPlayer;

// The computer opponent: a depth-limited minimax search with pruning over copies of the
// battle model, for the being at the head of the queue, and the play of its best first move.
class haAIController : public haSingleton<haAIController> {
public:
    // Model copies one decision may play out before the search stops going deeper. Counted in
    // nodes, not time, so that a decision is the same on every machine and in every build.
    // Most decisions of the game's battles need a few thousand; those that would need up to
    // millions (abilities aimed at any of 50-63 cells, at every ply) stop within about 100 ms
    // in a release build.
    static constexpr long kNodeBudget = 16000;

    haAIController();

    // Searches `level` + 1 plies ahead for the queue head of the live model; always 1.
    int FindMove(int level, haBeing::Side computerSide);
    // Plays the best move of the last search on the live model.
    void Move();

    void CreateMoveTree(haGameModel& model, haBeing* being, haMove& node, int nodeDepth);
    // Score of the model after `being` acted, from the computer's point of view.
    float GetMoveCost(haGameModel& model, haBeing* being, haMove::Level level);
    // Whether an ancestor already holds a value that the node cannot improve on.
    bool Cut(haMove* node);

    // Model copies played out by the last search.
    long GetSearchedNodes() const { return searchedNodes; }
    // For the simulator and the tests; 0 scores every child of the root after one ply.
    void SetNodeBudget(long nodes) { nodeBudget = nodes < 0 ? 0 : nodes; }
    long GetNodeBudget() const { return nodeBudget; }
    // Whether the last search ran out of its budget and scored some lines short.
    bool IsBudgetSpent() const { return searchedNodes > nodeBudget; }
    // Searches run since the controller was created.
    long GetSearches() const { return searches; }
    void SetListener(haAIControllerListener* aiListener) { listener = aiListener; }
    haAIControllerListener* GetListener() const { return listener; }

    haMove bestMove;
    int depth = 0;
    haBeing::Side side = haBeing::Side::Afoul;
    haBeing::Side otherSide = haBeing::Side::Humans;

private:
    // A copy of a model for one level of the search. The copies come from a pool that grows
    // only while the first searches of a battle go deeper than any before, so the search
    // itself does not allocate.
    struct ScratchCopy {
        ScratchCopy(haAIController& owner, haGameModel& source);
        ~ScratchCopy();
        ScratchCopy(const ScratchCopy&) = delete;
        ScratchCopy& operator=(const ScratchCopy&) = delete;
        haAIController& owner;
        haGameModel& model;
    };
    haGameModel& AcquireCopy(haGameModel& source);

    // Whether a child played out below a node at `nodeDepth` is only scored, not searched: the
    // depth limit or the spent budget. Asked once the child has been counted.
    bool IsLeafBelow(int nodeDepth) const;
    // A child that is only scored skips the reach and targets its turn start would build.
    haQueue::TurnStart TurnStartAfter(int nodeDepth) const;
    // Searches a child below `node` (or scores it as a leaf), merges it and tells whether the
    // rest of `node` can be cut.
    bool Expand(haGameModel& played, haMove& child, haMove& node, int nodeDepth);
    // Adopts the child's value if it is better for the node's level; at the root the child
    // becomes the best move.
    void Merge(haMove& node, const haMove& child, int nodeDepth);
    // The step onto `destination`, played out in a copy.
    bool ExpandStep(haGameModel& model, haBeing* being, haPosition* destination, haMove& node, int nodeDepth);
    // A copy of a model starts with empty lists, but a massive or neighbour ability hits what
    // its slot's list holds: the copy gets the list the being would use in play.
    static void CopyTargets(const haGameModel& from, haGameModel& to, int slot);
    static float AbilityWeight(const haAbility& ability, haMove::Level level);
    static float ArmyHealth(const haPlayer& army);

    haAIControllerListener* listener = nullptr;
    long searchedNodes = 0;
    long nodeBudget = kNodeBudget;
    long searches = 0;
    std::vector<std::unique_ptr<haGameModel>> copies;
    size_t copiesInUse = 0;
};
