/*
 * Lays out the end of a battle in a single pass of init: the winner's title, the next button, then
 * either the online buttons or a mission's closing line, and last both rows of fallen. What init
 * built also steers the way out, since nextCallback takes rematchItem as the sign that an online
 * room must be left. The settings' mission number then chooses between the main menu and the
 * campaign. Each entry replays the title's growth from the scales init stored.
 */
#include "haResultsScreen.h"

#include <cstdio>

#include "haAligmentManager.h"
#include "haButtons.h"
#include "haGameModel.h"
#include "haLocalizationManager.h"
#include "haOnlineSession.h"
#include "haPlayerProfile.h"
#include "haScreenManager.h"
#include "haSettingsManager.h"
#include "scene/Actions.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

namespace {

constexpr int kHumansLossesCaption = 43;
constexpr int kRematchCaption = 2023;
constexpr int kLeaveCaption = 2024;
constexpr int kAfoulLossesCaption = 44;
// Seven fallen fit between the frame's sides: a little smaller than on the board, from under
// the caption's start.
constexpr float kFallenSpacingFraction = 0.12f;
constexpr float kFallenScale = 0.85f;
// Pictures stand at 0.16, 0.28, 0.40 and so on, so the seventh is at 0.16 + 6 * 0.12 = 0.88.
constexpr float kFirstFallenFraction = 0.16f;
// The winner's title grows into place once the screen has faded in.
constexpr float kFlourishDelaySeconds = 0.4f;
// Together with the delay the title comes to rest 0.75 seconds after the screen is entered.
constexpr float kFlourishSeconds = 0.35f;
constexpr float kFlourishStartScale = 0.55f;
// Midway between the afoul's fallen and the buttons.
constexpr float kClosingLineFraction = 0.212f;

}  // namespace

haResultsScreen* haResultsScreen::create() { return eng::create<haResultsScreen>(); }

bool haResultsScreen::init() {
    if (!eng::Layer::init()) return false;
    const haAligmentManager* metrics = haAligmentManager::Instance();
    haButtons::AddBackground(this);
    bool afoulWon = haSettingsManager::Instance()->winner == haBeing::Side::Afoul;
    title = haButtons::AddTitle(this, afoulWon ? kAfoulWinTitle : kHumansWinTitle);
    // Both axes are stored separately, so that onEnter brings the title back to its own
    // proportions and not to a plain scale of 1.
    titleScaleX = title->getScaleX();
    titleScaleY = title->getScaleY();

    // This screen leads on without the click.
    eng::MenuItem* next =
        eng::MenuItem::create(haButtons::kSmallButton, haButtons::kSmallButtonPressed, [this](eng::MenuItem*) {
            nextCallback();
        });
    next->setScale(metrics->scale);
    next->setCaption(eng::Label::create(haLocalizationManager::Instance()->GetString(haButtons::kNextCaption),
                                        haButtons::kLabelFont, metrics->labelFontSize));
    haButtons::FitCaption(next);
    // Menu items are placed from the screen's centre: 0.25 to the right and 0.44 down is the point
    // 0.75, 0.06 of the screen.
    next->setPosition(metrics->At(0.25f, -0.44f));
    eng::Menu* menu = haButtons::AddMenu(this);
    menu->addChild(next);

    const haSettingsManager* settings = haSettingsManager::Instance();
    haOnlineMatch* match = haOnlineSession::Instance()->Match();
    // A match that ended in some other way gets no rematch button, and nextCallback then makes no
    // call to leave the room.
    if (match && match->GetEnd() == haOnlineMatch::End::Finished) {
        // Against a friend: once more on swapped sides, or leave the room.
        next->setCaption(eng::Label::create(haLocalizationManager::Instance()->GetString(kLeaveCaption),
                                            haButtons::kLabelFont, metrics->labelFontSize));
        // Fitted again because the new caption replaces the one that was fitted above.
        haButtons::FitCaption(next);
        rematchItem = haButtons::MakeSmallButton(kRematchCaption, [] { haOnlineSession::Instance()->Rematch(); });
        rematchItem->setPosition(haButtons::MenuPoint(0.25f, 0.06f));
        menu->addChild(rematchItem);
    } else if (haSettingsManager::IsMissionNumber(settings->mission)) {
        const bool won = settings->IsMissionWon();
        // Mission 3, for example, shows string 1903 when won and 1923 when lost.
        AddClosingLine((won ? kWonLineBase : kLostLineBase) + settings->mission);
        if (!won) {
            tryAgainItem = haButtons::MakeSmallButton(kTryAgainCaption, [this] { tryAgainCallback(); });
            tryAgainItem->setPosition(haButtons::MenuPoint(0.25f, 0.06f));
            menu->addChild(tryAgainItem);
        }
    }

    AddLossesCaption(kHumansLossesCaption, 0.75f);
    AddLossesCaption(kAfoulLossesCaption, 0.45f);
    // With no live battle model both rows are still created, only empty, so the two row pointers
    // are set either way.
    haGameModel* model = haGameModel::Exists() ? haGameModel::Instance() : nullptr;
    humansFallen = AddFallenRow(model ? &model->humans : nullptr, 0.65f);
    afoulFallen = AddFallenRow(model ? &model->afoul : nullptr, 0.35f);

    setBackKeyEnabled(true);
    return true;
}

void haResultsScreen::AddLossesCaption(int stringId, float heightFraction) {
    eng::Label* caption =
        haButtons::MakeLabel(stringId, haButtons::kLabelFont, haAligmentManager::Instance()->labelFontSize);
    // Anchored at the left edge, so both captions start at the same x however long their texts
    // are.
    caption->setAnchorPoint({0, 0.5f});
    caption->setPosition(haAligmentManager::Instance()->At(0.1f, heightFraction));
    addChild(caption, 1);
}

void haResultsScreen::AddClosingLine(int stringId) {
    const haAligmentManager* metrics = haAligmentManager::Instance();
    closingLine = eng::Label::create(haLocalizationManager::Instance()->GetString(stringId), haButtons::kTextFont,
                                     metrics->textFontSize * metrics->scale,
                                     eng::Size(kLineWidth * metrics->scale, kLineHeight * metrics->scale),
                                     eng::TextAlignment::Center, eng::VerticalTextAlignment::Center);
    closingLine->setPosition(metrics->At(0.5f, kClosingLineFraction));
    addChild(closingLine, 1);
}

eng::Node* haResultsScreen::AddFallenRow(const haPlayer* army, float heightFraction) {
    const haAligmentManager* metrics = haAligmentManager::Instance();
    eng::Node* row = eng::Node::create();
    addChild(row, 1);
    if (!army) return row;
    for (const haBeing& being : army->beings) {
        // Unused slots and the living are passed over; a being without info is too, because its
        // picture's name needs info->id.
        if (!being.valid || IsAlive(&being) || !being.info) continue;
        char path[48];
        std::snprintf(path, sizeof path, "being/being_%d.png", being.info->id);
        eng::Sprite* picture = eng::Sprite::create(path);
        picture->setScale(kFallenScale * metrics->scale);
        // The number of pictures already in the row serves as the index, not the army slot, so
        // skipped beings leave no gap. It must be read before addChild: the first picture gets 0.
        float k = static_cast<float>(row->getChildrenCount());
        picture->setPosition(metrics->At(kFirstFallenFraction + k * kFallenSpacingFraction, heightFraction));
        row->addChild(picture);
    }
    return row;
}

void haResultsScreen::onEnter() {
    eng::Layer::onEnter();
    // No flourish for a player who wants the battle's end at once.
    title->stopAllActions();
    // Back at rest before anything else, so a growth cut short earlier, or instant speed, still
    // leaves the title at full size.
    title->setScale(titleScaleX, titleScaleY);
    if (haPlayerProfile::Instance()->animationSpeed == haPlayerProfile::AnimationSpeed::Instant) return;
    title->setScale(kFlourishStartScale * titleScaleX, kFlourishStartScale * titleScaleY);
    title->runAction(eng::Sequence::create({eng::DelayTime::create(kFlourishDelaySeconds),
                                            eng::ScaleTo::create(kFlourishSeconds, titleScaleX, titleScaleY)}));
}

void haResultsScreen::keyBackClicked() { nextCallback(); }

void haResultsScreen::nextCallback() {
    // Leaving the room comes first, before the switch to another screen.
    if (rematchItem) haOnlineSession::Instance()->Leave();
    haSettingsManager* settings = haSettingsManager::Instance();
    // A mission number of -1 stands for a battle outside the campaign.
    if (settings->mission == -1) {
        haScreenManager::Instance()->SetScene(haScreenManager::Scenes::MainMenuScene);
        return;
    }
    // The mission is cleared only after the test above has used it; otherwise a campaign battle
    // would lead to the main menu.
    settings->SetMission(-1);
    haScreenManager::Instance()->SetScene(haScreenManager::Scenes::CampaignScene);
}

void haResultsScreen::tryAgainCallback() {
    haSettingsManager* settings = haSettingsManager::Instance();
    // Afresh: the campaign's level may have changed the computer since the mission began.
    settings->SetMission(settings->mission);
    haScreenManager* screens = haScreenManager::Instance();
    // SetScene reuses a scene that still holds its layer, so the finished battle's screen has to
    // be emptied out first. The order matters: settings, then emptying, then the switch that
    // builds the new battle.
    screens->RenewScene(haScreenManager::Scenes::GameScene);
    screens->SetScene(haScreenManager::Scenes::GameScene);
}
