#pragma once
#include "haBeingRow.h"
#include "scene/Geometry.h"

class BeingListener;

// The picker of an army screen: a row of the side's beings that are not in the army. It
// slides with the finger and glides on after a flick, springing back inside its bounds; a
// being pulled a cell away from the row follows the finger freely until it is let go.
class haBeingMenu : public haBeingRow {
public:
    static constexpr float kMaxXFraction = 0.2f;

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
    void PlaceUnderFinger(const eng::Vec2& viewPoint);
    bool OutOfBounds() const;

    // The frame time of the last update: how long the finger took for its last move.
    float lastFrameSeconds = 0.016f;
};
