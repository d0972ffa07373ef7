#pragma once
#include <cstdint>
#include <map>
#include <optional>

#include "haOnlineAction.h"

// Puts the actions received for an online battle in their sides' order: each side's action n is
// handed out only after its n − 1, an action already handed out (a message delivered again after
// a reconnect) is dropped, and one that runs ahead waits. Nothing here knows the network.
class haActionSequencer {
public:
    enum class Offered { Accepted, Duplicate, TooFarAhead };
    // How far past the next expected action one may arrive and wait: a device that comes back
    // reads every action it missed at once, and no battle runs to this many of one side's;
    // beyond it the sender is not a device playing this battle.
    static constexpr uint32_t kWindow = 4096;

    Offered Offer(const haOnlineAction& action);
    // The side's next action in order, if it has arrived; it counts as applied from then on.
    std::optional<haOnlineAction> TakeNext(int side);
    uint32_t Applied(int side) const { return applied[Index(side)]; }
    // A device that rejoins knows how far it had played each side before it went away.
    void Restore(uint32_t appliedHumans, uint32_t appliedAfoul);

private:
    static int Index(int side) { return side == 0 ? 0 : 1; }

    uint32_t applied[2] = {0, 0};
    std::map<uint32_t, haOnlineAction> waiting[2];
};
