#pragma once

// What the board learns from the computer opponent.
class haAIControllerListener {
public:
    virtual void OnNewEffectsLayer() = 0;
};
