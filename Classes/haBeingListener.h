/*
 * Interface by which a being's events reach the board: `haBoard` stores moves, health changes,
 * post effects and removals for later playback, but shows selection and shadow at once.
 */
#pragma once

// What the board shows of one being.
class haBeingListener {
public:
    virtual void OnMove(int x, int y, int id, float duration) = 0;
    virtual void OnSelected(int id, bool selected, bool computerSide) = 0;
    virtual void OnShadow(int id, bool shadow) = 0;
    virtual void OnHealthChanged(int id, float delta, bool dead, int sourceAbilityId) = 0;
    virtual void OnPostEffect(int id, float power, int abilityId) = 0;
    virtual void OnValid(int id, int x, int y, bool valid) = 0;
    virtual void OnNewEffectsLayer() = 0;
};
