#pragma once
#include "haGameSettingsListener.h"
#include "haSettingsManager.h"
#include "scene/Menu.h"

namespace eng {
class MenuItem;
}

// The eleven options of the quick game: who plays each side and the mode. The match settings
// are the only store of the choices; the menu only shows them by keeping the chosen item of
// each row selected.
class haGameSettingsMenu : public eng::Menu, public haGameSettingsListener {
public:
    static constexpr int kPlayers = 4;
    static constexpr int kModes = 3;
    // A controller name keeps between the two studs on the sides of its option picture.
    static constexpr float kOptionCaptionFraction = 0.62f;

    static haGameSettingsMenu* create();
    bool init();
    // Stops being the settings' listener.
    ~haGameSettingsMenu() override;

    void playerHumansCallback();
    void easyHumansCallback();
    void mediumHumansCallback();
    void hardHumansCallback();
    void playerAfoulCallback();
    void easyAfoulCallback();
    void mediumAfoulCallback();
    void hardAfoulCallback();
    void killAllCallback();
    void killKingCallback();
    void captureFlagCallback();

    void OnHumansChanged(haSettingsManager::Player player) override;
    void OnAfoulChanged(haSettingsManager::Player player) override;
    void OnGameModeChanged(haSettingsManager::Mode mode) override;

    // The engine unselects the pressed item on release: the chosen items are shown again
    // before it runs the item's callback.
    void ccTouchEnded(eng::Touch* touch) override;
    void ccTouchCancelled(eng::Touch* touch) override;

    // In the order person, easy, medium, hard.
    eng::MenuItem* humansItems[kPlayers] = {};
    eng::MenuItem* afoulItems[kPlayers] = {};
    // In the order kill all, kill king, capture flag.
    eng::MenuItem* modeItems[kModes] = {};

private:
    void ChooseHumans(haSettingsManager::Player player);
    void ChooseAfoul(haSettingsManager::Player player);
    void ChooseMode(haSettingsManager::Mode mode);
    void ReapplyChoices();
};
