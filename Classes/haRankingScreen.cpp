#include "haRankingScreen.h"

#include "haAligmentManager.h"
#include "haButtons.h"
#include "haRankingMenu.h"
#include "haScreenManager.h"
#include "scene/Menu.h"

namespace {

using Scenes = haScreenManager::Scenes;

constexpr int kTitle = 37;
constexpr float kTitleHeight = 0.65f;

}  // namespace

haRankingScreen* haRankingScreen::create() { return eng::create<haRankingScreen>(); }

bool haRankingScreen::init() {
    if (!eng::Layer::init()) return false;
    haButtons::AddBackground(this);
    eng::Menu* buttons = haButtons::AddMenu(this, 0);
    haButtons::AddBackButton(buttons, [this] { backCallback(); });
    haButtons::AddNextButton(buttons, [this] { nextCallback(); });
    lineUp = haRankingMenu::create();
    lineUp->setPosition(haAligmentManager::Instance()->At(0.5f, 0.5f));
    addChild(lineUp, 0);
    // The title stands over the map, which would swallow it without a plate.
    haButtons::AddBacking(haButtons::AddTitle(this, kTitle, kTitleHeight, 0));
    setBackKeyEnabled(true);
    return true;
}

void haRankingScreen::keyBackClicked() {
    haButtons::Click();
    backCallback();
}

void haRankingScreen::nextCallback() {
    haScreenManager* screens = haScreenManager::Instance();
    screens->RenewScene(Scenes::GameScene);
    screens->SetScene(Scenes::GameScene);
}

// The map screen keeps the map it showed.
void haRankingScreen::backCallback() { haScreenManager::Instance()->SetScene(Scenes::MapScene); }
