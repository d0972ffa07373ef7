#pragma once
#include "scene/Layer.h"

// Play online: make a room for a friend (the quick game's screens choose the battle) or join
// the room of a friend's code.
class haOnlineScreen : public eng::Layer {
public:
    static haOnlineScreen* create();
    bool init();
    void keyBackClicked() override;

    void createCallback();
    void joinCallback();
    void backCallback();
};
