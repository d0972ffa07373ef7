#include "haBeingSelectedMenu.h"

#include "BeingSelectedListener.h"
#include "scene/Sprite.h"
#include "scene/Touch.h"

namespace {

constexpr float kCentreSeconds = 0.2f;

}  // namespace

haBeingSelectedMenu* haBeingSelectedMenu::create() { return eng::create<haBeingSelectedMenu>(); }

void haBeingSelectedMenu::ReorderItems(float duration) {
    ArrangeByNumber(*this, duration);
    CentreRow(*this, duration);
}

bool haBeingSelectedMenu::ccTouchBegan(eng::Touch* touch) {
    // A second finger must not take over a being the first one holds.
    if (touchedItem) return false;
    stopAllActions();
    touchId = touch->getId();
    touchedItem = itemForTouch(touch);
    if (!touchedItem) return true;
    PickUp(touchedItem);
    if (listener) listener->OnBeingSelectedChanged(touchedItem);
    return true;
}

void haBeingSelectedMenu::ccTouchMoved(eng::Touch* touch) {
    if (!touchedItem || touch->getId() != touchId) return;
    eng::Vec2 move = touch->getLocation() - touch->getPreviousLocation();
    touchedItem->setPosition(touchedItem->getPosition() + move);
}

void haBeingSelectedMenu::ccTouchEnded(eng::Touch* touch) {
    if (touch->getId() != touchId) return;
    if (touchedItem) {
        ReleaseTouchedItem();
        return;
    }
    touchId = -1;
    // The touch stopped the strip, perhaps on its way to the centre.
    CentreRow(*this, kCentreSeconds);
}

void haBeingSelectedMenu::ccTouchCancelled(eng::Touch* touch) { ccTouchEnded(touch); }
