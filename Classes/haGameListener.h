#pragma once

// What the board learns from the turn controller.
class haGameListener {
public:
    virtual void OnGameEnd() = 0;
    virtual void OnSwitchMove() = 0;
    virtual void OnInfoScreen(int beingKindId, int id) = 0;
    virtual void OnBlockInput(bool block) = 0;
    virtual void OnAttackSideMode(bool on) = 0;
    virtual void OnMoveable(bool show) = 0;
    virtual void OnNewEffectsLayer() = 0;
};
