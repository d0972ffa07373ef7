/*
 * Answers questions about an army by scanning its slots; only the king, once found, is remembered.
 */
#include "haPlayer.h"

#include "haAbility.h"

haPlayer::haPlayer(haGameModel* owner) {
    model = owner;
    for (haBeing& being : beings) being.player = this;
}

int haPlayer::GetBeingsAlive() const {
    int alive = 0;
    for (const haBeing& being : beings)
        if (being.valid && IsAlive(&being)) ++alive;
    return alive;
}

int haPlayer::GetBeingsValid() const {
    int count = 0;
    for (const haBeing& being : beings)
        if (being.valid) ++count;
    return count;
}

haBeing* haPlayer::GetKing() {
    // A found king stays cached even if its flag changes later; a missing one is searched for
    // again each time.
    if (kingCache) return kingCache;
    for (haBeing& being : beings) {
        if (being.king) {
            kingCache = &being;
            break;
        }
    }
    return kingCache;
}

bool haPlayer::IsDead() const {
    for (const haBeing& being : beings) {
        if (!IsAlive(&being)) continue;
        // A faded being is not valid yet still keeps its army in the battle.
        if (being.valid || being.IsPostEff(haAbility::Type::Fade)) return false;
    }
    return true;
}
