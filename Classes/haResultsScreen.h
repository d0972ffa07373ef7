#pragma once
#include "scene/Layer.h"

class haPlayer;

namespace eng {
class Label;
class Node;
}  // namespace eng

// Shown when a battle is over: who won and the fallen of each side, read from the live battle
// model when the screen is built; next leads back to the campaign or to the main menu.
class haResultsScreen : public eng::Layer {
public:
    static constexpr int kHumansWinTitle = 42;
    static constexpr int kAfoulWinTitle = 35;

    static haResultsScreen* create();
    bool init();
    // A short flourish: the winner's title grows into place (none at instant animation speed).
    void onEnter() override;
    // The same as next.
    void keyBackClicked() override;
    void nextCallback();

    eng::Label* title = nullptr;
    // One picture per fallen being of the army, in slot order.
    eng::Node* humansFallen = nullptr;
    eng::Node* afoulFallen = nullptr;

private:
    // The title's scale at rest, where the flourish ends.
    float titleScaleX = 1;
    float titleScaleY = 1;
    eng::Node* AddFallenRow(const haPlayer* army, float heightFraction);
    void AddLossesCaption(int stringId, float heightFraction);
};
