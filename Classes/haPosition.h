#pragma once
#include "haRelativePointer.h"

class haAbility;
class haBeing;
class haMap;
class haPositionlListener;
class haPositionHistoryListener;

// One cell of the board: its kind, the stack of beings on it and its trap.
class haPosition {
public:
    enum class Type : int { Ability = 0, Flag = 1, Nothing = 2 };

    // One kind of board position as the content describes it.
    struct Info {
        int id = -1;
        Type type = Type::Nothing;
        // Applied to whoever enters or stays on a position of type Ability.
        int abilityId = -1;
    };

    static constexpr int kStackSize = 2;
    static constexpr int kTrapOneShot = 0;
    static constexpr int kTrapBadCell = 1;

    haPosition() = default;
    // Copied only as part of its whole model.
    haPosition(const haPosition&) = delete;
    haPosition& operator=(const haPosition&) = delete;

    // The board's marks of the acting being's reach and targets.
    void ClearMarks() {
        moveable = false;
        target = false;
    }

    // The top of the stack, or null.
    haBeing* GetBeing() const;
    // The being on top is alive: it is what a step runs into and what a blow strikes.
    bool TopBeingAlive() const;
    // Some being of the stack other than `except` is alive, wherever it lies in the stack.
    bool AnyBeingAlive(const haBeing* except = nullptr) const;
    // On a full stack a corpse (the bottom one first) makes room; two living beings refuse the push.
    void PushBeing(haBeing* being);
    void PopBeing(int runtimeId);
    void SetMoveable(bool isMoveable);
    void SetTarget(bool isTarget, haAbility* ability);
    // Also keeps the map's count of bad cells in force.
    void SetTrapValid(bool valid);
    haMap* GetMap() const { return map; }
    // The board's listeners of this cell, kept by its map with those of every other cell, so a
    // copy of the model drops them all at once. A cell without a map has none.
    haPositionlListener* GetListener() const;
    void SetListener(haPositionlListener* board);
    haPositionHistoryListener* GetHistoryListener() const;
    void SetHistoryListener(haPositionHistoryListener* history);

    // Packed into one cache line: the search copies the whole board at every node.
    const Info* info = nullptr;
    haRelativePointer<haBeing> beings[kStackSize];
    haRelativePointer<haMap> map;
    int x = -1;
    int y = -1;
    int beingCount = 0;
    // The trap record, copied as a whole with the map.
    int trapKind = kTrapOneShot;
    float trapPower = -10.0f;
    int trapAbility = 200;
    int trapLifetime = 2;
    bool trapValid = false;
    bool moveable = false;
    bool target = false;
};

// Distance between cells as the rules measure it: dx² + dy² on column and row.
inline int SquaredDistance(const haPosition* a, const haPosition* b) {
    const int dx = a->x - b->x;
    const int dy = a->y - b->y;
    return dx * dx + dy * dy;
}
