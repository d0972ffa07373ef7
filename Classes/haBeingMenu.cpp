/*
 * Turns touches into sliding a row of beings, pulling one out of it, or choosing one. ccTouchBegan
 * picks up the being under the finger, ccTouchMoved slides the row and measures its speed until
 * the pull becomes a drag, and ccTouchEnded lets go. Between touches update carries the glide on
 * with that speed and calls Return once it has died down. Touch points have y running down and
 * nodes have it running up, so each vertical value is flipped on its way in.
 */
#include "haBeingMenu.h"

#include <cmath>

#include "BeingListener.h"
#include "haAligmentManager.h"
#include "haButtons.h"
#include "scene/Actions.h"
#include "scene/Sprite.h"
#include "scene/Touch.h"

namespace {

constexpr float kReturnSeconds = 0.2f;
constexpr float kFriction = 0.9f;
// Past its bounds the row brakes hard before it springs back.
constexpr float kOutOfBoundsFriction = 0.1f;

float Width() { return haAligmentManager::Instance()->size.width; }
float Height() { return haAligmentManager::Instance()->size.height; }

}  // namespace

haBeingMenu* haBeingMenu::create() { return eng::create<haBeingMenu>(); }

void haBeingMenu::onEnter() {
    haBeingRow::onEnter();
    scheduleUpdate(haButtons::kFrameInterval);
}

// Puts the last being at 0.8 of the width: with width 1000, cells of 100 and 11 beings this is
// -200, and the last one stands at -200 + 1000 = 800.
float haBeingMenu::MinX() const {
    float count = static_cast<float>(getChildrenCount());
    return Width() - (count - 1) * Cell() - kMaxXFraction * Width();
}

bool haBeingMenu::OutOfBounds() const {
    return getPositionX() < MinX() || getPositionX() > kMaxXFraction * Width();
}

void haBeingMenu::Return(float duration) {
    if (velocity != 0) return;
    float x = getPositionX();
    float bound = x < MinX() ? MinX() : x > kMaxXFraction * Width() ? kMaxXFraction * Width() : x;
    if (bound == x) return;
    stopAllActions();
    runAction(eng::MoveTo::create(duration, eng::Vec2(bound, getPositionY())));
}

void haBeingMenu::update(float dt) {
    lastFrameSeconds = dt;
    if (getChildrenCount() == 0) return;
    if ((touchId == -1 || dragging) && velocity != 0) {
        // A glide of less than one unit a frame counts as stopped; only then can Return act, as it
        // refuses while velocity is set. Friction applies per frame: at 0.02 seconds, 600 drops to
        // 540 and moves the row 10.8, or out of bounds to 60 and 1.2.
        if (std::fabs(velocity * dt) < 1) {
            velocity = 0;
            Return(kReturnSeconds);
        } else {
            velocity *= OutOfBounds() ? kOutOfBoundsFriction : kFriction;
            setPositionX(getPositionX() + velocity * dt);
        }
    }
    // The being is placed relative to the row, which may still be gliding, so it is put back under
    // the finger every frame even when the finger rests.
    if (dragging) PlaceUnderFinger(lastTouchPoint);
    if (touchedItem && !dragging) {
        heldSeconds += dt;
        if (heldSeconds >= kHoldSeconds) TellIfStill();
    }
}

void haBeingMenu::TellIfStill() {
    if (told || dragging || !touchedItem || travelled >= kStillDistance) return;
    told = true;
    if (listener) listener->OnBeingChanged(touchedItem);
}

// Undoes what ccTouchBegan did to get grabOffset, so the being does not jump to the finger: finger
// at x 500, row at 100 and offset 20 give 380. Needs a touched being.
void haBeingMenu::PlaceUnderFinger(const eng::Vec2& viewPoint) {
    touchedItem->setPosition(viewPoint.x - getPositionX() - grabOffset.x,
                             (Height() - viewPoint.y) - getPositionY() - grabOffset.y);
}

bool haBeingMenu::ccTouchBegan(eng::Touch* touch) {
    // A second finger must not take over a being the first one holds.
    if (touchedItem) return false;
    stopAllActions();
    velocity = 0;
    touchId = touch->getId();
    touchedItem = itemForTouch(touch);
    // Between beings a touch only stops the glide.
    if (!touchedItem) return true;
    PickUp(touchedItem);
    heldSeconds = 0;
    travelled = 0;
    told = false;
    const eng::Vec2& point = touch->getLocationInView();
    grabOffset = eng::Vec2(point.x - getPositionX() - touchedItem->getPositionX(),
                           (Height() - point.y) - getPositionY() - touchedItem->getPositionY());
    lastTouchPoint = point;
    return true;
}

void haBeingMenu::ccTouchMoved(eng::Touch* touch) {
    if (!touchedItem || touch->getId() != touchId) return;
    const eng::Vec2& point = touch->getLocationInView();
    float dx = point.x - touch->getPreviousLocationInView().x;
    float dy = point.y - touch->getPreviousLocationInView().y;
    // Adds up the way travelled, not the distance from the start: 7 units right and 7 back make
    // 14, which is no longer still.
    travelled += std::fabs(dx) + std::fabs(dy);
    // Until the being is a cell away from the row, the row slides with the finger.
    if (!dragging && std::fabs(touchedItem->getPositionY() - dy) < Cell()) {
        velocity = dx / lastFrameSeconds;
        setPositionX(getPositionX() + dx);
        touchedItem->setPositionY(touchedItem->getPositionY() - dy);
    }
    if (dragging || std::fabs(touchedItem->getPositionY() - dy) >= Cell()) {
        dragging = true;
        PlaceUnderFinger(point);
    }
    lastTouchPoint = point;
}

// TellIfStill comes first because it needs touchedItem, which ReleaseTouchedItem clears, and
// dragging, which keeps a pulled-out being from being told. Return does nothing while the row
// still glides; update calls it later.
void haBeingMenu::ccTouchEnded(eng::Touch* touch) {
    if (touch->getId() != touchId) return;
    // A tap tells at once.
    TellIfStill();
    if (touchedItem) ReleaseTouchedItem();
    dragging = false;
    touchId = -1;
    // Also after a touch between beings, which may have stopped the row outside its bounds.
    Return(kReturnSeconds);
}

// Handled as a lifted finger, so the held being is let go and the next touch can start.
void haBeingMenu::ccTouchCancelled(eng::Touch* touch) { ccTouchEnded(touch); }
