#include "haMainMenuScreen.h"

#include "haAligmentManager.h"
#include "haBattleSave.h"
#include "haButtons.h"
#include "haOnlineSession.h"
#include "haScreenManager.h"
#include "scene/Actions.h"
#include "scene/Director.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

namespace {

constexpr int kContinueCaption = 1500;
constexpr int kOnlineCaption = 2000;
// Heights of the buttons (Continue first) from the screen's centre, without and with Continue.
constexpr float kFiveButtons[] = {0, 0.29f, 0.13f, -0.03f, -0.19f, -0.35f};
constexpr float kSixButtons[] = {0.30f, 0.17f, 0.04f, -0.09f, -0.22f, -0.35f};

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
        void (haMainMenuScreen::*callback)();
    };
    const Entry entries[] = {
        {kContinueCaption, &haMainMenuScreen::continueCallback},
        {2, &haMainMenuScreen::campaignCallback},
        {1, &haMainMenuScreen::boutCallback},
        {kOnlineCaption, &haMainMenuScreen::onlineCallback},
        {3, &haMainMenuScreen::settingsCallback},
        {4, &haMainMenuScreen::rulesCallback},
    };
    for (const Entry& entry : entries) {
        eng::MenuItem* button = haButtons::MakeBigButton(entry.caption, [this, entry] { (this->*entry.callback)(); });
        menu->addChild(button);
        buttons.push_back(button);
    }
    continueButton = buttons.front();
    LayOutButtons();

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
    // A battle quit from the pause screen, or one a restart interrupted, can be taken up again.
    LayOutButtons();
    scheduleUpdate(haButtons::kFrameInterval);
    ShowInFront(afoulBackground, humansBackground);
    elapsed = 0;
    showingHumans = false;
    // Opened with a friend's room code (--join, a followed invite link): straight into it.
    if (const std::string code = haOnlineSession::Instance()->TakeInvitedCode(); !code.empty())
        haOnlineSession::Instance()->Join(code);
}

void haMainMenuScreen::update(float dt) {
    elapsed += dt;
    if (elapsed <= interval) return;
    // The time past the interval is dropped, not carried over. With the default of ten seconds, a
    // swap comes on the first frame after ten seconds, and the next count starts from zero there.
    elapsed = 0;
    showingHumans = !showingHumans;
    eng::Sprite* front = showingHumans ? humansBackground : afoulBackground;
    eng::Sprite* back = showingHumans ? afoulBackground : humansBackground;
    // The incoming picture is raised before it fades in, so it appears over the one fading out
    // below it.
    reorderChild(front, 1);
    reorderChild(back, 0);
    front->runAction(eng::FadeIn::create(kFadeSeconds));
    back->runAction(eng::FadeOut::create(kFadeSeconds));
}

void haMainMenuScreen::keyBackClicked() {
    haButtons::Click();
    eng::Director::shared().end();
}

void haMainMenuScreen::LayOutButtons() {
    const bool canResume = haOnlineSession::Instance()->CanRejoin() || haBattleSave::Instance()->CanResume();
    const float* heights = canResume ? kSixButtons : kFiveButtons;
    const haAligmentManager* metrics = haAligmentManager::Instance();
    for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->setPosition(metrics->At(-0.23f, heights[i]));
    continueButton->setVisible(canResume);
    continueButton->setEnabled(canResume);
}

void haMainMenuScreen::continueCallback() {
    // A friend waits in an online battle: that one first.
    if (haOnlineSession::Instance()->Rejoin()) return;
    // The save may have gone bad since the menu was shown: then the menu just loses the button.
    if (!haBattleSave::Instance()->Resume()) {
        LayOutButtons();
        return;
    }
    haScreenManager* screens = haScreenManager::Instance();
    screens->RenewScene(haScreenManager::Scenes::GameScene);
    screens->SetScene(haScreenManager::Scenes::GameScene);
}

void haMainMenuScreen::campaignCallback() {
    haScreenManager::Instance()->SetScene(haScreenManager::Scenes::CampaignScene);
}

void haMainMenuScreen::boutCallback() {
    haScreenManager::Instance()->SetScene(haScreenManager::Scenes::GameSettingsScene);
}

void haMainMenuScreen::onlineCallback() { haScreenManager::Instance()->SetScene(haScreenManager::Scenes::OnlineScene); }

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
    // Stopping a fade leaves the opacity wherever it had got to, so both values are set outright.
    front->setOpacity(255);
    back->setOpacity(0);
}
