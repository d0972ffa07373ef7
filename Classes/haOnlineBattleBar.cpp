/*
 * Draws the turn clock, a notice and two buttons over an online battle, and also drives the match:
 * update passes the frame time to UpdateBattle while the match is in its Playing phase. It then
 * reads the match afresh and derives what is shown from it, so the buttons and labels hold no
 * state of the battle. The callbacks act on the session and leave the display to the next update.
 */
#include "haOnlineBattleBar.h"

#include <cmath>

#include "haAligmentManager.h"
#include "haButtons.h"
#include "haGameController.h"
#include "haGameModel.h"
#include "haLocalizationManager.h"
#include "haOnlineSession.h"
#include "haOnlineText.h"
#include "haScreenManager.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"

namespace {

constexpr int kAway = 2015;
constexpr int kBack = 2016;
constexpr int kClaimCaption = 2017;
constexpr int kTimeLeft = 2018;
constexpr int kLeaveCaption = 2024;
constexpr float kTextFontSize = 40;
constexpr eng::Color3B kPlain{255, 255, 255};
constexpr eng::Color3B kWarning{255, 90, 60};

}  // namespace

haOnlineBattleBar* haOnlineBattleBar::create() { return eng::create<haOnlineBattleBar>(); }

bool haOnlineBattleBar::init() {
    if (!eng::Layer::init()) return false;
    const haAligmentManager* metrics = haAligmentManager::Instance();
    clockLabel = eng::Label::create("", haButtons::kTextFont, kTextFontSize * metrics->scale);
    clockLabel->setPosition(metrics->At(0.5f, 0.975f));
    addChild(clockLabel, 1);
    noticeLabel = eng::Label::create("", haButtons::kTextFont, kTextFontSize * metrics->scale);
    noticeLabel->setPosition(metrics->At(0.5f, 0.5f));
    addChild(noticeLabel, 1);
    eng::Menu* menu = haButtons::AddMenu(this, 1);
    claimButton = haButtons::MakeBigButton(kClaimCaption, [this] { claimCallback(); });
    claimButton->setPosition(haButtons::MenuPoint(0.5f, 0.42f));
    menu->addChild(claimButton);
    leaveButton = haButtons::MakeBigButton(kLeaveCaption, [this] { leaveCallback(); });
    leaveButton->setPosition(haButtons::MenuPoint(0.5f, 0.42f));
    menu->addChild(leaveButton);
    // The two buttons share one place on the screen, so both start hidden and disabled until
    // update finds a reason to show one.
    for (eng::MenuItem* button : {claimButton, leaveButton}) {
        button->setVisible(false);
        button->setEnabled(false);
    }
    return true;
}

void haOnlineBattleBar::onEnter() {
    eng::Layer::onEnter();
    scheduleUpdate(haButtons::kFrameInterval);
}

void haOnlineBattleBar::update(float dt) {
    haOnlineMatch* match = haOnlineSession::Instance()->Match();
    // Without a match or a game controller there is nothing to drive or show, so the frame is
    // skipped.
    if (!match || !haGameController::Exists()) return;
    const bool wasPlaying = match->GetPhase() == haOnlineMatch::Phase::Playing;
    if (wasPlaying) match->UpdateBattle(*haGameController::Instance(), *haGameModel::Instance(), dt);

    const haLockstep* lockstep = match->Lockstep();
    // The phase is asked again because UpdateBattle may just have ended the battle. A negative
    // value stands for no clock.
    const float left = lockstep && match->GetPhase() == haOnlineMatch::Phase::Playing ? lockstep->SecondsLeft() : -1.0f;
    // Rounded up, so 12.4 shows as 13 and 0 appears when no time is left.
    const int seconds = left >= 0 ? static_cast<int>(std::ceil(left)) : -1;
    // The text is rebuilt when the whole second changes, not on every frame.
    if (seconds != shownSeconds) {
        shownSeconds = seconds;
        clockLabel->setString(seconds < 0 ? std::string()
                                          : std::string(haLocalizationManager::Instance()->GetString(kTimeLeft)) + ": " +
                                                std::to_string(seconds));
    }
    clockLabel->setColor(lockstep && lockstep->IsTimeRunningOut() ? kWarning : kPlain);

    const int ending = haOnlineText::Ending(*match);
    const bool away = match->GetPhase() == haOnlineMatch::Phase::Playing && match->IsOpponentAway();
    // The step from away to not away starts the timer of the "back" notice, which the line below
    // then runs down to zero.
    if (wasAway && !away) backShownFor = kBackNoticeSeconds;
    wasAway = away;
    backShownFor = std::max(0.0f, backShownFor - dt);
    // The first that applies wins: the ending, then the absence, then the return; 0 means no
    // notice.
    ShowNotice(ending ? ending : away ? kAway : backShownFor > 0 ? kBack : 0);

    const bool claimable = match->CanClaimWin();
    claimButton->setVisible(claimable);
    claimButton->setEnabled(claimable);
    // A battle its rules ended goes on to the results; one stopped otherwise is left from here.
    leaveButton->setVisible(ending != 0);
    leaveButton->setEnabled(ending != 0);
}

void haOnlineBattleBar::ShowNotice(int text) {
    // update calls this on every frame, so an unchanged notice returns before the label is set and
    // fitted again.
    if (text == notice) return;
    notice = text;
    noticeLabel->setString(text ? haLocalizationManager::Instance()->GetString(text) : "");
    // Fitted after the text is set, since the width depends on the new text.
    haButtons::ShrinkToFit(noticeLabel, 0.9f * haAligmentManager::Instance()->size.width);
}

void haOnlineBattleBar::claimCallback() {
    // The match is fetched again at the tap, as it may have gone since the button was shown.
    if (haOnlineMatch* match = haOnlineSession::Instance()->Match()) match->ClaimWin();
}

void haOnlineBattleBar::leaveCallback() {
    // The session is left before the scene changes, so the main menu opens with the match already
    // given up.
    haOnlineSession::Instance()->Leave();
    haScreenManager::Instance()->SetScene(haScreenManager::Scenes::MainMenuScene);
}
