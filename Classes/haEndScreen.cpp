/*
 * Shows the epilogue of a finished chain as a scrolling column over a background, with one button
 * that leads on. The mission read from the settings decides which story fills the column. The
 * button and the back key both end in nextCallback, so there is a single way out, to the results
 * scene.
 */
#include "haEndScreen.h"

#include <span>

#include "haAligmentManager.h"
#include "haButtons.h"
#include "haScreenManager.h"
#include "haScrollList.h"
#include "haSettingsManager.h"
#include "scene/Menu.h"

namespace {

using Scenes = haScreenManager::Scenes;
using Item = haScrollList::StoryItem;

constexpr const char* kBackground = "interface/scenarioBackground.png";

constexpr Item kHumansEnding[] = {{Item::Kind::Paragraph, 820}, {Item::Kind::Picture, 813}};
constexpr Item kAfoulEnding[] = {{Item::Kind::Paragraph, 837}, {Item::Kind::Picture, 822},
                                 {Item::Kind::Paragraph, 838}, {Item::Kind::Picture, 823},
                                 {Item::Kind::Paragraph, 839}};

}  // namespace

haEndScreen* haEndScreen::create() { return eng::create<haEndScreen>(); }

bool haEndScreen::init() {
    if (!eng::Layer::init()) return false;
    haButtons::AddBackground(this, kBackground, 0);
    BuildMission(haSettingsManager::Instance()->mission);
    eng::Menu* buttons = haButtons::AddMenu(this, kMenuTag);
    buttons->setTag(kMenuTag);
    haButtons::AddNextButton(buttons, [this] { nextCallback(); });
    setBackKeyEnabled(true);
    return true;
}

void haEndScreen::BuildMission(int mission) {
    // The column is replaced whole on each call; on the first one, from init, there is nothing to
    // remove yet.
    if (list) list->removeFromParentAndCleanup(true);
    list = haScrollList::create();
    if (mission == haSettingsManager::kChainLength) list->AddStory(kHumansEnding);
    if (mission == haSettingsManager::kMissions) list->AddStory(kAfoulEnding);
    // The column is filled and placed before it is clipped and added to the layer.
    list->setPosition(haAligmentManager::Instance()->At(0.5f, 0.5f));
    list->ReorderItems();
    // Above the buttons and inside the frame: the story never runs behind them.
    list->ClipTo(haScrollList::kButtonsTopFraction, haScrollList::kFrameTopFraction);
    addChild(list, 1, kListTag);
}

void haEndScreen::keyBackClicked() {
    haButtons::Click();
    nextCallback();
}

void haEndScreen::nextCallback() {
    haScreenManager* screens = haScreenManager::Instance();
    // Renewed before it is shown, so the switch lands on the renewed results.
    screens->RenewScene(Scenes::ResultsScene);
    screens->SetScene(Scenes::ResultsScene);
}
