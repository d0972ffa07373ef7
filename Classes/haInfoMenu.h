#pragma once
#include <cstdint>
#include <vector>

#include "haButtons.h"
#include "scene/Geometry.h"
#include "scene/Layer.h"

class haBeing;

namespace eng {
class Label;
class RenderBackend;
class Sprite;
class Touch;
}  // namespace eng

// The panel that tells about one being: portrait, name and numbers; its two abilities; its
// description; and, in a battle, the lasting effects it carries. The pages lie side by side on
// a strip the player drags sideways. Let go, the strip comes to rest on a page in a short eased
// glide: the nearest one, or after a flick the next one in the flick's direction. Dots under
// the pages show which one is in view.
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
    // The band that drags the strip, as fractions of the height from the top of the screen.
    // Both screens put the panel's origin this fraction of the 2:3 screen's height above where
    // its bottom would be; the panel's own layout is that of the 2:3 screen.
    static constexpr float kOriginFraction = 0.03f;
    static constexpr float kBandTop = 0.33f;
    static constexpr float kBandBottom = 0.63f;
    // The common page's values end on this column, a fraction of the width from its centre.
    static constexpr float kValueColumn = 0.42f;
    // The glide onto a page, eased out.
    static constexpr float kSettleSeconds = 0.25f;
    // A release faster than this (points per second) turns the page the way it was flicked.
    static constexpr float kFlickSpeed = 250.0f;
    // The page dots, from the pages' centre as fractions of the screen: low on the right,
    // clear of the texts, of the frame's middle ornament and of its corner; grown from their
    // picture so that a phone shows them.
    static constexpr float kDotsHeight = -0.15f;
    static constexpr float kDotsRight = 0.27f;
    static constexpr float kDotSpacingFraction = 0.055f;
    static constexpr float kDotScale = 1.6f;
    static constexpr std::uint8_t kDimDotOpacity = 90;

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
    // Starts the glide onto the page the released strip should rest on.
    void Settle();
    // The page the strip rests on (or glides to), 0 .. LastPage().
    int RestingPage() const { return restingPage; }
    // The strip's x that shows the page.
    static float PageX(int page);

    // The pages draw only inside this area (design coordinates), the frame the opener shows
    // them in: a page gliding off must not show beside the frame.
    void ClipTo(const eng::Rect& area);

    // Opened for a being of the running battle (else for a kind of being).
    bool InBattle() const { return runtimeId != kNoBeing; }
    // 3 with the effects page, else 2.
    int LastPage() const;
    // The strip's x at rest lies in [MinStripX(), 0].
    float MinStripX() const;

    eng::Node* commonPage = nullptr;
    // On the common page beside the name: the being's element.
    eng::Label* elementLabel = nullptr;
    eng::Node* descriptionPage = nullptr;
    eng::Node* abilitiesPage = nullptr;
    eng::Node* effectsPage = nullptr;
    eng::Node* strip = nullptr;
    bool closeRequested = false;
    int touchId = -1;
    // Of the finger's latest move: points per second, positive towards the left.
    float velocity = 0;
    bool settling = false;
    float settleFrom = 0;
    float settleTo = 0;
    float settleElapsed = 0;
    // One per page, the resting page's lit.
    std::vector<eng::Sprite*> dots;
    // The length of the last frame: how long the finger took for its latest move, since touches
    // arrive once a frame and game time comes only from the frame step.
    float lastFrameSeconds = haButtons::kFrameInterval;
    int kindId = -1;
    int runtimeId = kNoBeing;

protected:
    void drawWithChildren(eng::RenderBackend& renderer, const eng::AffineTransform& nodeToWorld,
                          float opacity) override;

private:
    bool clipped = false;
    eng::Rect clipArea;
    void BuildDots();
    void RefreshDots();
    int restingPage = 0;
    // The being of the running battle, or null.
    static const haBeing* LiveBeing(int runtime);
    eng::Node* AddPage(int index);
    void EndDrag(eng::Touch* touch);
};
