#include "haAIController.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <chrono>

#include "core/Log.h"
#include "haAIControllerListener.h"
#include "haAbilityController.h"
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
haAIController::StreamMaker streamMaker;
std::atomic<int> searchThreads{0};

// Easy plays its lines out with dice as they may fall and so trusts a lucky blow it saw; the
// other levels play every roll at its middle, as the odds stand: each blow lands (unless it is
// a long shot) for its mean damage and no luck or morale comes into it, so a deeper look is
// not a deeper chase of luck.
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

int haAIController::FindMove(int level, haBeing::Side computerSide) {
    CancelSearch();
    depth = level;
    nodeBudget = budgetOverride >= 0 ? budgetOverride : BudgetOf(level);
    const int ownExtraPlies = level == 3 ? kHardExtraPlies : 0;
    const int extraPlies = budgetOverride >= 0 ? extraPliesOverride : ownExtraPlies;
    side = computerSide;
    otherSide = haBeing::Opposite(computerSide);
    bestMove.valid = false;
    nothingToDo = false;
    searchedNodes = 0;
    ++searches;
    haGameModel& live = *haGameModel::Instance();
    if (!live.queue.GetBeingFromQueue()) return 1;
    // One draw per decision, whatever the search does: a battle replays from its seed.
    const int seed = GetRandom();
    // Assigned, never copy-constructed: the root keeps the live queue's removed-cursor flag, as
    // a search on the live model itself would.
    if (!searchRoot) searchRoot = std::make_unique<haGameModel>(live);
    *searchRoot = live;
    searchRoot->map.CopyTurnLists(live.map);
    cancelled = false;
    searchDone = false;
    searchPending = true;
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
        haScopedRandom stream(StreamFor(seed, depth >= 2));
        haPathManager::Scope finder(searchFinder);
        const int level = depth;
        // Every level first looks at its move and the reply, then deeper while the budget
        // lasts, up to its own depth and its extra plies. A deeper search stops where the
        // budget runs out and counts only the moves it searched to the end; it tries the move
        // of the one before first, so a move it finished that scores better is better a ply
        // deeper. When it finished none, the one before stands. So a level that runs out of
        // nodes plays what its last finished depth found, never lines scored short.
        depth = std::min(level, 1);
        haMove root = haMove::MakeRoot();
        CreateMoveTree(*searchRoot, searchRoot->queue.GetBeingFromQueue(), root, 0);
        finishedPlies = IsBudgetSpent() ? 1 : depth + 1;
        for (int deeper = depth + 1; deeper <= level + extraPlies && !IsBudgetSpent() && !cancelled; ++deeper) {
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
        depth = level;
    }
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - started;
    searchMilliseconds = spent.count();
    searchDone.store(true, std::memory_order_release);
}

bool haAIController::IsSearchDone() {
    if (!searchDone.load(std::memory_order_acquire)) return false;
    JoinWorker();
    AdoptBestMove();
    return true;
}

void haAIController::WaitForSearch() {
    JoinWorker();
    AdoptBestMove();
}

void haAIController::CancelSearch() {
    cancelled = true;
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
            if (!tried && !IsRenewal(ability, target)) children[count++] = {haMove::UseAbility, slot, target};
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
    const float score = sign * Score(model, being->GetSide());
    if (std::fabs(score) >= kTerminalBonus) return score;
    return score - kStandOffCost * StandOff(model, side);
}

float haAIController::Score(haGameModel& model, haBeing::Side own) {
    const haBeing::Side other = haBeing::Opposite(own);
    if (ArmyOf(model, other).IsDead()) return kTerminalBonus;
    if (ArmyOf(model, own).IsDead()) return -kTerminalBonus;
    // The armies count in every mode: a king or a flag alone leaves most moves tied, and a
    // side that loses its army loses the battle soon after.
    const float score = Balance(ArmyHealth(ArmyOf(model, own)), ArmyHealth(ArmyOf(model, other)));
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

bool haAIController::IsRenewal(const haAbility& ability, const haPosition* target) {
    const haAbility::Info& info = *ability.info;
    if (info.influence != haAbility::Influence::Negative || info.duration <= 0 ||
        info.purpose != haAbility::Purpose::Dotted)
        return false;
    const haBeing* struck = target->GetBeing();
    return IsAlive(struck) && struck->IsPostEff(info.type);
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
