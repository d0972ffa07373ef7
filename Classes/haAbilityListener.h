#pragma once

// The ability button of the selected being.
class haAbilityListener {
public:
    virtual void OnAbilitySelected(int abilityId, bool selected) = 0;
};
