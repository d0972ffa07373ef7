#pragma once
#include "scene/Layer.h"

class haScrollList;

// The epilogue after the last mission of a chain, in a scrolling column; next leads on to the
// results of that battle.
class haEndScreen : public eng::Layer {
public:
    static constexpr int kListTag = 1;
    static constexpr int kMenuTag = 2;

    static haEndScreen* create();
    bool init();
    void keyBackClicked() override;

    // A new column with the epilogue of the mission (empty for a mission that ends no chain).
    void BuildMission(int mission);
    void nextCallback();

    haScrollList* list = nullptr;
};
