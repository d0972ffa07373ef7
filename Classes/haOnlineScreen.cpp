/*
 * Offers the two ways into an online match and moves on to the screens for each. Joining leads
 * straight to the code keypad. Creating only marks the session as choosing and opens the quick
 * game's settings; the room itself is made later, in haOnlineSession::OfferChosenBattle.
 */
#include "haOnlineScreen.h"

#include "haAligmentManager.h"
#include "haButtons.h"
#include "haOnlineSession.h"
#include "haScreenManager.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"

namespace {

using Scenes = haScreenManager::Scenes;

constexpr int kTitle = 2000;
constexpr int kCreateCaption = 2002;
constexpr int kJoinCaption = 2003;

}  // namespace

haOnlineScreen* haOnlineScreen::create() { return eng::create<haOnlineScreen>(); }

bool haOnlineScreen::init() {
    if (!eng::Layer::init()) return false;
    haButtons::AddBackground(this);
    haButtons::AddTitle(this, kTitle);
    eng::Menu* menu = haButtons::AddMenu(this);
    eng::MenuItem* create = haButtons::MakeBigButton(kCreateCaption, [this] { createCallback(); });
    create->setPosition(haButtons::MenuPoint(0.5f, 0.6f));
    menu->addChild(create);
    eng::MenuItem* join = haButtons::MakeBigButton(kJoinCaption, [this] { joinCallback(); });
    join->setPosition(haButtons::MenuPoint(0.5f, 0.42f));
    menu->addChild(join);
    haButtons::AddBackButton(menu, [this] { backCallback(); });
    setBackKeyEnabled(true);
    return true;
}

// The device's back key does the same as the back button, with the click sound added here.
void haOnlineScreen::keyBackClicked() {
    haButtons::Click();
    backCallback();
}

void haOnlineScreen::createCallback() {
    // The quick game's own screens choose the battle; where they would start it, it is offered.
    haOnlineSession::Instance()->BeginChoosing();
    haScreenManager* screens = haScreenManager::Instance();
    screens->RenewScene(Scenes::GameSettingsScene);
    screens->SetScene(Scenes::GameSettingsScene);
}

void haOnlineScreen::joinCallback() {
    haScreenManager* screens = haScreenManager::Instance();
    screens->RenewScene(Scenes::OnlineJoinScene);
    screens->SetScene(Scenes::OnlineJoinScene);
}

// Choosing has to be called off on the way out: OfferChosenBattle turns a chosen battle into an
// online offer for as long as that mark is set, even one meant for this device alone.
void haOnlineScreen::backCallback() {
    haOnlineSession::Instance()->StopChoosing();
    haScreenManager::Instance()->SetScene(Scenes::MainMenuScene);
}
