#pragma once
#include "scene/Layer.h"

class haPlayer;

namespace eng {
class Label;
class MenuItem;
class Node;
}  // namespace eng

// Shown when a battle is over: who won and the fallen of each side, read from the live battle
// model when the screen is built; next leads back to the campaign or to the main menu. After a
// mission a line of story tells what the battle meant, and a lost mission can be tried again.
class haResultsScreen : public eng::Layer {
public:
    static constexpr int kHumansWinTitle = 42;
    static constexpr int kAfoulWinTitle = 35;
    // The closing line of mission n: won kWonLineBase + n, lost kLostLineBase + n.
    static constexpr int kWonLineBase = 1900;
    static constexpr int kLostLineBase = 1920;
    static constexpr int kTryAgainCaption = 1940;
    // The closing line's box, in design units before the layout scale.
    static constexpr float kLineWidth = 520;
    static constexpr float kLineHeight = 180;

    static haResultsScreen* create();
    bool init();
    // A short flourish: the winner's title grows into place (none at instant animation speed).
    void onEnter() override;
    // The same as next.
    void keyBackClicked() override;
    void nextCallback();
    // The lost mission set up afresh and its battle started at once.
    void tryAgainCallback();

    eng::Label* title = nullptr;
    // One picture per fallen being of the army, in slot order.
    eng::Node* humansFallen = nullptr;
    eng::Node* afoulFallen = nullptr;
    // Only after a mission; try again only after a lost one.
    eng::Label* closingLine = nullptr;
    eng::MenuItem* tryAgainItem = nullptr;
    // Only after an online battle its rules ended; next is then Leave.
    eng::MenuItem* rematchItem = nullptr;

private:
    // The title's scale at rest, where the flourish ends.
    float titleScaleX = 1;
    float titleScaleY = 1;
    eng::Node* AddFallenRow(const haPlayer* army, float heightFraction);
    void AddLossesCaption(int stringId, float heightFraction);
    void AddClosingLine(int stringId);
};
