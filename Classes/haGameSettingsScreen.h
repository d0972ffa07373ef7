#pragma once
#include "scene/Layer.h"

class haGameSettingsMenu;

// The first step of a quick game: who plays each side and the mode, then on to the armies,
// or straight into a random battle.
class haGameSettingsScreen : public eng::Layer {
public:
    static haGameSettingsScreen* create();
    bool init();
    void keyBackClicked() override;

    // Random armies, kings and map for the chosen mode, and into the battle.
    void fastCallback();
    void nextCallback();
    void backCallback();

    haGameSettingsMenu* options = nullptr;
};
