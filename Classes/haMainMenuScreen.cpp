#include "haMainMenuScreen.h"

#include "haAligmentManager.h"
#include "haButtons.h"
#include "haScreenManager.h"
#include "scene/Actions.h"
#include "scene/Director.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

namespace {

constexpr float kUpdateInterval = 0.016f;

}  // namespace

haMainMenuScreen* haMainMenuScreen::create() { return eng::create<haMainMenuScreen>(); }

bool haMainMenuScreen::init() {
    if (!eng::Layer::init()) return false;
    humansBackground = haButtons::AddBackground(this, "interface/humansBackground.png", 0);
    afoulBackground = haButtons::AddBackground(this, "interface/afoulBackground.png", 1);
    haButtons::AddTitle(this, 0);

    eng::Menu* menu = haButtons::AddMenu(this);
    struct Entry {
        int caption;
        float height;
        void (haMainMenuScreen::*callback)();
    };
    const Entry entries[] = {
        {2, 0.25f, &haMainMenuScreen::campaignCallback},
        {1, 0.05f, &haMainMenuScreen::boutCallback},
        {3, -0.15f, &haMainMenuScreen::settingsCallback},
        {4, -0.35f, &haMainMenuScreen::rulesCallback},
    };
    const haAligmentManager* metrics = haAligmentManager::Instance();
    for (const Entry& entry : entries) {
        eng::MenuItem* button = haButtons::MakeBigButton(entry.caption, [this, entry] { (this->*entry.callback)(); });
        button->setPosition(metrics->At(-0.23f, entry.height));
        menu->addChild(button);
    }

    // Created with the screen, which is only ever built while it is the one shown.
    adView = haBanner::ForThisPlatform();
    UseLocation();
    LoadAd();
    UnhideAdView();
    setBackKeyEnabled(true);
    return true;
}

void haMainMenuScreen::onEnter() {
    eng::Layer::onEnter();
    scheduleUpdate(kUpdateInterval);
    ShowInFront(afoulBackground, humansBackground);
    elapsed = 0;
    showingHumans = false;
}

void haMainMenuScreen::update(float dt) {
    elapsed += dt;
    if (elapsed <= interval) return;
    elapsed = 0;
    showingHumans = !showingHumans;
    eng::Sprite* front = showingHumans ? humansBackground : afoulBackground;
    eng::Sprite* back = showingHumans ? afoulBackground : humansBackground;
    reorderChild(front, 1);
    reorderChild(back, 0);
    front->runAction(eng::FadeIn::create(kFadeSeconds));
    back->runAction(eng::FadeOut::create(kFadeSeconds));
}

void haMainMenuScreen::keyBackClicked() {
    haButtons::Click();
    eng::Director::shared().end();
}

void haMainMenuScreen::campaignCallback() {
    haScreenManager::Instance()->SetScene(haScreenManager::Scenes::CampaignScene);
}

void haMainMenuScreen::boutCallback() {
    haScreenManager::Instance()->SetScene(haScreenManager::Scenes::GameSettingsScene);
}

void haMainMenuScreen::settingsCallback() {
    haScreenManager::Instance()->SetScene(haScreenManager::Scenes::SettingsScene);
}

void haMainMenuScreen::rulesCallback() { haScreenManager::Instance()->SetScene(haScreenManager::Scenes::RulesScene); }

void haMainMenuScreen::HideAdView() { adView->Hide(); }

void haMainMenuScreen::UnhideAdView() { adView->Show(); }

void haMainMenuScreen::UseLocation() { adView->UseLocation(); }

void haMainMenuScreen::LoadAd() { adView->Load(); }

void haMainMenuScreen::ShowInFront(eng::Sprite* front, eng::Sprite* back) {
    // Leaving mid-fade must not let the old fade finish over the restarted cycle.
    front->stopAllActions();
    back->stopAllActions();
    reorderChild(front, 1);
    reorderChild(back, 0);
    front->setOpacity(255);
    back->setOpacity(0);
}
