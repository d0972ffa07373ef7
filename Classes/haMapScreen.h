#pragma once
#include "scene/Layer.h"

class haMapMenu;

// The choice of the battle map for a quick game; the map centred in the carousel is taken
// when the player goes on.
class haMapScreen : public eng::Layer {
public:
    static haMapScreen* create();
    bool init();
    void keyBackClicked() override;

    void nextCallback();
    void backCallback();

    haMapMenu* carousel = nullptr;
};
