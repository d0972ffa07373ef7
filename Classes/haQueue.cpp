#include "haQueue.h"

#include <algorithm>

#include "core/Log.h"
#include "haAbilityController.h"
#include "haGameController.h"
#include "haGameModel.h"
#include "haHistoryManager.h"

haQueue::haQueue(haGameModel* owner) : ids{}, count(0), current(0), currentRemoved(false) {
    model = owner;
    std::fill(ids, ids + Capacity, -1);
}

int haQueue::GetId(int index) const { return index >= 0 && index < count ? ids[index] : -1; }

int haQueue::IndexOf(int runtimeId) const {
    for (int i = 0; i < count; ++i)
        if (ids[i] == runtimeId) return i;
    return -1;
}

bool haQueue::CanAct(const haBeing* being) {
    return IsAlive(being) && being->valid && !being->IsPostEff(haAbility::Type::Madness) &&
           !being->IsPostEff(haAbility::Type::Uncontrolled) && !being->IsPostEff(haAbility::Type::Pass) &&
           !being->IsPostEff(haAbility::Type::Fade);
}

void haQueue::BeginTurnOf(haBeing* being, TurnStart turnStart) {
    // A mad or uncontrolled being needs its reach and targets even when no playable turn was asked
    // for, and they are refreshed before its running effects are updated.
    const bool actsByItself =
        being->IsPostEff(haAbility::Type::Madness) || being->IsPostEff(haAbility::Type::Uncontrolled);
    if (turnStart == TurnStart::Playable || actsByItself) {
        haGameController* controller = haGameController::Instance();
        controller->UpdateMovePositions(model, being);
        controller->UpdateBeingTargets(model, being);
    }
    haAbilityController::Instance()->UpdateRunning(*model, being);
}

void haQueue::InitQueue() {
    std::fill(ids, ids + Capacity, -1);
    count = 0;
    current = 0;
    currentRemoved = false;

    // Humans, afoul and summoned slot by slot, so among equal morale the lower slot acts first.
    haBeing* collected[Capacity];
    // Three armies of seven slots can fill this array, so Capacity must be at least 21.
    int collectedCount = 0;
    for (int order = 0; order < haPlayer::kSlots; ++order) {
        for (haPlayer* army : {&model->humans, &model->afoul, &model->summoned})
            if (haBeing* being = army->GetBeingByOrder(order)) collected[collectedCount++] = being;
    }
    std::stable_sort(collected, collected + collectedCount,
                     [](const haBeing* a, const haBeing* b) { return a->GetMorale() > b->GetMorale(); });
    for (int i = 0; i < collectedCount; ++i) ids[i] = collected[i]->runtimeId;
    count = collectedCount;
    if (count == 0) return;

    BeginTurnOf(GetBeingFromQueue(), TurnStart::Playable);
    haGameController::Instance()->UpdateSide();
    // The controller opened the first history layer before this turn start ran.
    if (model->IsRoot()) haHistoryManager::Instance()->RefreshLayer();
}

bool haQueue::Restore(const int* runtimeIds, int idCount, int cursor, bool cursorRemoved) {
    if (idCount < 0 || idCount > Capacity || (idCount > 0 && (cursor < 0 || cursor >= idCount))) return false;
    // Each entry once, and each a being that has taken a kind: the turn start reads its record.
    bool seen[haGameModel::kBeings] = {};
    for (int i = 0; i < idCount; ++i) {
        const haBeing* being = model->GetBeing(runtimeIds[i]);
        if (!being || !being->info || runtimeIds[i] < 0 || runtimeIds[i] >= haGameModel::kBeings ||
            seen[runtimeIds[i]])
            return false;
        seen[runtimeIds[i]] = true;
    }
    std::fill(ids, ids + Capacity, -1);
    std::copy(runtimeIds, runtimeIds + idCount, ids);
    count = idCount;
    current = idCount > 0 ? cursor : 0;
    currentRemoved = cursorRemoved;
    return true;
}

void haQueue::AddToQueue(haBeing* being) {
    if (!being) return;
    if (count >= Capacity) {
        eng::Log::error("queue full: being %d not added", being->runtimeId);
        return;
    }
    // Goes to the end of the array, not behind the cursor, so its turn comes when the cursor
    // reaches that entry.
    ids[count++] = being->runtimeId;
}

void haQueue::RemoveFromQueue(haBeing* being) {
    if (!being) return;
    const int removed = IndexOf(being->runtimeId);
    if (removed < 0) return;
    // Once the cursor's entry is gone, a later removal elsewhere must not make the next advance
    // skip the being that slid into it.
    if (removed == current) currentRemoved = true;
    for (int i = removed; i + 1 < count; ++i) ids[i] = ids[i + 1];
    ids[--count] = -1;
    // Keeps the cursor on the same being: with ids 4 5 6 7 and the cursor at 2, removing 4 leaves
    // 5 6 7 and the cursor at 1, still on 6.
    if (removed < current) --current;
    current = count > 0 ? current % count : 0;
}

haBeing* haQueue::GetBeingFromQueue() const { return count > 0 ? model->GetBeing(ids[current]) : nullptr; }

bool haQueue::MoveQueue(TurnStart turnStart) {
    const int startCurrent = current;
    const bool startRemoved = currentRemoved;
    // One visit per entry: after that every being has had its turn start and none could act.
    for (int visits = count; visits > 0 && count > 0; --visits) {
        if (currentRemoved)
            currentRemoved = false;
        else
            ++current;
        current %= count;
        haBeing* being = model->GetBeing(ids[current]);
        if (IsAlive(being)) BeginTurnOf(being, turnStart);
        if (CanAct(being)) return true;
    }
    current = count > 0 ? startCurrent % count : 0;
    currentRemoved = startRemoved;
    return false;
}

void haQueue::PutCurrentToPos(int n) {
    // From n = count - 1 on, the current being would come last in the round anyway.
    if (n < 0 || n >= count - 1) return;
    // The cycle read from the cursor: c, s1 .. s(count-1).
    int cycle[Capacity];
    for (int k = 0; k < count; ++k) cycle[k] = ids[(current + k) % count];
    int reordered[Capacity];
    // The cursor's entry counts as played, so the last of the round moves into it. With A B C D
    // and n = 1 the ring becomes D B A C: B is next, then A has its turn again.
    reordered[0] = cycle[count - 1];
    for (int k = 1; k <= n; ++k) reordered[k] = cycle[k];
    reordered[n + 1] = cycle[0];
    for (int k = n + 2; k < count; ++k) reordered[k] = cycle[k - 1];
    for (int k = 0; k < count; ++k) ids[(current + k) % count] = reordered[k];
}

void haQueue::PutBeingToPos(int runtimeId, int n) {
    const int index = IndexOf(runtimeId);
    if (n < 0 || index < 0) return;
    // Steps from the cursor to the being; adding count keeps the result from being negative, so
    // index 0 with the cursor at 3 of 5 gives 2.
    const int distance = (index - current + count) % count;
    if (distance == 0 && n >= count - 1) return;
    // Entry n + 1 after the cursor, but never past the end of the round.
    const int target = distance == 0 ? n + 1 : std::min(n + 1, count - 1);
    if (distance > 0 && distance < target) {
        // Moved later: the beings after it close up, and the cursor's entry stays untouched.
        for (int k = distance; k < target; ++k) ids[(current + k) % count] = ids[(current + k + 1) % count];
        // With A B C D E, the cursor on A and n = 2, B goes from distance 1 to 3, giving A C D B
        // E.
        ids[(current + target) % count] = runtimeId;
        return;
    }
    // Moved earlier: write it in and carry each displaced id one entry on, until its old entry.
    int at = (current + target) % count;
    int carried = runtimeId;
    // With A B C D E and n = 0, D is written over B, B over C and C over D's old entry, giving A D
    // B C E. For the being at the cursor the carrying wraps round and ends as PutCurrentToPos
    // does.
    for (int step = 0; step < count; ++step) {
        const int displaced = ids[at];
        ids[at] = carried;
        if (displaced == runtimeId) return;
        carried = displaced;
        at = (at + 1) % count;
    }
}

float haQueue::GetTimer(int runtimeId) const {
    const int total =
        model->humans.GetBeingsAlive() + model->afoul.GetBeingsAlive() + model->summoned.GetBeingsAlive();
    if (total == 0) return 100.0f;
    int ahead = 0;
    for (int k = 0; k < count; ++k) {
        const int id = ids[(current + k) % count];
        if (id == runtimeId) break;
        const haBeing* being = model->GetBeing(id);
        if (IsAlive(being)) ++ahead;
    }
    float t = static_cast<float>(ahead) / static_cast<float>(total) * 100.0f;
    if (t >= 100.0f) t -= 100.0f;
    return 100.0f - t;
}
