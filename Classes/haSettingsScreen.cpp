/*
 * Builds the settings screen in init and routes its exits, the back button, the back key and the
 * authors button, to scene changes asked of haScreenManager.
 */
#include "haSettingsScreen.h"

#include "haButtons.h"
#include "haScreenManager.h"
#include "haSettingsMenu.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"

namespace {

constexpr int kTitle = 3;
constexpr int kAuthorsCaption = 55;

}  // namespace

haSettingsScreen* haSettingsScreen::create() { return eng::create<haSettingsScreen>(); }

bool haSettingsScreen::init() {
    if (!eng::Layer::init()) return false;
    haButtons::AddBackground(this);
    haButtons::AddTitle(this, kTitle, 0.91f, 0);
    eng::Menu* buttons = haButtons::AddMenu(this, 0);
    haButtons::AddBackButton(buttons, [this] { backCallback(); });
    eng::MenuItem* authors = haButtons::MakeSmallButton(kAuthorsCaption, [this] { authorsCallback(); });
    authors->setPosition(haButtons::MenuPoint(0.75f, 0.06f));
    buttons->addChild(authors);
    settingsMenu = haSettingsMenu::create();
    addChild(settingsMenu, 0);
    setBackKeyEnabled(true);
    return true;
}

void haSettingsScreen::keyBackClicked() {
    // Both back paths end in backCallback; only the key handler calls Click itself.
    haButtons::Click();
    backCallback();
}

void haSettingsScreen::backCallback() {
    haScreenManager* screens = haScreenManager::Instance();
    // The destination is looked up at the press, not when the screen is built, so the screen needs
    // no record of what opened it.
    screens->SetScene(screens->GetReturnScene());
}

void haSettingsScreen::authorsCallback() { haScreenManager::Instance()->SetScene(haScreenManager::Scenes::AuthorsScene); }
