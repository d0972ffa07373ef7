#include "haAIController.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <chrono>
#include <climits>
#include <cstdint>
#include <optional>
#include <sstream>

#include "core/Log.h"
#include "haAIControllerListener.h"
#include "haAbilityController.h"
#include "haBattleSave.h"
#include "haGameModel.h"
#include "haSettingsManager.h"

namespace {

constexpr const char* kMoveNotValid = "MOVE NOT VALID";
// The score of a battle won; of one lost, its negative. Everything else scores far below.
constexpr float kTerminalBonus = 100.0f;
// Keeps the balances of the evaluation finite when neither side has anything left.
constexpr float kEpsilon = 0.000001f;
// What one cell between one of the computer's beings and the enemy costs its score: a few cells
// weigh about a blow, so that walking into reach is worth the first blow it may cost.
constexpr float kStandOffCost = 0.01f;
// A king's health weighs three armies' in a battle to kill the king.
constexpr float kKingWeight = 3.0f;
// Holding the flag weighs twice the armies, up to four times by the end of the capture.
constexpr float kFlagWeight = 2.0f;
constexpr float kCaptureTurns = 15.0f;
// How much of the score of the position before a move its own score keeps: a line's value is
// mostly where it ends, and of two lines ending alike the one that got there sooner wins.
constexpr float kEarlierShare = 0.1f;

haPlayer& ArmyOf(haGameModel& model, haBeing::Side side) {
    return side == haBeing::Side::Humans ? model.humans : model.afoul;
}

}  // namespace

#ifndef HA_THREADS
#define HA_THREADS 1
#endif

namespace {

bool threadedSearch = HA_THREADS != 0;
haAIController::Elsewhere elsewhereSearch;
haAIController::StreamMaker streamMaker;
std::atomic<int> searchThreads{0};

// Easy plays its lines out with dice as they may fall and so trusts a lucky blow it saw; the
// other levels play every roll at its middle, as the odds stand: each blow deals its mean damage
// times its chance to land, and no luck or morale comes into it, so a deeper look is not a
// deeper chase of luck.
haRandom::Source StreamFor(int seed, bool steady) {
    if (streamMaker) return streamMaker(seed);
    if (steady) return [] { return haRandom::RollFor(0.5f); };
    return haRandom::Seeded(static_cast<uint64_t>(seed));
}

}  // namespace

haAIController::haAIController() {
    bestMove.valid = false;
}

haAIController::~haAIController() { CancelSearch(); }

void haAIController::SetThreaded(bool threaded) { threadedSearch = threaded && HA_THREADS != 0; }

bool haAIController::IsThreaded() { return threadedSearch; }

void haAIController::SetStreamMaker(StreamMaker maker) { streamMaker = std::move(maker); }

long haAIController::BudgetOf(int level) {
    switch (level) {
        case 2: return kMediumBudget;
        case 3: return kHardBudget;
        default: return kNodeBudget;
    }
}

void haAIController::Prepare(int level, haBeing::Side computerSide, long budget) {
    depth = level;
    nodeBudget = budget;
    side = computerSide;
    otherSide = haBeing::Opposite(computerSide);
    bestMove.valid = false;
    nothingToDo = false;
    searchedNodes = 0;
    ++searches;
}

void haAIController::TakeRoot(const haGameModel& from) {
    // Assigned, never copy-constructed: the root keeps the queue's removed-cursor flag, as a
    // search on the model itself would.
    if (!searchRoot) searchRoot = std::make_unique<haGameModel>(from);
    *searchRoot = from;
    searchRoot->map.CopyTurnLists(from.map);
}

int haAIController::FindMove(int level, haBeing::Side computerSide) {
    CancelSearch();
    Prepare(level, computerSide, budgetOverride >= 0 ? budgetOverride : BudgetOf(level));
    const int ownExtraPlies = level == 3 ? kHardExtraPlies : 0;
    const int extraPlies = budgetOverride >= 0 ? extraPliesOverride : ownExtraPlies;
    haGameModel& live = *haGameModel::Instance();
    if (!live.queue.GetBeingFromQueue()) return 1;
    // One draw per decision, whatever the search does: a battle replays from its seed.
    const int seed = GetRandom();
    TakeRoot(live);
    cancelled = false;
    searchDone = false;
    searchPending = true;
    if (elsewhereSearch.post && elsewhereSearch.post(Request(seed, extraPlies))) {
        searchElsewhere = true;
        postedSeed = seed;
        postedExtraPlies = extraPlies;
        return 1;
    }
    if (threadedSearch) {
        ++searchThreads;
        worker = std::thread([this, seed, extraPlies] { Search(seed, extraPlies); });
    } else
        Search(seed, extraPlies);
    if (!threadedSearch) AdoptBestMove();
    return 1;
}

void haAIController::Search(int seed, int extraPlies) {
    const auto started = std::chrono::steady_clock::now();
    {
        const bool steady = depth >= 2;
        haScopedRandom stream(StreamFor(seed, steady));
        std::optional<haAbilityController::ExpectedOdds> odds;
        if (steady) odds.emplace();
        haPathManager::Scope finder(searchFinder);
        const int level = depth;
        // Every level first looks at its own move alone; that is all Easy does, as a beginner.
        // The others then look at their move, the reply and their next move; Hard then deeper
        // while its budget lasts. Lines end on the computer's own move: one that ends on the
        // reply judges a step into reach by the blow it takes and never by the blow it gives
        // back, so each deeper search goes two plies further. A deeper search stops where the
        // budget runs out and counts only the moves it searched to the end; it tries the move
        // of the one before first, so a move it finished that scores better is better deeper.
        // When it finished none, the one before stands. So a level that runs out of nodes plays
        // what its last finished depth found, never lines scored short.
        const int ownDepth = level <= 1 ? 0 : 2;
        beginner = level <= 1;
        depth = 0;
        haMove root = haMove::MakeRoot();
        CreateMoveTree(*searchRoot, searchRoot->queue.GetBeingFromQueue(), root, 0);
        finishedPlies = IsBudgetSpent() ? 1 : depth + 1;
        for (int deeper = depth + 2; deeper <= ownDepth + extraPlies && !IsBudgetSpent() && !cancelled; deeper += 2) {
            const haMove finished = bestMove;
            depth = deeper;
            firstAtRoot = finished;
            deepening = true;
            bestMove.valid = false;
            haMove again = haMove::MakeRoot();
            CreateMoveTree(*searchRoot, searchRoot->queue.GetBeingFromQueue(), again, 0);
            if (!bestMove.valid) bestMove = finished;
            if (IsBudgetSpent() || !bestMove.valid) break;
            finishedPlies = deeper + 1;
        }
        firstAtRoot.valid = false;
        deepening = false;
        beginner = false;
        depth = level;
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - started;
    searchMilliseconds = spent.count();
    searchDone.store(true, std::memory_order_release);
}

bool haAIController::IsSearchDone() {
    if (searchElsewhere) return TakeAnswerFromElsewhere(false);
    if (!searchDone.load(std::memory_order_acquire)) return false;
    JoinWorker();
    AdoptBestMove();
    return true;
}

void haAIController::WaitForSearch() {
    if (searchElsewhere) {
        TakeAnswerFromElsewhere(true);
        return;
    }
    JoinWorker();
    AdoptBestMove();
}

bool haAIController::TakeAnswerFromElsewhere(bool waiting) {
    std::string answer;
    const bool answered = elsewhereSearch.poll && elsewhereSearch.poll(answer);
    if (!answered && !waiting) return false;
    searchElsewhere = false;
    // A page cannot wait for its worker, and the same search here decides the same: whoever
    // must have the move now gets it from here.
    if (!answered && elsewhereSearch.drop) elsewhereSearch.drop();
    if (!answered || !TakeResult(answer)) {
        if (answered) eng::Log::error("the search elsewhere failed; the computer thinks here instead");
        bestMove.valid = false;
        nothingToDo = false;
        searchedNodes = 0;
        Search(postedSeed, postedExtraPlies);
    }
    searchDone = true;
    AdoptBestMove();
    return true;
}

void haAIController::CancelSearch() {
    cancelled = true;
    if (searchElsewhere) {
        searchElsewhere = false;
        if (elsewhereSearch.drop) elsewhereSearch.drop();
    }
    JoinWorker();
    searchPending = false;
    bestMove.valid = false;
    nothingToDo = false;
}

void haAIController::JoinWorker() {
    if (!worker.joinable()) return;
    worker.join();
    --searchThreads;
}

int haAIController::GetSearchThreads() { return searchThreads; }

void haAIController::SetElsewhere(Elsewhere elsewhere) { elsewhereSearch = std::move(elsewhere); }

// A request is a line of the decision, a line of the turn lists (the reach as one mark a cell,
// the list of reach and the two target lists as cell numbers), then the battle as the save
// describes it. The answer is one line.
std::string haAIController::Request(int seed, int extraPlies) const {
    const haMap& map = searchRoot->map;
    std::string text = "search " + std::to_string(depth) + ' ' + std::to_string(static_cast<int>(side)) + ' ' +
                       std::to_string(seed) + ' ' + std::to_string(nodeBudget) + ' ' + std::to_string(extraPlies) +
                       "\nlists ";
    for (int x = 0; x < haMap::kColumns; ++x)
        for (int y = 0; y < haMap::kRows; ++y) text += map.positions[x][y].moveable ? '1' : '0';
    auto list = [&](haPosition* const* cells, int count) {
        text += ' ' + std::to_string(count);
        for (int i = 0; i < count; ++i) text += ' ' + std::to_string(map.CellIndex(cells[i]));
    };
    list(map.moveablePositions, map.moveableCount);
    list(map.targetPositions[0], map.targetCount[0]);
    list(map.targetPositions[1], map.targetCount[1]);
    return text + '\n' + haBattleSave::Instance()->DescribeBattle(*searchRoot);
}

namespace {

// Reads the numbers of one line of a request or an answer; false when any is missing or out of range.
class Numbers {
public:
    explicit Numbers(const std::string& line) : in(line) {}
    bool Word(const char* expected) {
        std::string word;
        return static_cast<bool>(in >> word) && word == expected;
    }
    bool Take(long lowest, long highest, long& value) {
        return static_cast<bool>(in >> value) && value >= lowest && value <= highest;
    }
    bool Take(long lowest, long highest, int& value) {
        long wide = 0;
        if (!Take(lowest, highest, wide)) return false;
        value = static_cast<int>(wide);
        return true;
    }
    bool Cells(haMap& map, haPosition** cells, int& count) {
        if (!Take(0, haMap::kCells, count)) return false;
        for (int i = 0; i < count; ++i) {
            int cell = 0;
            if (!Take(0, haMap::kCells - 1, cell)) return false;
            cells[i] = &map.positions[cell / haMap::kRows][cell % haMap::kRows];
        }
        return true;
    }
    std::istringstream in;
};

}  // namespace

std::string haAIController::Answer(const std::string& request) {
    const size_t firstEnd = request.find('\n');
    const size_t secondEnd = firstEnd == std::string::npos ? firstEnd : request.find('\n', firstEnd + 1);
    if (secondEnd == std::string::npos) {
        eng::Log::error("search request unreadable: it is cut short");
        return "";
    }
    Numbers decision(request.substr(0, firstEnd));
    int level = 0, sideNumber = 0, seed = 0, extraPlies = 0;
    long budget = 0;
    if (!decision.Word("search") || !decision.Take(0, 3, level) || !decision.Take(0, 1, sideNumber) ||
        !decision.Take(INT32_MIN, INT32_MAX, seed) || !decision.Take(0, LONG_MAX, budget) ||
        !decision.Take(0, 16, extraPlies)) {
        eng::Log::error("search request unreadable: %s", request.substr(0, firstEnd).c_str());
        return "";
    }
    std::string problem;
    std::unique_ptr<haGameModel> battle = haBattleSave::RebuildBattle(request.substr(secondEnd + 1), problem);
    if (!battle) {
        eng::Log::error("search request unreadable: %s", problem.c_str());
        return "";
    }
    haMap& map = battle->map;
    Numbers lists(request.substr(firstEnd + 1, secondEnd - firstEnd - 1));
    std::string marks;
    bool readable = lists.Word("lists") && static_cast<bool>(lists.in >> marks) && marks.size() == haMap::kCells;
    for (int cell = 0; readable && cell < haMap::kCells; ++cell)
        map.positions[cell / haMap::kRows][cell % haMap::kRows].moveable = marks[cell] == '1';
    readable = readable && lists.Cells(map, map.moveablePositions, map.moveableCount) &&
               lists.Cells(map, map.targetPositions[0], map.targetCount[0]) &&
               lists.Cells(map, map.targetPositions[1], map.targetCount[1]);
    if (!readable || !battle->queue.GetBeingFromQueue()) {
        eng::Log::error("search request unreadable: its turn lists or its queue do not fit the battle");
        return "";
    }
    haAIController searcher;
    searcher.Prepare(level, static_cast<haBeing::Side>(sideNumber), budget);
    searcher.TakeRoot(*battle);
    searcher.Search(seed, extraPlies);
    return searcher.DescribeResult();
}

std::string haAIController::DescribeResult() const {
    const haMove& move = bestMove;
    auto cell = [](const haPosition* at) {
        return at ? std::to_string(at->x) + ' ' + std::to_string(at->y) : std::string("-1 -1");
    };
    return "move " + std::to_string(move.valid) + ' ' + std::to_string(nothingToDo) + ' ' +
           std::to_string(move.kind) + ' ' + std::to_string(move.being ? move.being->runtimeId : -1) + ' ' +
           std::to_string(move.ability ? move.ability->slot : -1) + ' ' + cell(move.position) + ' ' +
           cell(move.target) + ' ' + std::to_string(searchedNodes);
}

bool haAIController::TakeResult(const std::string& answer) {
    Numbers in(answer);
    int valid = 0, idle = 0, kind = 0, being = 0, slot = 0, px = 0, py = 0, tx = 0, ty = 0;
    long nodes = 0;
    if (!in.Word("move") || !in.Take(0, 1, valid) || !in.Take(0, 1, idle) ||
        !in.Take(haMove::Root, haMove::OtherSide, kind) || !in.Take(-1, haGameModel::kBeings - 1, being) ||
        !in.Take(-1, 1, slot) || !in.Take(-1, haMap::kColumns - 1, px) || !in.Take(-1, haMap::kRows - 1, py) ||
        !in.Take(-1, haMap::kColumns - 1, tx) || !in.Take(-1, haMap::kRows - 1, ty) || !in.Take(0, LONG_MAX, nodes))
        return false;
    haMove move;
    move.kind = kind;
    move.valid = valid == 1;
    move.being = being >= 0 ? searchRoot->GetBeing(being) : nullptr;
    move.ability = move.being && slot >= 0 ? &move.being->abilities[slot] : nullptr;
    move.position = searchRoot->map.GetPosition(px, py);
    move.target = searchRoot->map.GetPosition(tx, ty);
    // A move the rules could not play is no answer. A being turned to the other side passes its
    // level without a ply, and so may the best move: it plays nothing.
    const bool playable = kind == haMove::MoveTo       ? move.being && move.position
                          : kind == haMove::UseAbility ? move.ability && move.ability->info && move.target
                                                       : kind == haMove::OtherSide;
    if (move.valid && !playable) return false;
    bestMove = move;
    nothingToDo = idle == 1;
    searchedNodes = nodes;
    searchMilliseconds = 0.0;
    return true;
}

void haAIController::AdoptBestMove() {
    if (!searchPending) return;
    searchPending = false;
    if (!bestMove.valid) return;
    haGameModel& live = *haGameModel::Instance();
    if (bestMove.being) {
        haBeing* being = live.GetBeing(bestMove.being->runtimeId);
        if (bestMove.ability) bestMove.ability = &being->abilities[bestMove.ability->slot];
        bestMove.being = being;
    }
    if (bestMove.position) bestMove.position = live.map.GetPosition(bestMove.position->x, bestMove.position->y);
    if (bestMove.target) bestMove.target = live.map.GetPosition(bestMove.target->x, bestMove.target->y);
}

void haAIController::Move() {
    // A being that can do nothing plays nothing: its turn passes, as a person's does with the
    // pass button.
    if (nothingToDo) return;
    ENG_CHECK(bestMove.valid, kMoveNotValid);
    if (!bestMove.valid) return;
    haGameModel& live = *haGameModel::Instance();
    switch (bestMove.kind) {
        case haMove::MoveTo:
            bestMove.being->Move(bestMove.position, false);
            if (listener) listener->OnNewEffectsLayer();
            break;
        case haMove::UseAbility:
            haAbilityController::Instance()->Apply(live, bestMove.ability, bestMove.target, bestMove.being);
            break;
        default:
            break;
    }
}

void haAIController::CreateMoveTree(haGameModel& model, haBeing* being, haMove& node, int nodeDepth) {
    // A cancelled search unwinds at once; nobody reads what it found.
    if (IsAbandoned()) {
        node.value = node.cost;
        return;
    }
    const haBeing::Side expected = node.level == haMove::Level::Max ? side : otherSide;
    const haBeing::Side home = being->info->side;

    // A battle that is over is scored by the move that ended it: nothing below it is played.
    if (model.humans.IsDead() || model.afoul.IsDead() || IsKingFallen(model)) {
        node.value = node.cost;
        return;
    }

    // A being acting for the side it was turned to: the level passes without a ply. A being of
    // neither side would hop for ever; it acts at the level it meets.
    const bool ofEitherSide = home == haBeing::Side::Humans || home == haBeing::Side::Afoul;
    if (home != expected && ofEitherSide) {
        haMove child = node.MakeChild(haMove::OtherSide);
        CreateMoveTree(model, being, child, nodeDepth);
        if (!IsAbandoned()) Merge(node, child, nodeDepth);
        return;
    }

    Child children[kMostChildren];
    const int count = ListChildren(model, being, node, children);
    if (count > 1 && !IsLeafBelow(nodeDepth)) {
        ExpandOrdered(model, being, children, count, node, nodeDepth);
        return;
    }
    if (count > 0) {
        for (int i = 0; i < count && !ExpandChild(model, being, children[i], node, nodeDepth); ++i) {}
        return;
    }
    if (node.kind == haMove::Root) nothingToDo = true;
    // Nothing to do: the turn passes and the search goes on with the next being. Past the depth
    // limit a being that cannot act ends the line instead, so a board of beings that all
    // cannot act does not pass for ever; so does a spent budget.
    if (nodeDepth > depth || IsBudgetSpent()) {
        node.value = node.cost;
        return;
    }
    CopyMark mark(*this);
    haGameModel& passed = AcquireCopy(model);
    ++searchedNodes;
    passed.queue.MoveQueue();
    haBeing* next = passed.queue.GetBeingFromQueue();
    if (!next) {
        node.value = node.cost;
        return;
    }
    CreateMoveTree(passed, next, node, nodeDepth + 1);
}

int haAIController::ListChildren(haGameModel& model, haBeing* being, const haMove& node, Child* children) const {
    int count = 0;
    // A deeper search tries the best move of the shallower one first: it sets the bar at once,
    // so the other moves are cut sooner.
    const bool firstKnown = firstAtRoot.valid && node.kind == haMove::Root &&
                            (firstAtRoot.kind == haMove::UseAbility || firstAtRoot.kind == haMove::MoveTo);
    const haMove* first = firstKnown ? &firstAtRoot : nullptr;
    if (first) {
        const bool use = first->kind == haMove::UseAbility;
        children[count++] = {first->kind, use ? first->ability->slot : 0, use ? first->target : first->position};
    }
    for (int slot = 0; slot < 2; ++slot) {
        haAbility& ability = being->abilities[slot];
        if (!ability.info) continue;
        const int targets = model.map.targetCount[slot];
        for (int i = 0; i < targets; ++i) {
            haPosition* target = model.map.targetPositions[slot][i];
            const bool tried = first && first->kind == haMove::UseAbility && first->ability == &ability &&
                               first->target == target;
            if (!tried && !IsIdle(model, *being, ability, target)) children[count++] = {haMove::UseAbility, slot, target};
            // Every target of a massive ability is hit alike: one try tells them all.
            if (ability.info->purpose == haAbility::Purpose::Massive) break;
        }
    }

    auto addStep = [&](haPosition* destination) {
        if (!(first && first->kind == haMove::MoveTo && first->position == destination))
            children[count++] = {haMove::MoveTo, 0, destination};
    };
    if (haSettingsManager::Instance()->gameMode == haSettingsManager::Mode::CaptureFlag) {
        haPosition* flag = model.map.GetFlagPosition();
        if (flag && flag->moveable && !flag->TopBeingAlive()) addStep(flag);
    }
    if (haBeing* enemy = model.GetNearestEnemy(being)) {
        haPosition* approach = model.GetNearestPosition(being, enemy);
        if (approach) addStep(approach);
        // A king that can only strike or walk up walks into the blow that ends the battle; a
        // bow next to an enemy cannot shoot until it steps back.
        const bool hemmedArcher = IsArcher(*being) && being->IsMoveNeighbor(enemy->position);
        if (being->king || hemmedArcher) {
            haPosition* retreat = model.GetFarthestPosition(enemy);
            if (retreat && retreat != approach) addStep(retreat);
        }
    }
    return count;
}

void haAIController::ExpandOrdered(haGameModel& model, haBeing* being, const Child* children, int count, haMove& node,
                                   int nodeDepth) {
    // Scratch of its own at every nesting: the browser's worker has a small stack.
    if (orderingNesting == orderings.size()) orderings.push_back(std::make_unique<Ordering>());
    Ordering& scratch = *orderings[orderingNesting++];
    CopyMark mark(*this);
    for (int i = 0; i < count; ++i) {
        scratch.models[i] = &Play(model, being, children[i], node, nodeDepth, scratch.moves[i]);
        scratch.order[i] = i;
    }
    // The move the shallower search found best keeps the lead it was given.
    const int fixed = firstAtRoot.valid && node.kind == haMove::Root ? 1 : 0;
    const bool best = node.level == haMove::Level::Max;
    std::stable_sort(scratch.order + fixed, scratch.order + count, [&](int a, int b) {
        return best ? scratch.moves[a].cost > scratch.moves[b].cost : scratch.moves[a].cost < scratch.moves[b].cost;
    });
    for (int k = 0; k < count; ++k) {
        const int i = scratch.order[k];
        if (Expand(*scratch.models[i], scratch.moves[i], node, nodeDepth)) break;
    }
    --orderingNesting;
}

bool haAIController::ExpandChild(haGameModel& model, haBeing* being, const Child& what, haMove& node, int nodeDepth) {
    CopyMark mark(*this);
    haMove child;
    haGameModel& played = Play(model, being, what, node, nodeDepth, child);
    return Expand(played, child, node, nodeDepth);
}

haGameModel& haAIController::Play(haGameModel& model, haBeing* being, const Child& what, haMove& node, int nodeDepth,
                                  haMove& child) {
    haGameModel& played = AcquireCopy(model);
    ++searchedNodes;
    haBeing* actor = played.GetBeing(being->runtimeId);
    haPosition* where = played.map.GetPosition(what.where->x, what.where->y);
    child = node.MakeChild(static_cast<haMove::Kind>(what.kind));
    child.being = being;
    if (what.kind == haMove::UseAbility) {
        haAbility& ability = being->abilities[what.slot];
        child.ability = &ability;
        child.target = what.where;
        CopyTargets(model, played, what.slot);
        haAbilityController::Instance()->Apply(played, &actor->abilities[what.slot], where, actor);
    } else {
        child.position = what.where;
        actor->Move(where, false);
    }
    played.queue.MoveQueue(TurnStartAfter(nodeDepth));
    // A battle won sooner is better, one lost later less bad.
    const float score = GetMoveCost(played, actor, node.level);
    if (std::fabs(score) >= kTerminalBonus)
        child.cost = score - std::copysign(static_cast<float>(nodeDepth), score);
    else
        child.cost = score + kEarlierShare * node.cost;
    return played;
}

haGameModel& haAIController::AcquireCopy(haGameModel& source) {
    // Assigning keeps the queue's removed-cursor flag where copying clears it; such a source
    // gets a fresh copy so that the search sees exactly what a copy would.
    if (copiesInUse == copies.size()) {
        copies.push_back(std::make_unique<haGameModel>(source));
    } else if (source.queue.IsCurrentRemoved()) {
        copies[copiesInUse] = std::make_unique<haGameModel>(source);
    } else {
        *copies[copiesInUse] = source;
    }
    return *copies[copiesInUse++];
}

// The budget rule: once more nodes have been played out than the budget allows, no child is
// searched any deeper. The children still to come at every level being searched are played
// out one ply and scored as leaves, by their cost, exactly as at the depth limit; so the search
// ends at most a few hundred nodes past the budget, with every child of the root scored and a
// best move found. A decision that never needs more nodes than the budget is not changed.
bool haAIController::IsLeafBelow(int nodeDepth) const { return nodeDepth >= depth || IsBudgetSpent(); }

haQueue::TurnStart haAIController::TurnStartAfter(int nodeDepth) const {
    return IsLeafBelow(nodeDepth) ? haQueue::TurnStart::ScoredOnly : haQueue::TurnStart::Playable;
}

bool haAIController::Expand(haGameModel& played, haMove& child, haMove& node, int nodeDepth) {
    if (!IsLeafBelow(nodeDepth)) {
        haBeing* next = played.queue.GetBeingFromQueue();
        if (next)
            CreateMoveTree(played, next, child, nodeDepth + 1);
        else
            child.value = child.cost;
    } else {
        child.value = child.cost;
    }
    // A child whose search was abandoned has no value to merge.
    if (IsAbandoned()) return true;
    Merge(node, child, nodeDepth);
    return Cut(&node);
}

void haAIController::Merge(haMove& node, const haMove& child, int nodeDepth) {
    if (node.level == haMove::Level::Max) {
        if (!(child.value > node.value)) return;
        // An unexplored Min child still holds +infinity.
        if (child.value > FLT_MAX) eng::failedCheck(kMoveNotValid, __FILE__, "CreateMoveTree", __LINE__);
        node.value = child.value;
        if (nodeDepth == 0) {
            bestMove = child;
            // The root lives only as long as the search.
            bestMove.parent = nullptr;
        }
    } else {
        if (!(child.value < node.value)) return;
        if (child.value < -FLT_MAX) eng::failedCheck(kMoveNotValid, __FILE__, "CreateMoveTree", __LINE__);
        node.value = child.value;
    }
}

bool haAIController::Cut(haMove* node) {
    for (haMove* child = node; child && child->parent; child = child->parent) {
        const haMove* parent = child->parent;
        if (parent->level == haMove::Level::Max ? parent->value >= child->value : parent->value <= child->value)
            return true;
    }
    return false;
}

float haAIController::GetMoveCost(haGameModel& model, haBeing* being, haMove::Level level) {
    const float sign = level == haMove::Level::Max ? 1.0f : -1.0f;
    // The computer's own beings standing off cost it a little, and nothing to the other side:
    // two sides that each wait for the other to come into reach would wait for ever, so the
    // computer does not count on the other side to come to it.
    const float score = sign * Score(model, being->GetSide(), beginner ? searchRoot.get() : nullptr);
    if (std::fabs(score) >= kTerminalBonus) return score;
    return score - kStandOffCost * StandOff(model, side);
}

float haAIController::Score(haGameModel& model, haBeing::Side own, haGameModel* ownHealthFrom) {
    const haBeing::Side other = haBeing::Opposite(own);
    if (ArmyOf(model, other).IsDead()) return kTerminalBonus;
    if (ArmyOf(model, own).IsDead()) return -kTerminalBonus;
    // The armies count in every mode: a king or a flag alone leaves most moves tied, and a
    // side that loses its army loses the battle soon after.
    haGameModel& mended = ownHealthFrom ? *ownHealthFrom : model;
    const float score = Balance(ArmyHealth(ArmyOf(mended, own)), ArmyHealth(ArmyOf(model, other)));
    switch (haSettingsManager::Instance()->gameMode) {
        case haSettingsManager::Mode::CaptureFlag: {
            haPosition* flag = model.map.GetFlagPosition();
            if (!flag || !flag->TopBeingAlive()) return score;
            const haBeing* holder = flag->GetBeing();
            // Holding the flag outweighs the armies, the more the longer it is held.
            const float held = kFlagWeight * (1.0f + static_cast<float>(model.map.captureCounter) / kCaptureTurns);
            return score + (holder->GetSide() == own ? held : -held);
        }
        case haSettingsManager::Mode::KillKing: {
            const haBeing* ownKing = ArmyOf(model, own).GetKing();
            const haBeing* otherKing = ArmyOf(model, other).GetKing();
            if (!ownKing || !otherKing) return score;
            if (!IsAlive(otherKing)) return kTerminalBonus;
            if (!IsAlive(ownKing)) return -kTerminalBonus;
            return score + kKingWeight * Balance(ownKing->health, otherKing->health);
        }
        default:
            return score;
    }
}

float haAIController::Balance(float own, float other) { return (own - other) / (own + other + kEpsilon); }

bool haAIController::IsKingFallen(haGameModel& model) {
    if (haSettingsManager::Instance()->gameMode != haSettingsManager::Mode::KillKing) return false;
    const haBeing* humansKing = model.humans.GetKing();
    const haBeing* afoulKing = model.afoul.GetKing();
    return (humansKing && !IsAlive(humansKing)) || (afoulKing && !IsAlive(afoulKing));
}

bool haAIController::IsIdle(haGameModel& model, const haBeing& caster, const haAbility& ability,
                            const haPosition* target) {
    const haAbility::Info& info = *ability.info;
    const haBeing* struck = target->GetBeing();
    if (info.type == haAbility::Type::Recovery) {
        if (!IsAlive(struck)) return false;
        if (struck == &caster) return true;
        for (const haAbility& theirs : struck->abilities)
            if (theirs.info && theirs.info->type == haAbility::Type::Recovery) return true;
        return false;
    }
    const bool lasting = info.influence == haAbility::Influence::Negative && info.duration > 0 &&
                         info.purpose == haAbility::Purpose::Dotted;
    // The last of a side that fades comes back only on its own turn and fades again, and one
    // that only turns or holds enemies keeps them out of the battle turn after turn: nobody
    // could ever strike it, or it anybody, and the battle would never end.
    const bool holdsOff = lasting && info.power == 0.0f;
    if ((info.type == haAbility::Type::Fade || holdsOff) && IsLastOfItsSide(model, caster)) return true;
    if (info.type == haAbility::Type::Explosion) {
        for (const auto& offset : haAbilityController::kExplosionSquare) {
            const haPosition* cell = model.map.GetPosition(target->x + offset[0], target->y + offset[1]);
            if (cell && cell->TopBeingAlive()) return false;
        }
        return true;
    }
    if (!lasting) return false;
    return IsAlive(struck) && struck->IsPostEff(info.type);
}

bool haAIController::IsLastOfItsSide(haGameModel& model, const haBeing& being) {
    const haPlayer* armies[3] = {&model.humans, &model.afoul, &model.summoned};
    for (const haPlayer* army : armies)
        for (const haBeing& other : army->beings)
            if (&other != &being && IsAlive(&other) && other.valid && other.GetSide() == being.GetSide())
                return false;
    return true;
}

bool haAIController::IsArcher(const haBeing& being) {
    for (const haAbility& ability : being.abilities)
        if (ability.info && ability.info->tactic == haAbility::Tactic::Far &&
            ability.info->influence == haAbility::Influence::Negative)
            return true;
    return false;
}

float haAIController::StandOff(haGameModel& model, haBeing::Side own) {
    // The living beings on the board: ours, and where the enemies stand.
    const haBeing* ours[3 * haPlayer::kSlots];
    const haPosition* theirs[3 * haPlayer::kSlots];
    int ourCount = 0;
    int theirCount = 0;
    // A being that has faded off the board stands as far off as any can: fading over and over
    // would keep it out of every blow and the battle from ever ending.
    float faded = 0.0f;
    const haPlayer* armies[3] = {&model.humans, &model.afoul, &model.summoned};
    for (const haPlayer* army : armies)
        for (const haBeing& being : army->beings) {
            if (!IsAlive(&being)) continue;
            if (!being.position || !being.valid) {
                if (being.GetSide() == own && being.IsPostEff(haAbility::Type::Fade))
                    faded += static_cast<float>(haMap::kColumns + haMap::kRows);
                continue;
            }
            if (being.GetSide() == own)
                ours[ourCount++] = &being;
            else
                theirs[theirCount++] = being.position;
        }
    float steps = faded;
    if (theirCount == 0) return steps;
    for (int i = 0; i < ourCount; ++i) {
        const haPosition* at = ours[i]->position;
        int nearest = haMap::kColumns + haMap::kRows;
        for (int j = 0; j < theirCount; ++j)
            nearest = std::min(nearest, std::max(std::abs(at->x - theirs[j]->x), std::abs(at->y - theirs[j]->y)));
        // A bow is kept off only by an enemy next to it; everyone else by the cells between it
        // and the nearest enemy.
        if (IsArcher(*ours[i]))
            steps += nearest <= 1 ? 1.0f : 0.0f;
        else
            steps += static_cast<float>(nearest - 1);
    }
    return steps;
}

void haAIController::CopyTargets(const haGameModel& from, haGameModel& to, int slot) {
    to.map.ClearTargets(slot);
    for (int i = 0; i < from.map.targetCount[slot]; ++i) {
        const haPosition* target = from.map.targetPositions[slot][i];
        to.map.AddTargetPoint(slot, to.map.GetPosition(target->x, target->y));
    }
}

float haAIController::ArmyHealth(const haPlayer& army) {
    // Faded beings are off the board but alive, so their health counts.
    float sum = kEpsilon;
    for (const haBeing& being : army.beings)
        if (being.health > 0.0f) sum += being.health;
    return sum;
}
