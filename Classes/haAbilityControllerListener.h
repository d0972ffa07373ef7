#pragma once
#include "haAbility.h"

// What the board shows of an ability being resolved on the live model.
class haAbilityControllerListener {
public:
    virtual void OnAbilityEffect(int fromId, int toId, haAbility::Effect effect) = 0;
    virtual void OnNewEffectsLayer() = 0;
    virtual void OnTransform(int id) = 0;
};
