#pragma once
#include "scene/Layer.h"

namespace eng {
class Label;
class MenuItem;
}

// Between the room and the battle: the room's code, big, for the friend to type, the invite
// link where the platform has one and a button that hands the invitation on; then whatever
// the match waits for (the friend, the agreement, a rematch, coming back into a battle), or
// why it cannot go on, in words. The battle starts as soon as both agree.
class haOnlineWaitScreen : public eng::Layer {
public:
    static haOnlineWaitScreen* create();
    bool init();
    void onEnter() override;
    void update(float dt) override;
    void keyBackClicked() override;

    void shareCallback();
    void backCallback();

    // The line shown under the code, a string id.
    int StatusText() const { return status; }

private:
    void Show(int text);

    int status = 0;
    eng::Label* codeIs = nullptr;
    eng::Label* codeLabel = nullptr;
    eng::Label* linkLabel = nullptr;
    eng::Label* statusLabel = nullptr;
    eng::MenuItem* shareButton = nullptr;
};
