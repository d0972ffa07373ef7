#pragma once
#include "haBeingRow.h"
#include "haButtons.h"
#include "scene/Geometry.h"

class BeingListener;

// The picker of an army screen: a row of the side's beings that are not in the army. It
// slides with the finger and glides on after a flick, springing back inside its bounds; a
// being pulled a cell away from the row follows the finger freely until it is let go.
//
// A touch on a being tells the listener only once it means that being: when the finger is
// lifted or has rested there a moment without moving. A touch that slides the row tells
// nothing, so scrolling never opens a panel.
class haBeingMenu : public haBeingRow {
public:
    static constexpr float kMaxXFraction = 0.2f;
    static constexpr float kHoldSeconds = 0.3f;
    // A finger that wanders less than this (design units) has not moved.
    static constexpr float kStillDistance = 12.0f;

    static haBeingMenu* create();
    void onEnter() override;

    // The leftmost x the row may rest at: its last being stays on the screen.
    float MinX() const;
    // Springs back inside the bounds, only once the row has stopped gliding.
    void Return(float duration);
    void update(float dt) override;

    bool ccTouchBegan(eng::Touch* touch) override;
    void ccTouchMoved(eng::Touch* touch) override;
    void ccTouchEnded(eng::Touch* touch) override;
    void ccTouchCancelled(eng::Touch* touch) override;

    // Design units per second, positive to the right.
    float velocity = 0;
    bool dragging = false;
    // Where inside the being the finger took hold.
    eng::Vec2 grabOffset;
    // In view coordinates (origin top left, y down).
    eng::Vec2 lastTouchPoint;
    BeingListener* listener = nullptr;

private:
    // Tells the listener of the touched being, at most once per touch, if the finger stayed.
    void TellIfStill();
    float heldSeconds = 0;
    float travelled = 0;
    bool told = false;

    void PlaceUnderFinger(const eng::Vec2& viewPoint);
    bool OutOfBounds() const;

    // The frame time of the last update: how long the finger took for its last move.
    float lastFrameSeconds = haButtons::kFrameInterval;
};
