/*
 * Lets the player choose the battle map in a carousel, as one step in a chain of setup scenes.
 * Going on stores the choice and leads to the ranking scene; going back leads to the afoul scene
 * and stores nothing. In both directions the target scene is renewed before it is shown.
 */
#include "haMapScreen.h"

#include "haButtons.h"
#include "haMapMenu.h"
#include "haScreenManager.h"
#include "haSettingsManager.h"
#include "scene/Menu.h"

namespace {

using Scenes = haScreenManager::Scenes;

constexpr int kTitle = 36;

}  // namespace

haMapScreen* haMapScreen::create() { return eng::create<haMapScreen>(); }

bool haMapScreen::init() {
    if (!eng::Layer::init()) return false;
    haButtons::AddBackground(this);
    eng::Menu* buttons = haButtons::AddMenu(this, 0);
    haButtons::AddBackButton(buttons, [this] { backCallback(); });
    haButtons::AddNextButton(buttons, [this] { nextCallback(); });
    carousel = haMapMenu::create();
    addChild(carousel, 0);
    haButtons::AddTitle(this, kTitle, 0.91f, 0);
    setBackKeyEnabled(true);
    return true;
}

void haMapScreen::keyBackClicked() {
    // The key goes through the same callback as the back button, so both lead to the same scene.
    haButtons::Click();
    backCallback();
}

void haMapScreen::nextCallback() {
    int map = carousel->GetCurrentMap();
    // A carousel without maps returns -1, and the setting then keeps its former value. The choice
    // is written before the ranking scene is renewed, so it is already there for a scene that
    // reads it while being built.
    if (map != -1) haSettingsManager::Instance()->map = map;
    haScreenManager* screens = haScreenManager::Instance();
    screens->RenewScene(Scenes::RankingScene);
    screens->SetScene(Scenes::RankingScene);
}

void haMapScreen::backCallback() {
    haScreenManager* screens = haScreenManager::Instance();
    screens->RenewScene(Scenes::AfoulScene);
    screens->SetScene(Scenes::AfoulScene);
}
