#pragma once

namespace eng {
class Sprite;
}

// The being picker of an army screen: the player touched one of its beings.
class BeingListener {
public:
    virtual void OnBeingChanged(eng::Sprite* being) = 0;
};
