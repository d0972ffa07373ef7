/*
 * Offer parks actions per side by sequence number, and TakeNext removes the one numbered applied +
 * 1, so a gap holds back everything behind it.
 */
#include "haActionSequencer.h"

haActionSequencer::Offered haActionSequencer::Offer(const haOnlineAction& action) {
    const int side = Index(action.side);
    if (action.sequence <= applied[side] || waiting[side].count(action.sequence)) return Offered::Duplicate;
    // The check above keeps this unsigned subtraction from wrapping; with 10 applied, 4106 may
    // wait and 4107 is refused.
    if (action.sequence - applied[side] > kWindow) return Offered::TooFarAhead;
    waiting[side].emplace(action.sequence, action);
    return Offered::Accepted;
}

std::optional<haOnlineAction> haActionSequencer::TakeNext(int side) {
    const int index = Index(side);
    auto next = waiting[index].find(applied[index] + 1);
    if (next == waiting[index].end()) return std::nullopt;
    // Copied out before erase destroys the element.
    haOnlineAction action = next->second;
    waiting[index].erase(next);
    applied[index] = action.sequence;
    return action;
}

void haActionSequencer::Restore(uint32_t appliedHumans, uint32_t appliedAfoul) {
    applied[0] = appliedHumans;
    applied[1] = appliedAfoul;
    waiting[0].clear();
    waiting[1].clear();
}
