#pragma once
#include "haSettingsManager.h"
#include "scene/Layer.h"

namespace eng {
class Menu;
class MenuItem;
}  // namespace eng

// The sixteen missions in two chains of eight, humans then afoul; a mission's button is enabled
// only while the profile has it open, and carries a mark once the mission was won, in the metal
// of the hardest level it was won at. The afoul buttons are built anew on every entry and
// removed on every exit, and every button's state is read again on entry, so missions opened by
// the last battle show at once and entering many times never stacks buttons. A button beside back chooses the campaign's difficulty.
class haCampaignScreen : public eng::Layer {
public:
    // The won mark is the child of a mission button with this tag.
    static constexpr int kWonMarkTag = 40;

    static haCampaignScreen* create();
    bool init();
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;

    // Sets the mission up and opens its briefing, built anew.
    void ProcessMission(int number);
    void backCallback();
    // Normal, Veteran, Heroic, then Normal again; the profile keeps the choice.
    void difficultyCallback();

    // The button of mission n at index n - 1; the afoul ones exist only while the screen is entered.
    eng::MenuItem* missionItems[haSettingsManager::kMissions] = {};
    eng::Menu* humansMenu = nullptr;
    eng::Menu* afoulMenu = nullptr;
    eng::MenuItem* difficultyItem = nullptr;

private:
    // Mission buttons first..first + 7 into the menu, four to a row.
    void AddMissionButtons(eng::Menu* menu, int first, float firstRow, float secondRow);
    void RemoveAfoulButtons();
    // The difficulty button's caption: the name of the profile's level.
    void ShowDifficulty();
};
