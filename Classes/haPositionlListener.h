#pragma once

// What the board shows of one position.
class haPositionlListener {
public:
    virtual void OnTarget(int x, int y, int id, bool target, float purePower, float addinPower, int abilityId) = 0;
    virtual void OnTrap(int trapAbility, int x, int y, bool valid) = 0;
};
