#pragma once
#include "scene/Layer.h"

namespace eng {
class Label;
class MenuItem;
}

// Over an online battle: drives the match each frame (the other side's actions, the turn
// clock, the opponent's presence), shows the time left of the person's turn here (told when it
// runs short), says when the opponent is away and back, offers to claim the win after the
// opponent was away too long, and tells why a battle stopped otherwise than by its rules.
class haOnlineBattleBar : public eng::Layer {
public:
    // How long "is back" stays up.
    static constexpr float kBackNoticeSeconds = 3.0f;

    static haOnlineBattleBar* create();
    bool init();
    void onEnter() override;
    void update(float dt) override;

    void claimCallback();
    void leaveCallback();

    // The notice shown now, a string id (0: none).
    int Notice() const { return notice; }

private:
    void ShowNotice(int text);

    eng::Label* clockLabel = nullptr;
    eng::Label* noticeLabel = nullptr;
    eng::MenuItem* claimButton = nullptr;
    eng::MenuItem* leaveButton = nullptr;
    int notice = 0;
    int shownSeconds = -1;
    bool wasAway = false;
    float backShownFor = 0.0f;
};
