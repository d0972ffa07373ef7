#pragma once
#include "scene/Layer.h"

// Reached from the battle; only switches screens, so the battle waits untouched in its scene
// while the player visits settings or rules and comes back.
class haPauseScreen : public eng::Layer {
public:
    static haPauseScreen* create();
    bool init();
    // Resumes the battle, as the resume button does.
    void keyBackClicked() override;

    void resumeCallback();
    void settingsCallback();
    void rulesCallback();
    void exitCallback();
};
