#pragma once

// What the history records of one position.
class haPositionHistoryListener {
public:
    virtual void OnPush(int id) = 0;
    virtual void OnTrap(int trapAbility, int x, int y, bool valid) = 0;
};
