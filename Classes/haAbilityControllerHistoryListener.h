#pragma once

// What the history records of an ability being resolved.
class haAbilityControllerHistoryListener {
public:
    virtual void OnTransform(int id) = 0;
};
