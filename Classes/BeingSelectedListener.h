#pragma once

namespace eng {
class Sprite;
}

// The army strip of an army screen: the player touched one of the army's beings.
class BeingSelectedListener {
public:
    virtual void OnBeingSelectedChanged(eng::Sprite* being) = 0;
};
