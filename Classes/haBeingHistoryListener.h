#pragma once

// What the history records of one being.
class haBeingHistoryListener {
public:
    virtual void OnDead(int id, bool dead) = 0;
    virtual void OnValid(int id, bool valid) = 0;
};
