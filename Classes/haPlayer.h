#pragma once
#include "haBeing.h"

class haGameModel;

// One army of a battle: seven being slots, slot i starting in column i of its home row.
class haPlayer {
public:
    static constexpr int kSlots = 7;

    explicit haPlayer(haGameModel* owner = nullptr);
    // Copies every being with haBeing::operator= and makes them this army's.
    haPlayer(haGameModel* owner, const haPlayer& source);
    haPlayer(const haPlayer&) = delete;
    // Assigns every being; the owner stays.
    haPlayer& operator=(const haPlayer& source);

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
    haGameModel* model = nullptr;
    haBeing* kingCache = nullptr;

private:
    void AdoptBeings();
};
