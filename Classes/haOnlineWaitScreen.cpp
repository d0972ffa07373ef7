/*
 * Shows the room's code and what the match is waiting for, and keeps the match moving meanwhile.
 * Each update first lets the match advance, then sets the labels and the share button from its new
 * state, and goes to the battle once the phase is Ready. Show remembers the last string id, which
 * also lets the notice of a shared invitation outlast the next frames.
 */
#include "haOnlineWaitScreen.h"

#include "haAligmentManager.h"
#include "haButtons.h"
#include "haLocalizationManager.h"
#include "haOnlineSession.h"
#include "haOnlineText.h"
#include "haScreenManager.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"

namespace {

using Scenes = haScreenManager::Scenes;
using Phase = haOnlineMatch::Phase;

constexpr int kTitle = 2000;
constexpr int kCodeIs = 2004;
constexpr int kShareCaption = 2006;
constexpr int kShared = 2007;
constexpr float kCodeFontSize = 140;
constexpr float kTextFontSize = 40;

}  // namespace

haOnlineWaitScreen* haOnlineWaitScreen::create() { return eng::create<haOnlineWaitScreen>(); }

bool haOnlineWaitScreen::init() {
    if (!eng::Layer::init()) return false;
    haButtons::AddBackground(this);
    haButtons::AddTitle(this, kTitle);
    const haAligmentManager* metrics = haAligmentManager::Instance();
    codeIs = haButtons::MakeLabel(kCodeIs, haButtons::kLabelFont, metrics->labelFontSize);
    codeIs->setPosition(metrics->At(0.5f, 0.74f));
    addChild(codeIs, 2);
    codeLabel = eng::Label::create("", haButtons::kLabelFont, kCodeFontSize * metrics->scale);
    codeLabel->setPosition(metrics->At(0.5f, 0.63f));
    addChild(codeLabel, 2);
    linkLabel = eng::Label::create("", haButtons::kTextFont, kTextFontSize * metrics->scale);
    linkLabel->setPosition(metrics->At(0.5f, 0.54f));
    addChild(linkLabel, 2);
    statusLabel = eng::Label::create("", haButtons::kTextFont, kTextFontSize * metrics->scale);
    statusLabel->setPosition(metrics->At(0.5f, 0.3f));
    addChild(statusLabel, 2);

    eng::Menu* menu = haButtons::AddMenu(this);
    shareButton = haButtons::MakeBigButton(kShareCaption, [this] { shareCallback(); });
    shareButton->setPosition(haButtons::MenuPoint(0.5f, 0.43f));
    menu->addChild(shareButton);
    haButtons::AddBackButton(menu, [this] { backCallback(); });
    setBackKeyEnabled(true);
    // Fills the empty labels before the first scheduled update. It uses all four labels and the
    // share button, so it must follow their creation.
    update(0);
    return true;
}

void haOnlineWaitScreen::onEnter() {
    eng::Layer::onEnter();
    scheduleUpdate(haButtons::kFrameInterval);
}

void haOnlineWaitScreen::update(float) {
    haOnlineSession* session = haOnlineSession::Instance();
    haOnlineMatch* match = session->Match();
    // Comes first so that everything below reads the phase and code as they are after this step.
    if (match) match->Update();
    const std::string code = match ? match->RoomCode() : std::string();
    // The code is the maker's to give; the joiner typed it.
    const bool showCode = match && match->GetPhase() == Phase::WaitingForFriend && !code.empty();
    codeLabel->setString(showCode ? code : "");
    codeIs->setVisible(showCode);
    const std::string link = showCode && session->Link() ? session->Link()->InviteLink() : std::string();
    linkLabel->setString(link);
    // Fitted again after each setString, since a link's length is not known beforehand.
    haButtons::ShrinkToFit(linkLabel, 0.9f * haAligmentManager::Instance()->size.width);
    shareButton->setVisible(showCode);
    shareButton->setEnabled(showCode);
    // After sharing, the notice stays while the code is shown. When the friend arrives the phase
    // changes, showCode turns false and the waiting line returns.
    if (status != kShared || !showCode) Show(haOnlineText::Waiting(match));
    if (match && match->GetPhase() == Phase::Ready) session->StartBattle();
}

void haOnlineWaitScreen::Show(int text) {
    // Called every frame, so an unchanged id skips the lookup and the fitting. The initial 0 is no
    // text's id, which lets the first one through.
    if (text == status) return;
    status = text;
    statusLabel->setString(haLocalizationManager::Instance()->GetString(text));
    haButtons::ShrinkToFit(statusLabel, 0.9f * haAligmentManager::Instance()->size.width);
}

void haOnlineWaitScreen::keyBackClicked() {
    haButtons::Click();
    backCallback();
}

void haOnlineWaitScreen::shareCallback() {
    haOnlineSession* session = haOnlineSession::Instance();
    if (!session->Match() || !session->Link()) return;
    const std::string link = session->Link()->InviteLink();
    // Without an invite link the bare code is shared. The notice appears only when ShareInvite
    // reports success.
    if (session->Link()->ShareInvite(link.empty() ? session->Match()->RoomCode() : link)) Show(kShared);
}

void haOnlineWaitScreen::backCallback() {
    // Unlike the pause screen, which suspends a battle to be continued, this ends the match and
    // closes its room.
    haOnlineSession::Instance()->Leave();
    haScreenManager::Instance()->SetScene(Scenes::OnlineScene);
}
