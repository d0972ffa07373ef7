#pragma once
#include "scene/Layer.h"

class haScrollList;

// The rules: nine pictures with their explanations in one scrolling column, closed by the
// back button at its end. Back returns to the pause screen during a battle, else to the menu.
class haRulesScreen : public eng::Layer {
public:
    static constexpr int kListTag = 1;
    static constexpr int kPages = 9;

    static haRulesScreen* create();
    bool init();
    void keyBackClicked() override;

    void backCallback();

    haScrollList* list = nullptr;
};
