#pragma once
#include "scene/Layer.h"

class haScrollList;

// The briefing of the mission in the match settings: its story in a scrolling column, with back
// (which gives the mission up) and play (which starts its battle).
class haMissionScreen : public eng::Layer {
public:
    static constexpr int kMenuTag = 3;

    static haMissionScreen* create();
    bool init();
    void keyBackClicked() override;

    void playCallback();
    void backCallback();

    haScrollList* list = nullptr;
};
