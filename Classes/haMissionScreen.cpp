/*
 * Shows the story of the mission held in the match settings and leads on to its battle or back to
 * the campaign. The stories are constant arrays of text and picture ids; init picks one by mission
 * number, adds the note of the player's campaign level if there is one, and puts the column under
 * a menu with two buttons. The mission number in the settings is the state shared with the other
 * screens: play leaves it set, and back clears it.
 */
#include "haMissionScreen.h"

#include <span>

#include "haAligmentManager.h"
#include "haButtons.h"
#include "haMissionTable.h"
#include "haPlayerProfile.h"
#include "haScreenManager.h"
#include "haScrollList.h"
#include "haSettingsManager.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"

namespace {

using Scenes = haScreenManager::Scenes;
using Item = haScrollList::StoryItem;

constexpr int kPlayCaption = 60;
constexpr const char* kBackground = "interface/scenarioBackground.png";

constexpr Item T(int text) { return {Item::Kind::Paragraph, text}; }
constexpr Item P(int picture) { return {Item::Kind::Picture, picture}; }

// The order of the items is the order of the story. Picture ids do not follow the mission numbers
// (mission 11 shows 824, mission 12 shows 818, mission 13 shows 817), so they cannot be computed
// and have to be listed.
constexpr Item kMission1[] = {T(800), P(800), T(801), P(801), T(802), P(802), T(803), P(803), T(804)};
constexpr Item kMission2[] = {T(805), P(804), T(806)};
constexpr Item kMission3[] = {T(807), P(805), T(808)};
constexpr Item kMission4[] = {T(809), P(806), T(810), P(807), T(811)};
constexpr Item kMission5[] = {T(812), P(808), T(813)};
constexpr Item kMission6[] = {T(814), P(809)};
constexpr Item kMission7[] = {T(815), P(810), T(816), P(811), T(817)};
constexpr Item kMission8[] = {T(818), P(812), T(819)};
constexpr Item kMission9[] = {P(814), T(821), P(815), T(822)};
constexpr Item kMission10[] = {T(823), P(816), T(824)};
constexpr Item kMission11[] = {T(825), P(824), T(826)};
constexpr Item kMission12[] = {T(827), P(818), T(828)};
constexpr Item kMission13[] = {T(829), P(817), T(830)};
constexpr Item kMission14[] = {T(831), P(819), T(832)};
constexpr Item kMission15[] = {T(833), P(820), T(834)};
constexpr Item kMission16[] = {T(835), P(821), T(836)};

// Indexed by mission number minus one, so the order matters and there must be at least kMissions
// entries.
constexpr std::span<const Item> kBriefings[] = {
    kMission1, kMission2,  kMission3,  kMission4,  kMission5,  kMission6,  kMission7,  kMission8,
    kMission9, kMission10, kMission11, kMission12, kMission13, kMission14, kMission15, kMission16,
};

}  // namespace

haMissionScreen* haMissionScreen::create() { return eng::create<haMissionScreen>(); }

bool haMissionScreen::init() {
    if (!eng::Layer::init()) return false;
    haButtons::AddBackground(this, kBackground, 0);

    list = haScrollList::create();
    const haSettingsManager* settings = haSettingsManager::Instance();
    const int mission = settings->mission;
    // Without a mission in range, such as the -1 that backCallback sets, the column stays empty
    // and the buttons still work.
    if (mission >= 1 && mission <= haSettingsManager::kMissions) {
        list->AddStory(kBriefings[mission - 1]);
        // The story tells the Normal battle; a level that fields another band says so last.
        const haMissionTable::Setup* setup = settings->Missions().Find(mission, haPlayerProfile::Instance()->campaignLevel);
        // A null setup means the missions file has no usable entry; the story is then shown
        // without a note.
        if (setup && setup->note != -1) list->AddParagraph(setup->note);
    }
    list->setPosition(haAligmentManager::Instance()->At(0.5f, 0.5f));
    list->ReorderItems();
    // Above the buttons and inside the frame: the story never runs behind them.
    list->ClipTo(haScrollList::kButtonsTopFraction, haScrollList::kFrameTopFraction);
    addChild(list, 0);

    eng::Menu* buttons = haButtons::AddMenu(this, kMenuTag);
    buttons->setTag(kMenuTag);
    haButtons::AddBackButton(buttons, [this] { backCallback(); });
    eng::MenuItem* play = haButtons::MakeSmallButton(kPlayCaption, [this] { playCallback(); });
    play->setPosition(haButtons::MenuPoint(0.75f, 0.06f));
    buttons->addChild(play);
    setBackKeyEnabled(true);
    return true;
}

void haMissionScreen::keyBackClicked() {
    // The key does not pass through the menu's button, so it makes the click itself and then takes
    // the same way back.
    haButtons::Click();
    backCallback();
}

void haMissionScreen::playCallback() {
    haScreenManager* screens = haScreenManager::Instance();
    // The game scene is renewed before the switch to it. The mission stays in the settings, unlike
    // on the way back.
    screens->RenewScene(Scenes::GameScene);
    screens->SetScene(Scenes::GameScene);
}

void haMissionScreen::backCallback() {
    haSettingsManager::Instance()->SetMission(-1);
    haScreenManager::Instance()->SetScene(Scenes::CampaignScene);
}
