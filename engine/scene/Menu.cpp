/*
 * Turns touches into selection and activation of the child items. A claimed touch is tracked by
 * its id from began to ended or cancelled, and follow() moves the selection to the item under the
 * finger. Leaving the scene also ends the tracking.
 */
#include "scene/Menu.h"

#include "scene/Director.h"
#include "scene/MenuItem.h"
#include "scene/Touch.h"

namespace eng {

Menu* Menu::create() { return eng::create<Menu>(); }

Menu* Menu::createWithItems(std::initializer_list<MenuItem*> items) {
    Menu* menu = create();
    for (MenuItem* item : items) menu->addChild(item);
    return menu;
}

Menu::~Menu() = default;

bool Menu::init() {
    Layer::init();
    const Size& size = Director::shared().getWinSize();
    setPosition(size.width / 2, size.height / 2);
    return true;
}

void Menu::onEnter() {
    Layer::onEnter();
    registerTouchHandler(kHandlerPriority, true);
}

void Menu::onExit() {
    stopTracking();
    Layer::onExit();
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    Vec2 point = convertTouchToNodeSpace(touch);
    // Where items overlap, the first match in child order wins.
    for (Node* child : getChildren()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(point)) return item;
    }
    return nullptr;
}

bool Menu::ccTouchBegan(Touch* touch) {
    // One finger at a time: an id other than -1 means a touch is already being tracked.
    if (trackedTouch_ != -1 || !enabled_ || !isRunning()) return false;
    // A hidden ancestor hides the menu too, so the whole chain up to the root is checked.
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    trackedTouch_ = touch->getId();
    trackedItem_ = item;
    item->setSelected(true);
    return true;
}

void Menu::follow(MenuItem* item) {
    if (item == trackedItem_.get()) return;
    // Off every item, item is null: nothing stays selected, but the touch is still tracked and can
    // select again on its way back.
    if (trackedItem_) trackedItem_->setSelected(false);
    trackedItem_ = item;
    if (item) item->setSelected(true);
}

void Menu::ccTouchMoved(Touch* touch) {
    if (touch->getId() != trackedTouch_) return;
    follow(itemForTouch(touch));
}

void Menu::ccTouchEnded(Touch* touch) {
    if (touch->getId() != trackedTouch_) return;
    follow(itemForTouch(touch));
    // Tracking is cleared before activate(), whose code may change the scene or this menu; the
    // local reference keeps the item alive during the call.
    RefPtr<MenuItem> released = trackedItem_;
    stopTracking();
    if (released) released->activate();
}

void Menu::ccTouchCancelled(Touch* touch) {
    if (touch->getId() == trackedTouch_) stopTracking();
}

void Menu::stopTracking() {
    if (trackedItem_) trackedItem_->setSelected(false);
    trackedItem_.reset();
    trackedTouch_ = -1;
}

}  // namespace eng
