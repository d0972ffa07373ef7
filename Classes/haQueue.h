#pragma once
#include "haRelativePointer.h"

class haGameModel;
class haBeing;

// Initiative order of a battle: a cycle of runtime ids with a cursor on the being whose turn
// it is. Ordered once by morale when the battle starts; beings are appended, removed and
// moved forward while it runs. It lives inside the model and is copied with it, so it holds
// ids only and a relative link to its owner.
class haQueue {
public:
    static constexpr int Capacity = 21;

    explicit haQueue(haGameModel* owner);
    // Copied only as part of its whole model.
    haQueue(const haQueue&) = delete;
    haQueue& operator=(const haQueue&) = delete;

    // A new copy of a model starts with the removed-cursor flag cleared.
    void ClearCurrentRemoved() { currentRemoved = false; }

    void InitQueue();
    void AddToQueue(haBeing* being);
    void RemoveFromQueue(haBeing* being);
    haBeing* GetBeingFromQueue() const;
    // What the turn start of a being that comes up leaves behind. A model that is only scored
    // afterwards (a leaf of the computer's search) needs no reach or target lists, except where
    // the turn start itself reads them: a mad or uncontrolled being acts by itself.
    enum class TurnStart { Playable, ScoredOnly };

    // Passes the turn to the next being that can act, running the start-of-turn processing of
    // every living being that comes up. Gives up after one full round in which nobody could act,
    // with the cursor back where it was, and returns false then.
    bool MoveQueue(TurnStart turnStart = TurnStart::Playable);
    void PutCurrentToPos(int n);
    void PutBeingToPos(int runtimeId, int n);
    // 0..100: how close the being's turn is; 100 for the being at the cursor.
    float GetTimer(int runtimeId) const;

    // Puts back an order saved from GetId, GetCurrent and IsCurrentRemoved (a resumed battle).
    // False, leaving the queue as it was, when the ids or the cursor do not fit: an id twice, an
    // id of no being or of a being without a kind, a cursor outside the order.
    bool Restore(const int* runtimeIds, int idCount, int cursor, bool cursorRemoved);

    int GetCount() const { return count; }
    int GetCurrent() const { return current; }
    // The runtime id at `index`, -1 outside 0..count-1.
    int GetId(int index) const;
    bool IsCurrentRemoved() const { return currentRemoved; }
    // Alive, on the board and under no effect that makes the queue pass it over.
    static bool CanAct(const haBeing* being);

private:
    // Reach, targets and start-of-turn processing of the being that has just come up.
    void BeginTurnOf(haBeing* being, TurnStart turnStart);
    int IndexOf(int runtimeId) const;

    haRelativePointer<haGameModel> model;
    int ids[Capacity];
    int count;
    int current;
    bool currentRemoved;
};
