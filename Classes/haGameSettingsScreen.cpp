/*
 * Lays out the options menu with the fast, back and next buttons and turns each press into a scene
 * change. The choices live in the match settings, so the callbacks hand no values to the next
 * scene. The back key ends in the same callback as the back button.
 */
#include "haGameSettingsScreen.h"

#include "haAligmentManager.h"
#include "haButtons.h"
#include "haGameSettingsMenu.h"
#include "haLocalizationManager.h"
#include "haOnlineSession.h"
#include "haScreenManager.h"
#include "haSettingsManager.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"

namespace {

using Scenes = haScreenManager::Scenes;

constexpr int kTitle = 16;
constexpr int kFastCaption = 34;
// The fast button's caption is a little smaller than other captions, to fit its picture.
constexpr float kFastCaptionShrink = 0.9f;

}  // namespace

haGameSettingsScreen* haGameSettingsScreen::create() { return eng::create<haGameSettingsScreen>(); }

bool haGameSettingsScreen::init() {
    if (!eng::Layer::init()) return false;
    haButtons::AddBackground(this);
    haButtons::AddTitle(this, kTitle);

    eng::Menu* buttons = haButtons::AddMenu(this);
    eng::MenuItem* fast = haButtons::MakeButton("interface/fastButton.png", "interface/fastButtonOver.png",
                                                kFastCaption, [this] { fastCallback(); });
    // The button's scale already applies to its caption.
    fast->setCaption(eng::Label::create(haLocalizationManager::Instance()->GetString(kFastCaption), haButtons::kLabelFont,
                                        haAligmentManager::Instance()->labelFontSize * kFastCaptionShrink));
    fast->setPosition(haButtons::MenuPoint(0.58f, 0.29f));
    buttons->addChild(fast);
    haButtons::AddBackButton(buttons, [this] { backCallback(); });
    haButtons::AddNextButton(buttons, [this] { nextCallback(); });

    // The options are a menu of their own, separate from the buttons, and write straight to the
    // settings.
    options = haGameSettingsMenu::create();
    addChild(options, 2);
    setBackKeyEnabled(true);
    return true;
}

void haGameSettingsScreen::keyBackClicked() {
    haButtons::Click();
    backCallback();
}

void haGameSettingsScreen::fastCallback() {
    // The battle has to be generated before it can be offered online or opened as a scene.
    haSettingsManager::Instance()->GenerateFastGame();
    // When the online session takes the battle, this screen opens no game scene itself.
    if (haOnlineSession::Instance()->OfferChosenBattle()) return;
    haScreenManager* screens = haScreenManager::Instance();
    screens->RenewScene(Scenes::GameScene);
    screens->SetScene(Scenes::GameScene);
}

void haGameSettingsScreen::nextCallback() {
    haScreenManager* screens = haScreenManager::Instance();
    // Renewed before it is shown, as in the fast route.
    screens->RenewScene(Scenes::HumansScene);
    screens->SetScene(Scenes::HumansScene);
}

void haGameSettingsScreen::backCallback() {
    haOnlineSession* online = haOnlineSession::Instance();
    // IsChoosing must be asked before StopChoosing is called, because the answer decides which
    // scene to go back to.
    haScreenManager::Instance()->SetScene(online->IsChoosing() ? Scenes::OnlineScene : Scenes::MainMenuScene);
    online->StopChoosing();
}
