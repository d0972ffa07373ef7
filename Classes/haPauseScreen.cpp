#include "haPauseScreen.h"

#include "haAligmentManager.h"
#include "haButtons.h"
#include "haOnlineSession.h"
#include "haScreenManager.h"
#include "haSettingsManager.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"

namespace {

constexpr int kTitleId = 38;

}  // namespace

haPauseScreen* haPauseScreen::create() { return eng::create<haPauseScreen>(); }

bool haPauseScreen::init() {
    if (!eng::Layer::init()) return false;
    haButtons::AddBackground(this);
    haButtons::AddTitle(this, kTitleId);

    struct Entry {
        int caption;
        float height;
        void (haPauseScreen::*callback)();
    };
    const Entry entries[] = {
        {39, 0.25f, &haPauseScreen::resumeCallback},
        {3, 0.05f, &haPauseScreen::settingsCallback},
        {4, -0.15f, &haPauseScreen::rulesCallback},
        {40, -0.35f, &haPauseScreen::exitCallback},
    };
    eng::Menu* menu = haButtons::AddMenu(this);
    const haAligmentManager* metrics = haAligmentManager::Instance();
    for (const Entry& entry : entries) {
        eng::MenuItem* button = haButtons::MakeBigButton(entry.caption, [this, entry] { (this->*entry.callback)(); });
        button->setPosition(metrics->At(0, entry.height));
        menu->addChild(button);
    }
    setBackKeyEnabled(true);
    return true;
}

void haPauseScreen::keyBackClicked() {
    haButtons::Click();
    resumeCallback();
}

void haPauseScreen::resumeCallback() { haScreenManager::Instance()->SetScene(haScreenManager::Scenes::GameScene); }

void haPauseScreen::settingsCallback() {
    haScreenManager::Instance()->SetScene(haScreenManager::Scenes::SettingsScene);
}

void haPauseScreen::rulesCallback() { haScreenManager::Instance()->SetScene(haScreenManager::Scenes::RulesScene); }

void haPauseScreen::exitCallback() {
    // A quit mission must not stay set: the next quick game would be taken for it, open the
    // following mission when won and end on the campaign screen. The battle itself stays saved,
    // mission and all, to be continued from the main menu.
    haSettingsManager::Instance()->SetMission(-1);
    // An online battle is not given up by leaving it: Continue comes back into its room.
    if (haOnlineSession::Instance()->IsInBattle()) haOnlineSession::Instance()->Suspend();
    haScreenManager::Instance()->SetScene(haScreenManager::Scenes::MainMenuScene);
}
