#include "haCampaignScreen.h"

#include <cstdio>

#include "haAligmentManager.h"
#include "haButtons.h"
#include "haPlayerProfile.h"
#include "haScreenManager.h"
#include "haSettingsManager.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"

namespace {

using Scenes = haScreenManager::Scenes;

constexpr int kTitle = 2;
constexpr int kHumansHeading = 52;
constexpr int kAfoulHeading = 53;
constexpr float kColumns[] = {0.2f, 0.4f, 0.6f, 0.8f};

std::string MissionPicture(const char* kind, int number) {
    char path[64];
    std::snprintf(path, sizeof path, "mission/missionButton%s%02d.png", kind, number);
    return path;
}

void AddHeading(eng::Node* parent, int stringId, float heightFraction) {
    const haAligmentManager* metrics = haAligmentManager::Instance();
    eng::Label* heading = haButtons::MakeLabel(stringId, haButtons::kLabelFont, metrics->labelFontSize);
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
    setBackKeyEnabled(true);
    return true;
}

void haCampaignScreen::AddMissionButtons(eng::Menu* menu, int first, float firstRow, float secondRow) {
    const haAligmentManager* metrics = haAligmentManager::Instance();
    for (int i = 0; i < kChainLength; ++i) {
        int number = first + i;
        eng::MenuItem* item = eng::MenuItem::create(MissionPicture("", number), MissionPicture("Over", number),
                                                    MissionPicture("Disabled", number),
                                                    [this, number](eng::MenuItem*) { ProcessMission(number); });
        item->setScale(metrics->scale);
        item->setPosition(haButtons::MenuPoint(kColumns[i % 4], i < 4 ? firstRow : secondRow));
        menu->addChild(item);
        missionItems[number - 1] = item;
    }
}

void haCampaignScreen::onEnter() {
    // Entering twice without leaving in between must still leave one set of afoul buttons.
    RemoveAfoulButtons();
    afoulMenu = haButtons::AddMenu(this, 0);
    AddMissionButtons(afoulMenu, kChainLength + 1, 0.36f, 0.225f);
    const haPlayerProfile* profile = haPlayerProfile::Instance();
    for (int number = 1; number <= kMissions; ++number)
        missionItems[number - 1]->setEnabled(profile->IsMissionOpened(number));
    eng::Layer::onEnter();
}

void haCampaignScreen::onExit() {
    RemoveAfoulButtons();
    eng::Layer::onExit();
}

void haCampaignScreen::RemoveAfoulButtons() {
    if (!afoulMenu) return;
    afoulMenu->removeFromParentAndCleanup(true);
    afoulMenu = nullptr;
    for (int number = kChainLength + 1; number <= kMissions; ++number) missionItems[number - 1] = nullptr;
}

void haCampaignScreen::ProcessMission(int number) {
    haSettingsManager::Instance()->SetMission(number);
    haButtons::Click();
    haScreenManager* screens = haScreenManager::Instance();
    screens->RenewScene(Scenes::MissionScene);
    screens->SetScene(Scenes::MissionScene);
}

void haCampaignScreen::keyBackClicked() {
    haButtons::Click();
    backCallback();
}

void haCampaignScreen::backCallback() { haScreenManager::Instance()->SetScene(Scenes::MainMenuScene); }
