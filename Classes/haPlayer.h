#pragma once
#include "haBeing.h"

class haGameModel;

// One army of a battle: seven being slots, slot i starting in column i of its home row.
class haPlayer {
public:
    static constexpr int kSlots = 7;

    explicit haPlayer(haGameModel* owner = nullptr);
    // Copied only as part of its whole model.
    haPlayer(const haPlayer&) = delete;
    haPlayer& operator=(const haPlayer&) = delete;

    // The valid being in that slot, or null.
    haBeing* GetBeingByOrder(int order) {
        if (order < 0 || order >= kSlots || !beings[order].valid) return nullptr;
        return &beings[order];
    }
    int GetBeingsAlive() const;
    int GetBeingsValid() const;
    // The first slot whose being is a king, whatever its state; null when the army has none.
    haBeing* GetKing();
    // No being on the board alive and none alive while faded.
    bool IsDead() const;

    haBeing beings[kSlots];
    haRelativePointer<haGameModel> model;
    haRelativePointer<haBeing> kingCache;
};
