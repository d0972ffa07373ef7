#pragma once
#include "scene/Layer.h"

class haBeing;

namespace eng {
class Touch;
}  // namespace eng

// The panel that tells about one being: portrait, name and numbers; its two abilities; its
// description; and, in a battle, the lasting effects it carries. The pages lie side by side on
// a strip the player drags sideways; a flick glides on and springs back at the ends.
//
// Who opens the panel positions it, adds it and removes it; the panel only raises
// closeRequested when, in a battle, a touch begins above or below its band.
//
//     // outside a battle (army screens): the record's numbers, three pages
//     haInfoMenu* panel = haInfoMenu::CreateForKind(beingInfo->id);
//     // on the board of the running battle: the live being's numbers and its effects
//     haInfoMenu* panel = haInfoMenu::create(being->info->id, being->runtimeId);
class haInfoMenu : public eng::Layer {
public:
    static constexpr int kNoBeing = -1;
    static constexpr int kStripTag = 1;
    static constexpr int kStripDepth = 1;
    static constexpr int kTouchPriority = -150;
    // The band that drags the strip, as fractions of the height from the top of the screen.
    static constexpr float kBandTop = 0.33f;
    static constexpr float kBandBottom = 0.63f;
    static constexpr float kUpdateInterval = 0.016f;
    static constexpr float kSpringSeconds = 0.2f;
    static constexpr float kGlideFriction = 0.9f;
    // Beyond either end a glide loses almost all of its speed at once.
    static constexpr float kOverrunFriction = 0.1f;

    // Null (with a log line) when the content has no being kind `kindId`. A `runtimeId` that no
    // being of the running battle has falls back to the record, as outside a battle.
    static haInfoMenu* create(int kindId, int runtimeId);
    static haInfoMenu* CreateForKind(int kindId) { return create(kindId, kNoBeing); }
    bool init(int kind, int runtime);

    // The strip and the common page; the other pages wait for the first drag.
    void Build();
    void BuildBeingCommon(int kind, int runtime);
    void BuildBeingAbilities(int kind);
    void BuildBeingDesc(int kind);
    void BuildBeingEffects(int runtime);

    void onEnter() override;
    void onExit() override;
    // Every touch is claimed; none is swallowed, the opener sees them too.
    bool ccTouchBegan(eng::Touch* touch) override;
    void ccTouchMoved(eng::Touch* touch) override;
    void ccTouchEnded(eng::Touch* touch) override;
    void ccTouchCancelled(eng::Touch* touch) override;
    void update(float dt) override;
    // Once the strip is at rest, brings it back inside its range if it is beyond an end.
    void Return();

    // Opened for a being of the running battle (else for a kind of being).
    bool InBattle() const { return runtimeId != kNoBeing; }
    // 3 with the effects page, else 2.
    int LastPage() const;
    // The strip's x at rest lies in [MinStripX(), 0].
    float MinStripX() const;

    eng::Node* commonPage = nullptr;
    eng::Node* descriptionPage = nullptr;
    eng::Node* abilitiesPage = nullptr;
    eng::Node* effectsPage = nullptr;
    eng::Node* strip = nullptr;
    bool closeRequested = false;
    int touchId = -1;
    // Points per second, positive towards the left.
    float velocity = 0;
    // The length of the last frame: how long the finger took for its latest move, since touches
    // arrive once a frame and game time comes only from the frame step.
    float lastFrameSeconds = kUpdateInterval;
    int kindId = -1;
    int runtimeId = kNoBeing;

private:
    // The being of the running battle, or null.
    static const haBeing* LiveBeing(int runtime);
    eng::Node* AddPage(int index);
    void EndDrag(eng::Touch* touch);
};
