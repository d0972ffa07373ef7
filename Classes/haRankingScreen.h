#pragma once
#include "scene/Layer.h"

class haRankingMenu;

// The last step of a quick game: both armies on the chosen map, to be rearranged along their
// home rows before the battle starts.
class haRankingScreen : public eng::Layer {
public:
    static haRankingScreen* create();
    bool init();
    void keyBackClicked() override;

    void nextCallback();
    void backCallback();

    haRankingMenu* lineUp = nullptr;
};
