#pragma once

// One army's king in the match settings.
class haKingListener {
public:
    virtual void OnKingChanged(int beingId) = 0;
};
