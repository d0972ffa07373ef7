#pragma once
#include "scene/Layer.h"

// The credits: who made the game, its music, pictures and fonts. Back leads to the settings.
class haAuthorsScreen : public eng::Layer {
public:
    static haAuthorsScreen* create();
    bool init() override;
    void keyBackClicked() override;

    void settingsCallback();
};
