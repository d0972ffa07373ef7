#pragma once
#include "scene/Layer.h"

// The credits: the game's name, what was written and made for it, the fonts with their
// licences, and thanks. Back leads to the settings.
class haAuthorsScreen : public eng::Layer {
public:
    static haAuthorsScreen* create();
    bool init();
    void keyBackClicked() override;

    void settingsCallback();
};
