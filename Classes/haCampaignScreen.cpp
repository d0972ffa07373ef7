/*
 * Shows the campaign's missions as two groups of buttons and leads from a tapped one to its
 * briefing. init builds what lasts: the headings, the first group, the back button and the
 * difficulty button. onEnter builds the second group and then brings every mission button in line
 * with the profile and settings, so the states are not valid before the first entry. Both groups
 * share missionItems, whose second half is null between onExit and the next onEnter. The
 * difficulty lives in the profile, and ShowDifficulty copies it to the caption.
 */
#include "haCampaignScreen.h"

#include <cstdio>

#include "haAligmentManager.h"
#include "haButtons.h"
#include "haLocalizationManager.h"
#include "haPlayerProfile.h"
#include "haScreenManager.h"
#include "haSettingsManager.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

namespace {

using Scenes = haScreenManager::Scenes;

constexpr int kTitle = 2;
constexpr int kHumansHeading = 52;
constexpr int kAfoulHeading = 53;
constexpr float kColumns[] = {0.2f, 0.4f, 0.6f, 0.8f};
constexpr int kDifficultyHeading = 1580;
// Normal, Veteran, Heroic.
constexpr int kDifficultyNames[] = {1581, 1582, 1583};
constexpr float kDifficultyCaptionFraction = 0.7f;
constexpr float kDifficultyX = 0.75f;
constexpr float kDifficultyHeadingY = 0.135f;
// A won mission's seal, by the hardest level it was won at: bronze, silver, gold.
constexpr const char* kWonMarks[] = {"mission/missionWonNormal.png", "mission/missionWonVeteran.png",
                                     "mission/missionWonHeroic.png"};

// `kind` is empty for the normal picture, and the number has at least two digits: "Over" and 7
// give mission/missionButtonOver07.png.
std::string MissionPicture(const char* kind, int number) {
    char path[64];
    std::snprintf(path, sizeof path, "mission/missionButton%s%02d.png", kind, number);
    return path;
}

void AddHeading(eng::Node* parent, int stringId, float heightFraction) {
    const haAligmentManager* metrics = haAligmentManager::Instance();
    eng::Label* heading = haButtons::MakeLabel(stringId, haButtons::kLabelFont, metrics->labelFontSize);
    // Anchored at the left, so headings of different lengths begin on the same line at a tenth of
    // the width.
    heading->setAnchorPoint({0, 0.5f});
    heading->setPosition(metrics->At(0.1f, heightFraction));
    parent->addChild(heading, 0);
}

}  // namespace

haCampaignScreen* haCampaignScreen::create() { return eng::create<haCampaignScreen>(); }

bool haCampaignScreen::init() {
    if (!eng::Layer::init()) return false;
    haButtons::AddBackground(this);
    haButtons::AddTitle(this, kTitle, 0.91f, 0);
    AddHeading(this, kHumansHeading, 0.8f);
    AddHeading(this, kAfoulHeading, 0.46f);
    humansMenu = haButtons::AddMenu(this, 0);
    AddMissionButtons(humansMenu, 1, 0.7f, 0.565f);
    haButtons::AddBackButton(humansMenu, [this] { backCallback(); });
    // The difficulty stands where a next button would, its heading just above it.
    const haAligmentManager* metrics = haAligmentManager::Instance();
    eng::Label* heading = haButtons::MakeLabel(kDifficultyHeading, haButtons::kTextFont, metrics->textFontSize);
    heading->setPosition(metrics->At(kDifficultyX, kDifficultyHeadingY));
    addChild(heading, 0);
    // The first name only gives the button a caption to hold; ShowDifficulty below puts in the
    // profile's level, and needs this item to exist.
    difficultyItem = haButtons::MakeSmallButton(kDifficultyNames[0], [this] { difficultyCallback(); });
    difficultyItem->setPosition(haButtons::MenuPoint(kDifficultyX, 0.06f));
    humansMenu->addChild(difficultyItem);
    ShowDifficulty();
    setBackKeyEnabled(true);
    return true;
}

// Fills a row of four, then the next. With `first` 9, i = 5 is mission 14: second column, second
// row, index 13 of missionItems.
void haCampaignScreen::AddMissionButtons(eng::Menu* menu, int first, float firstRow, float secondRow) {
    const haAligmentManager* metrics = haAligmentManager::Instance();
    for (int i = 0; i < haSettingsManager::kChainLength; ++i) {
        int number = first + i;
        // Made directly rather than through MakeButton, for the disabled picture and the lack of a
        // caption. No click is wired in here, so ProcessMission plays it.
        eng::MenuItem* item = eng::MenuItem::create(MissionPicture("", number), MissionPicture("Over", number),
                                                    MissionPicture("Disabled", number),
                                                    [this, number](eng::MenuItem*) { ProcessMission(number); });
        item->setScale(metrics->scale);
        item->setPosition(haButtons::MenuPoint(kColumns[i % 4], i < 4 ? firstRow : secondRow));
        // On the shield's upper right corner, clear of its number.
        eng::Sprite* mark = eng::Sprite::create(kWonMarks[0]);
        const eng::Size size = item->getContentSize();
        // In the units of the button's picture, so the mark keeps its corner at any layout scale.
        mark->setPosition({0.84f * size.width, 0.8f * size.height});
        mark->setVisible(false);
        // onEnter finds the mark by this tag and casts it to a sprite, so no other child of a
        // mission button may carry it.
        item->addChild(mark, 1, kWonMarkTag);
        menu->addChild(item);
        missionItems[number - 1] = item;
    }
}

void haCampaignScreen::onEnter() {
    // Entering twice without leaving in between must still leave one set of afoul buttons.
    RemoveAfoulButtons();
    afoulMenu = haButtons::AddMenu(this, 0);
    // The loop below reads every entry of missionItems, so this group must be in place before it.
    AddMissionButtons(afoulMenu, haSettingsManager::kChainLength + 1, 0.36f, 0.225f);
    const haPlayerProfile* profile = haPlayerProfile::Instance();
    const haSettingsManager* settings = haSettingsManager::Instance();
    for (int number = 1; number <= haSettingsManager::kMissions; ++number) {
        // A mission the missions file lost stays shut rather than start a battle of nothing.
        missionItems[number - 1]->setEnabled(profile->IsMissionOpened(number) && settings->HasMission(number));
        auto* mark = static_cast<eng::Sprite*>(missionItems[number - 1]->getChildByTag(kWonMarkTag));
        mark->setVisible(profile->IsMissionWon(number));
        // The level is looked up even for a mission not won, so WonLevel must give a valid index
        // into kWonMarks for those too.
        mark->setTexture(kWonMarks[static_cast<int>(profile->WonLevel(number))]);
    }
    ShowDifficulty();
    eng::Layer::onEnter();
}

void haCampaignScreen::onExit() {
    RemoveAfoulButtons();
    eng::Layer::onExit();
}

// Does nothing when the group is already gone, so onEnter and onExit can both call it in any
// order.
void haCampaignScreen::RemoveAfoulButtons() {
    if (!afoulMenu) return;
    afoulMenu->removeFromParentAndCleanup(true);
    afoulMenu = nullptr;
    // The buttons went with their menu; clearing their entries keeps missionItems from pointing at
    // removed items. The first group stays.
    for (int number = haSettingsManager::kChainLength + 1; number <= haSettingsManager::kMissions; ++number)
        missionItems[number - 1] = nullptr;
}

void haCampaignScreen::ProcessMission(int number) {
    // The mission is chosen before the briefing is renewed, and the renewal comes before the
    // switch, so the scene shown is the one for this number.
    haSettingsManager::Instance()->SetMission(number);
    haButtons::Click();
    haScreenManager* screens = haScreenManager::Instance();
    screens->RenewScene(Scenes::MissionScene);
    screens->SetScene(Scenes::MissionScene);
}

void haCampaignScreen::keyBackClicked() {
    // The key passes through no button, so the click is played here; the back button's own click
    // comes from MakeButton.
    haButtons::Click();
    backCallback();
}

void haCampaignScreen::backCallback() { haScreenManager::Instance()->SetScene(Scenes::MainMenuScene); }

void haCampaignScreen::difficultyCallback() {
    using Level = haPlayerProfile::CampaignLevel;
    haPlayerProfile* profile = haPlayerProfile::Instance();
    // The remainder wraps the last level to the first: with three names, 0, 1, 2 lead to 1, 2, 0.
    const int next = (static_cast<int>(profile->campaignLevel) + 1) % static_cast<int>(std::size(kDifficultyNames));
    profile->SetCampaignLevel(static_cast<Level>(next));
    ShowDifficulty();
}

// Runs on creation, on every entry and after each change. The cast holds because MakeButton gives
// the button a label as its caption. The order matters: new text, full scale, then fitting, which
// can only shrink.
void haCampaignScreen::ShowDifficulty() {
    const int level = static_cast<int>(haPlayerProfile::Instance()->campaignLevel);
    auto* caption = static_cast<eng::Label*>(difficultyItem->getCaption());
    caption->setString(haLocalizationManager::Instance()->GetString(kDifficultyNames[level]));
    // A short name after a long one must not keep the long one's shrinking.
    caption->setScale(1.0f);
    // Its longest names would otherwise reach the frame's corner ornament beside it.
    haButtons::FitCaption(difficultyItem, kDifficultyCaptionFraction);
}
