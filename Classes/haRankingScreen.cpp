#include "haRankingScreen.h"

#include "haAligmentManager.h"
#include "haButtons.h"
#include "haOnlineSession.h"
#include "haRankingMenu.h"
#include "haScreenManager.h"
#include "scene/Label.h"
#include "scene/Menu.h"

namespace {

using Scenes = haScreenManager::Scenes;

constexpr int kTitle = 37;
// The bottom of the title: the board's top edge.
constexpr float kTitleHeight = 0.962f;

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
    // The title stands in the strip of frame above the board, as the battle's caption does, on a
    // plate, as the frame's lines run behind it: over the map it would hide cells.
    const haAligmentManager* metrics = haAligmentManager::Instance();
    // A tall screen has room above the map for a title like every other screen's.
    if (metrics->IsTall()) {
        haButtons::AddTitle(this, kTitle);
    } else {
        eng::Label* title = haButtons::MakeLabel(kTitle, haButtons::kTitleFont, metrics->textFontSize);
        title->setAnchorPoint({0.5f, 0});
        title->setPosition(metrics->At(0.5f, kTitleHeight));
        haButtons::ShrinkToFit(title, haButtons::kTitleWidthFraction * metrics->size.width);
        haButtons::AddBacking(title);
        addChild(title, 1);
    }
    setBackKeyEnabled(true);
    return true;
}

void haRankingScreen::keyBackClicked() {
    haButtons::Click();
    backCallback();
}

void haRankingScreen::nextCallback() {
    if (haOnlineSession::Instance()->OfferChosenBattle()) return;
    haScreenManager* screens = haScreenManager::Instance();
    screens->RenewScene(Scenes::GameScene);
    screens->SetScene(Scenes::GameScene);
}

// The map screen keeps the map it showed.
void haRankingScreen::backCallback() { haScreenManager::Instance()->SetScene(Scenes::MapScene); }
