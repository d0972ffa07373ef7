/*
 * Holds the logic of one board cell: which beings lie on it, how it is marked and whether its trap
 * is in force. Pushes, target marks and trap changes are written to the cell first and then
 * reported to listeners, which the map stores by cell index, so a cell without a map or listener
 * still changes, only silently. Links run both ways: a being in the stack points back here through
 * its position.
 */
#include "haPosition.h"

#include "haAbility.h"
#include "haAbilityController.h"
#include "haBeing.h"
#include "haMap.h"
#include "haPositionHistoryListener.h"
#include "haPositionlListener.h"

haPositionlListener* haPosition::GetListener() const { return map ? map->listeners[map->CellIndex(this)] : nullptr; }

void haPosition::SetListener(haPositionlListener* board) {
    if (map) map->listeners[map->CellIndex(this)] = board;
}

haPositionHistoryListener* haPosition::GetHistoryListener() const {
    return map ? map->historyListeners[map->CellIndex(this)] : nullptr;
}

void haPosition::SetHistoryListener(haPositionHistoryListener* history) {
    if (map) map->historyListeners[map->CellIndex(this)] = history;
}

haBeing* haPosition::GetBeing() const { return beingCount > 0 ? beings[beingCount - 1].get() : nullptr; }

bool haPosition::TopBeingAlive() const { return IsAlive(GetBeing()); }

bool haPosition::AnyBeingAlive(const haBeing* except) const {
    for (int i = 0; i < beingCount; ++i)
        if (beings[i] != except && IsAlive(beings[i])) return true;
    return false;
}

// Does not take the being off its former cell. That cell's PopBeing has to run before this push,
// because it clears being->position and would otherwise wipe the link set here. A being already in
// this stack keeps its place.
void haPosition::PushBeing(haBeing* being) {
    if (!being) return;
    for (int i = 0; i < beingCount; ++i)
        if (beings[i] == being) return;
    if (beingCount == kStackSize) {
        haBeing* corpse = nullptr;
        if (!IsAlive(beings[0])) {
            corpse = beings[0];
        } else if (!IsAlive(beings[1])) {
            corpse = beings[1];
        }
        // With two living beings the push changes nothing, the newcomer's position included.
        if (!corpse) return;
        // PopBeing clears the corpse's position, so SetValid is called while the corpse still lies
        // here. The pop lowers beingCount to 1, which frees index 1 for the newcomer.
        corpse->SetValid(false);
        PopBeing(corpse->runtimeId);
    }
    beings[beingCount++] = being;
    being->position = this;
    if (haPositionHistoryListener* history = GetHistoryListener()) history->OnPush(being->runtimeId);
}

void haPosition::PopBeing(int runtimeId) {
    for (int i = 0; i < beingCount; ++i) {
        if (beings[i]->runtimeId != runtimeId) continue;
        haBeing* removed = beings[i];
        // Closes the gap so that used entries stay in 0..beingCount-1 and the top stays last:
        // popping the bottom of two moves the upper one to index 0.
        for (int j = i + 1; j < beingCount; ++j) beings[j - 1] = beings[j];
        beings[--beingCount] = nullptr;
        removed->position = nullptr;
        return;
    }
}

void haPosition::SetMoveable(bool isMoveable) {
    moveable = isMoveable;
    // The flag changes in any case, but the map's list takes no more than kCells entries.
    if (map && map->moveableCount < haMap::kCells) map->moveablePositions[map->moveableCount++] = this;
}

void haPosition::SetTarget(bool isTarget, haAbility* ability) {
    target = isTarget;
    haPositionlListener* listener = GetListener();
    // Without a listener the powers are not worked out at all.
    if (!listener) return;
    int abilityId = ability && ability->info ? ability->info->id : -1;
    haBeing* top = GetBeing();
    if (!top || !ability || !ability->info) {
        listener->OnTarget(x, y, top ? top->runtimeId : -1, isTarget, 0.0f, 0.0f, abilityId);
        return;
    }
    haAbilityController* resolver = haAbilityController::Instance();
    float purePower = resolver->GetPurePower(ability->owner, *ability->info, top);
    // Takes the pure power just found as input, so the two calls cannot swap.
    float addinPower = resolver->GetAddinPower(*ability->info, top, purePower);
    listener->OnTarget(x, y, top->runtimeId, isTarget, purePower, addinPower, abilityId);
}

void haPosition::SetTrapValid(bool valid) {
    // Compared with the old trapValid before that is overwritten, so badCells moves only on a real
    // change: setting true twice adds 1 once, and false then takes it off. trapKind has to stay
    // the same while the trap is valid, or the count would not balance.
    if (map && trapKind == kTrapBadCell && valid != trapValid) map->badCells += valid ? 1 : -1;
    trapValid = valid;
    if (haPositionlListener* listener = GetListener()) listener->OnTrap(trapAbility, x, y, valid);
    if (haPositionHistoryListener* history = GetHistoryListener()) history->OnTrap(trapAbility, x, y, valid);
}
