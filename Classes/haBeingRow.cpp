/*
 * Lays out a row of being sprites and tracks the one a finger holds. Each sprite carries its
 * record as user data, which RecordOf reads back for sorting by number. Picking up and putting
 * down only scale and raise a sprite, while ArrangeByNumber moves the sprites to their places, so
 * a released being can shrink and fly back at once.
 */
#include "haBeingRow.h"

#include <string>

#include "haAligmentManager.h"
#include "haButtons.h"
#include "scene/Actions.h"
#include "scene/Sprite.h"
#include "scene/Touch.h"

namespace {

constexpr float kPickUpSeconds = 0.1f;
constexpr float kPickUpScale = 1.3f;
constexpr float kFlyBackSeconds = 0.2f;
constexpr int kPickedUpZ = 3;
constexpr int kLetGoZ = 1;

}  // namespace

float haBeingRow::Cell() { return haAligmentManager::Instance()->Cell(); }

// The sprite holds a plain pointer to the record, so the record must outlive it.
eng::Sprite* haBeingRow::MakeBeingSprite(const haBeing::Info& record) {
    eng::Sprite* sprite = eng::Sprite::create("being/being_" + std::to_string(record.id) + ".png");
    sprite->setScale(haAligmentManager::Instance()->scale);
    // Records are read-only; the user data only carries it back to us.
    sprite->setUserData(const_cast<haBeing::Info*>(&record));
    return sprite;
}

// The cast is unchecked: a node passed here must carry a haBeing::Info or nothing as its user
// data.
const haBeing::Info* haBeingRow::RecordOf(const eng::Node* sprite) {
    return sprite ? static_cast<const haBeing::Info*>(sprite->getUserData()) : nullptr;
}

void haBeingRow::PickUp(eng::Node* sprite) {
    sprite->stopAllActions();
    eng::Action* grow = eng::ScaleTo::create(kPickUpSeconds, kPickUpScale * haAligmentManager::Instance()->scale);
    grow->setTag(kPickUpTag);
    sprite->runAction(grow);
    sprite->setZOrder(kPickedUpZ);
}

// Stops only the growing, by its tag. Stopping all actions would also end the flight back that
// ReleaseTouchedItem has just started.
void haBeingRow::PutDown(eng::Node* sprite) {
    sprite->stopActionByTag(kPickUpTag);
    sprite->runAction(eng::ScaleTo::create(kPickUpSeconds, haAligmentManager::Instance()->scale));
    sprite->setZOrder(kLetGoZ);
}

// An insertion sort that keeps child order among equal numbers; a child without a record counts as
// 0.
std::vector<eng::Node*> haBeingRow::OrderByNumber(const eng::Node& row) {
    std::vector<eng::Node*> ordered;
    for (eng::Node* child : row.getChildren()) {
        const haBeing::Info* record = RecordOf(child);
        int number = record ? record->number : 0;
        auto place = ordered.begin();
        while (place != ordered.end() && (RecordOf(*place) ? RecordOf(*place)->number : 0) <= number) ++place;
        ordered.insert(place, child);
    }
    return ordered;
}

// Running actions are stopped first so that an earlier move does not pull against the new one.
// This ends scaling too, so a scale change must be started afterwards.
void haBeingRow::ArrangeByNumber(eng::Node& row, float duration) {
    for (eng::Node* child : row.getChildren()) child->stopAllActions();
    std::vector<eng::Node*> ordered = OrderByNumber(row);
    for (std::size_t k = 0; k < ordered.size(); ++k)
        ordered[k]->runAction(eng::MoveTo::create(duration, eng::Vec2(static_cast<float>(k) * Cell(), 0)));
}

// With width 1000, cells of 100 and five beings, x is 500 - 200 = 300, which puts the third being
// at 500.
void haBeingRow::CentreRow(eng::Node& row, float duration) {
    float count = static_cast<float>(row.getChildrenCount());
    float x = 0.5f * haAligmentManager::Instance()->size.width - (count - 1) * Cell() / 2;
    row.runAction(eng::MoveTo::create(duration, eng::Vec2(x, row.getPositionY())));
}

void haBeingRow::onEnter() {
    eng::Layer::onEnter();
    registerTouchHandler(haButtons::kDragTouchPriority, false);
}

void haBeingRow::onExit() {
    unregisterTouchHandler();
    eng::Layer::onExit();
}

// The touch is tested in each child's own space, so its scale and place are accounted for. Where
// sprites overlap, the first in child order wins.
eng::Sprite* haBeingRow::itemForTouch(const eng::Touch* touch) const {
    for (eng::Node* child : getChildren()) {
        eng::Vec2 point = child->convertTouchToNodeSpace(touch);
        const eng::Size& size = child->getContentSize();
        if (eng::Rect(0, 0, size.width, size.height).containsPoint(point)) return dynamic_cast<eng::Sprite*>(child);
    }
    return nullptr;
}

void haBeingRow::ResetTouchItem() {
    touchedItem = nullptr;
    releasedItem = nullptr;
    touchId = -1;
}

void haBeingRow::ReorderItems(float duration) { ArrangeByNumber(*this, duration); }

// Needs a touched being. ReorderItems must run before PutDown, since it stops all actions and
// would cut off the shrinking. The sprite stays known as releasedItem after touchedItem is
// cleared.
void haBeingRow::ReleaseTouchedItem() {
    ReorderItems(kFlyBackSeconds);
    PutDown(touchedItem);
    releasedItem = touchedItem;
    touchedItem = nullptr;
    touchId = -1;
}
