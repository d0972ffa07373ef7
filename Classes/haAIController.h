#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "haBeing.h"
#include "haMap.h"
#include "haMove.h"
#include "haPathManager.h"
#include "haQueue.h"
#include "haRandom.h"
#include "haSingleton.h"

class haAIControllerListener;
class haGameModel;
class haPlayer;

// The computer opponent: a depth-limited minimax search with pruning over copies of the
// battle model, for the being at the head of the queue, and the play of its best first move.
// The search works on its own copy of the live model with its own random stream, path finder
// and scratch, on a worker thread where the build has threads, so no frame waits for it.
class haAIController : public haSingleton<haAIController> {
public:
    // Model copies one decision may play out before the search stops going deeper. Counted in
    // nodes, not time, so that a decision is the same on every machine and in every build.
    // Most decisions of the game's battles need a few thousand; those that would need up to
    // millions (abilities aimed at any of 50-63 cells, at every ply) stop at the budget.
    // Easy's budget, and the one the tests pin searches with.
    static constexpr long kNodeBudget = 16000;
    // Medium answers at once: three plies, which this budget lets it finish nearly always.
    static constexpr long kMediumBudget = 6000;
    // Hard thinks while the pause before its move runs: after Medium's three plies it searches
    // again two plies deeper, up to kHardExtraPlies plies more, while the budget lasts, and plays
    // the best move the deepest of them searched to the end. Its slowest decisions take about
    // 250 ms on a desktop machine.
    static constexpr long kHardBudget = 64000;
    static constexpr int kHardExtraPlies = 4;
    // The budget of a level (1 Easy, 2 Medium, 3 Hard).
    static long BudgetOf(int level);

    // Makes the random stream of one search from the seed drawn for it from the game's stream.
    using StreamMaker = std::function<haRandom::Source(int seed)>;
    // Somewhere else a search can run while frames go on, for a build without threads: the
    // browser's worker. `post` hands over a request and tells whether it was taken; `poll` gives
    // the answer once there is one (an empty answer: the search failed there); `drop` forgets
    // the request under way. A search that cannot be posted, or fails, runs here.
    struct Elsewhere {
        std::function<bool(const std::string& request)> post;
        std::function<bool(std::string& answer)> poll;
        std::function<void()> drop;
    };

    haAIController();
    // Stops a search still running: no thread outlives its battle.
    ~haAIController() override;

    // Starts a search for the queue head of the live model: Easy sees only what its own move
    // does, Medium the reply and its next move too, Hard deeper while its budget lasts. Draws
    // the seed of its random stream from the game's stream; always 1. With threads it returns at
    // once and IsSearchDone tells when the move is known.
    int FindMove(int level, haBeing::Side computerSide);
    // Whether the search FindMove started has finished; its move is then in bestMove, in terms
    // of the live model.
    bool IsSearchDone();
    // Blocks until the running search has finished (the simulator, the tests).
    void WaitForSearch();
    // Stops a running search and forgets it: no move from it is ever played.
    void CancelSearch();
    // Plays the best move of the last search on the live model; nothing when the being can do
    // nothing.
    void Move();
    // Whether the being the last search was for can do nothing at all (frozen or hemmed in, no
    // ability with a target): the search found no move, and its turn passes as a person passes it.
    bool HasNothingToDo() const { return nothingToDo; }

    // Whether FindMove searches on a worker thread; only a build with threads can.
    static void SetThreaded(bool threaded);
    static bool IsThreaded();
    // For the tests: how a search's random stream is made from its seed; null restores the seeded stream.
    static void SetStreamMaker(StreamMaker maker);
    // Search threads not yet joined, of every controller: none outlives its battle.
    static int GetSearchThreads();
    // Where FindMove hands its searches; an Elsewhere without `post` keeps them here.
    static void SetElsewhere(Elsewhere elsewhere);
    // The search a posted request asks for, run on the battle the request describes, with the
    // same seed and budget: the answer for `poll`. Empty when the request is unreadable.
    static std::string Answer(const std::string& request);

    void CreateMoveTree(haGameModel& model, haBeing* being, haMove& node, int nodeDepth);
    // Score of the model after `being` acted, from the computer's point of view.
    float GetMoveCost(haGameModel& model, haBeing* being, haMove::Level level);
    // Whether an ancestor already holds a value that the node cannot improve on.
    bool Cut(haMove* node);

    // Model copies played out by the last search.
    long GetSearchedNodes() const { return searchedNodes; }
    // For the simulator and the tests: every level searches to its own depth within this budget,
    // then up to `extraPlies` deeper (two at a time) while it lasts; 0 nodes scores every child of the root
    // after one ply. Negative: each level's own budget again, with Hard's deeper searches.
    void SetNodeBudget(long nodes, int extraPlies = 0) {
        budgetOverride = nodes < 0 ? -1 : nodes;
        extraPliesOverride = extraPlies < 0 ? 0 : extraPlies;
    }
    // Plies ahead the deepest search of the last decision looked to the end (1 when even the
    // first was cut short by the budget).
    int GetFinishedPlies() const { return finishedPlies; }
    // The budget of the last search.
    long GetNodeBudget() const { return nodeBudget; }
    // Whether the last search ran out of its budget and scored some lines short.
    bool IsBudgetSpent() const { return searchedNodes > nodeBudget; }
    // Searches run since the controller was created.
    long GetSearches() const { return searches; }
    // How long the last finished search took on its thread, in milliseconds; 0 for one answered elsewhere.
    double GetSearchMilliseconds() const { return searchMilliseconds; }
    void SetListener(haAIControllerListener* aiListener) { listener = aiListener; }
    haAIControllerListener* GetListener() const { return listener; }

    haMove bestMove;
    int depth = 0;
    haBeing::Side side = haBeing::Side::Afoul;
    haBeing::Side otherSide = haBeing::Side::Humans;

private:
    // Sets up one decision of `level` for `computerSide` within `budget`.
    void Prepare(int level, haBeing::Side computerSide, long budget);
    // The search's root becomes a copy of `from`, turn lists and all.
    void TakeRoot(const haGameModel& from);
    // The whole search for the queue head of the search's root copy, drawing from a stream
    // seeded with `seed`; `extraPlies` deeper searches may follow the first.
    void Search(int seed, int extraPlies);
    // What a search elsewhere needs: the decision, the turn lists and the battle.
    std::string Request(int seed, int extraPlies) const;
    // The best move and what the search learnt, by ids and cells, and read back onto the root.
    std::string DescribeResult() const;
    bool TakeResult(const std::string& answer);
    // Takes the answer from elsewhere once there is one; a failed one is searched here.
    bool TakeAnswerFromElsewhere(bool waiting);
    // Moves bestMove from the search's root copy over to the live model.
    void AdoptBestMove();
    void JoinWorker();

    // The copies of the models searched come from a pool that grows only while the first
    // searches of a battle go deeper than any before, so the search itself does not allocate
    // them. A mark gives back every copy taken since it was made.
    struct CopyMark {
        explicit CopyMark(haAIController& controller) : owner(controller), mark(controller.copiesInUse) {}
        ~CopyMark() { owner.copiesInUse = mark; }
        CopyMark(const CopyMark&) = delete;
        CopyMark& operator=(const CopyMark&) = delete;
        haAIController& owner;
        size_t mark;
    };
    haGameModel& AcquireCopy(haGameModel& source);

    // Whether a child played out below a node at `nodeDepth` is only scored, not searched: the
    // depth limit or the spent budget. Asked once the child has been counted.
    bool IsLeafBelow(int nodeDepth) const;
    // A child that is only scored skips the reach and targets its turn start would build.
    haQueue::TurnStart TurnStartAfter(int nodeDepth) const;
    // A deeper search stops where its budget runs out instead of scoring the rest short, and a
    // cancelled one stops at once: what they were searching is thrown away.
    bool IsAbandoned() const {
        return cancelled.load(std::memory_order_relaxed) || (deepening && IsBudgetSpent());
    }
    // Searches a child below `node` (or scores it as a leaf), merges it and tells whether the
    // rest of `node` can be cut.
    bool Expand(haGameModel& played, haMove& child, haMove& node, int nodeDepth);
    // Adopts the child's value if it is better for the node's level; at the root the child
    // becomes the best move.
    void Merge(haMove& node, const haMove& child, int nodeDepth);
    // One move a being can make: an ability (slot) on a target, or a step onto a cell.
    struct Child {
        int kind = haMove::MoveTo;
        int slot = 0;
        haPosition* where = nullptr;
    };
    // Every target of both abilities and three steps (the flag, towards the enemy and away).
    static constexpr int kMostChildren = 2 * haMap::kCells + 3;
    // The moves of `being` at `node`, in the order they are searched without ordering.
    int ListChildren(haGameModel& model, haBeing* being, const haMove& node, Child* children) const;
    // Plays `what` out in a copy of `model` taken from the pool and fills in `child`.
    haGameModel& Play(haGameModel& model, haBeing* being, const Child& what, haMove& node, int nodeDepth, haMove& child);
    // Plays every child of a node searched deeper first, and searches them the most promising
    // first by the score one ply down: the best line found early cuts the others sooner.
    void ExpandOrdered(haGameModel& model, haBeing* being, const Child* children, int count, haMove& node,
                       int nodeDepth);
    // Plays one child and searches it; tells whether the rest of `node` can be cut.
    bool ExpandChild(haGameModel& model, haBeing* being, const Child& what, haMove& node, int nodeDepth);
    // A copy of a model starts with empty lists, but a massive or neighbour ability hits what
    // its slot's list holds: the copy gets the list the being would use in play.
    static void CopyTargets(const haGameModel& from, haGameModel& to, int slot);
    // Whether the use only marks time, so the search never takes it for a move: renewing a spell
    // its target is still under (a being kept lulled or frozen turn after turn is kept out of the
    // battle for ever), handing the next turn to oneself or to a being that can hand it back
    // (the other side would never act again), fading or only turning or holding an enemy as the
    // last of its side, or a blast whose square holds nobody.
    static bool IsIdle(haGameModel& model, const haBeing& caster, const haAbility& ability, const haPosition* target);
    // Whether no other being on the board acts for the being's side.
    static bool IsLastOfItsSide(haGameModel& model, const haBeing& being);
    // Whether the being has a ranged harmful ability: a bow, which an adjacent enemy keeps from shooting.
    static bool IsArcher(const haBeing& being);
    // How far the `own` side stands off: for each of its beings the cells between it and the
    // nearest enemy, for a bow 1 when an enemy is next to it.
    static float StandOff(haGameModel& model, haBeing::Side own);
    static float ArmyHealth(const haPlayer& army);
    // The score of the battle for the `own` side, between -100 (lost) and 100 (won); the other
    // side's score is its negative. The health of the own army is read from `ownHealthFrom`
    // when given.
    static float Score(haGameModel& model, haBeing::Side own, haGameModel* ownHealthFrom = nullptr);
    // Where `own` stands against `other`, between -1 and 1.
    static float Balance(float own, float other);
    // Whether a king has fallen in a battle to kill the king: the battle is over.
    static bool IsKingFallen(haGameModel& model);

    haAIControllerListener* listener = nullptr;
    // The search's own copy of the live model, its path finder and its thread.
    std::unique_ptr<haGameModel> searchRoot;
    haPathManager searchFinder;
    std::thread worker;
    std::atomic<bool> searchDone{true};
    std::atomic<bool> cancelled{false};
    // A finished search whose move has not yet been moved over to the live model.
    bool searchPending = false;
    // The search under way was posted elsewhere; its seed and deeper plies, should it fail there.
    bool searchElsewhere = false;
    int postedSeed = 0;
    int postedExtraPlies = 0;
    // Written by the search, read once it has been joined.
    bool nothingToDo = false;
    double searchMilliseconds = 0.0;
    // While a search goes deeper than its level: the move its root tries first, and that a
    // spent budget abandons it.
    haMove firstAtRoot;
    bool deepening = false;
    // While Easy searches: a beginner thinks of the blows it deals, not of mending its own, so
    // it scores its army's health as it was before its move. Two beginners that heal as fast as
    // they strike would otherwise never end a battle.
    bool beginner = false;
    long searchedNodes = 0;
    int finishedPlies = 0;
    long nodeBudget = kNodeBudget;
    long budgetOverride = -1;
    int extraPliesOverride = 0;
    long searches = 0;
    struct Ordering {
        haMove moves[kMostChildren];
        haGameModel* models[kMostChildren];
        int order[kMostChildren];
    };
    std::vector<std::unique_ptr<Ordering>> orderings;
    size_t orderingNesting = 0;
    std::vector<std::unique_ptr<haGameModel>> copies;
    size_t copiesInUse = 0;
};
