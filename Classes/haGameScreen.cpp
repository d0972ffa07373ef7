/*
 * Lays out the battle screen and leads the player out to the pause scene. The backdrop and the
 * menu button lie lowest, then the ability frames, the board and, in an online battle, the
 * session's bar. The menu button and the back key both end in the same callback, but the key first
 * gives the board a chance to close what it has open.
 */
#include "haGameScreen.h"

#include "haAligmentManager.h"
#include "haBoard.h"
#include "haButtons.h"
#include "haLocalizationManager.h"
#include "haOnlineBattleBar.h"
#include "haOnlineSession.h"
#include "haScreenManager.h"
#include "scene/AudioEngine.h"
#include "scene/ComposedNode.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

haGameScreen* haGameScreen::create() { return eng::create<haGameScreen>(); }

bool haGameScreen::init() {
    if (!eng::Layer::init()) return false;
    const haAligmentManager* metrics = haAligmentManager::Instance();
    const eng::Vec2 boardCentre = metrics->At(0.5f, 0.5f);
    // Under the menu button and the ability frames, which leave the map alone. Composed while
    // the battle is built: composed when first drawn, halfway through the fade, it made that
    // frame drop.
    eng::ComposedNode* backdrop = haBoard::CreateBackdrop(boardCentre);
    backdrop->compose(eng::Director::shared().getRenderBackend());
    addChild(backdrop, 0);

    // Not the shared button: the battle's sounds must stop before the click, not after it.
    eng::MenuItem* menuButton = eng::MenuItem::create("interface/middleButton.png", "interface/middleButtonOver.png",
                                                      [this](eng::MenuItem*) { menuCallback(); });
    menuButton->setScale(metrics->scale);
    menuButton->setCaption(eng::Label::create(haLocalizationManager::Instance()->GetString(kMenuCaption),
                                              haButtons::kLabelFont,
                                              kMenuCaptionSizeFactor * metrics->labelFontSize));
    menuButton->setPosition(haBoard::MenuButtonPoint());
    haButtons::AddMenu(this, 0)->addChild(menuButton);

    const char* slots[] = {"interface/abilitySlot01.png", "interface/abilitySlot02.png"};
    for (int slot = 0; slot < 2; ++slot) {
        eng::Sprite* frame = eng::Sprite::create(slots[slot]);
        frame->setScale(haBoard::CardScale());
        // The frames are children of the screen, not of the board, so the board's centre is added
        // by hand; the board is placed at that same centre, which keeps frames and cards aligned.
        frame->setPosition(boardCentre + haBoard::CardCentre(slot));
        addChild(frame, 1);
    }

    board = haBoard::create();
    if (!board) return false;
    board->setPosition(boardCentre);
    addChild(board, 2);
    if (haOnlineSession::Instance()->IsInBattle()) addChild(haOnlineBattleBar::create(), 3);
    setBackKeyEnabled(true);
    return true;
}

void haGameScreen::keyBackClicked() {
    // True means the board closed something, so the key press is used up and the battle goes on.
    // Only when nothing was open does the key pause.
    if (board && board->CloseTopmost()) {
        haButtons::Click();
        return;
    }
    menuCallback();
}

void haGameScreen::menuCallback() {
    // This stops all effects, so the click has to be started after it or it would be cut off as
    // well.
    eng::AudioEngine::shared().stopAllEffects();
    haButtons::Click();
    haScreenManager::Instance()->SetScene(haScreenManager::Scenes::PauseScene);
}
