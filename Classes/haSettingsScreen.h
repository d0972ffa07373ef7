#pragma once
#include "scene/Layer.h"

class haSettingsMenu;

// Sound, music and language, with the way to the credits. Reached from the main menu and,
// during a battle, from the pause screen, to which back then returns.
class haSettingsScreen : public eng::Layer {
public:
    static haSettingsScreen* create();
    bool init();
    void keyBackClicked() override;

    void backCallback();
    void authorsCallback();

    haSettingsMenu* settingsMenu = nullptr;
};
