#pragma once

// What the board redraws while a turn is taken back.
class haHistoryListener {
public:
    virtual void OnRollBackMove(int x, int y, int id) = 0;
    virtual void OnRollBackValid(int x, int y, int id, bool valid) = 0;
    virtual void OnRollBackTrap(int trapAbility, int x, int y, bool valid) = 0;
    virtual void OnRollBackTransform(int id) = 0;
    virtual void OnRollBackDead(int id) = 0;
    virtual void OnRollBack() = 0;
};
