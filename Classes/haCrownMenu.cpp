/*
 * Keeps a row of crowns in step with the king held in the match settings. The menu enters itself
 * in its side's listener slot, and OnKingChanged then lights the crown whose being has the given
 * id. Each crown only points to its being's record, so the records must outlive the crowns.
 */
#include "haCrownMenu.h"

#include "haAligmentManager.h"
#include "haBeingRow.h"
#include "haSettingsManager.h"
#include "scene/MenuItem.h"

haCrownMenu* haCrownMenu::create(haBeing::Side side) { return eng::create<haCrownMenu>(side); }

bool haCrownMenu::init(haBeing::Side forSide) {
    if (!eng::Menu::init()) return false;
    side = forSide;
    // The side must be set first, because ListenerSlot picks the slot by it: an afoul menu would
    // otherwise register under the default, Humans.
    ListenerSlot() = this;
    return true;
}

haCrownMenu::~haCrownMenu() {
    // A rebuilt screen may already have put its own crown row in this slot.
    if (haSettingsManager::Exists() && ListenerSlot() == this) ListenerSlot() = nullptr;
}

// Returns a reference to the pointer itself, so callers can both compare and replace the listener.
haKingListener*& haCrownMenu::ListenerSlot() const {
    haSettingsManager* settings = haSettingsManager::Instance();
    return side == haBeing::Side::Humans ? settings->humansKingListener : settings->afoulKingListener;
}

int haCrownMenu::CurrentKing() const {
    const haSettingsManager* settings = haSettingsManager::Instance();
    return side == haBeing::Side::Humans ? settings->humansKing : settings->afoulKing;
}

eng::MenuItem* haCrownMenu::CreateCrown(const haBeing::Info& record, std::function<void(eng::MenuItem*)> action) {
    eng::MenuItem* crown = eng::MenuItem::create("interface/crownOver.png", "interface/crown.png", std::move(action));
    crown->setScale(haAligmentManager::Instance()->scale);
    // The crowns stand a cell apart: each is hit over its whole cell, and as high as a finger.
    crown->setSmallestTarget({haBeingRow::Cell(), haAligmentManager::kSmallestTarget});
    crown->setUserData(const_cast<haBeing::Info*>(&record));
    return crown;
}

void haCrownMenu::OnKingChanged(int beingId) {
    for (eng::Node* child : getChildren()) {
        auto* crown = dynamic_cast<eng::MenuItem*>(child);
        if (crown) crown->setSelected(haBeingRow::RecordOf(crown)->id == beingId);
    }
}

// Every child must carry a record, as it is read before the child's type is tested.
eng::MenuItem* haCrownMenu::GetCrownItem(int beingId) const {
    for (eng::Node* child : getChildren())
        if (haBeingRow::RecordOf(child)->id == beingId) return dynamic_cast<eng::MenuItem*>(child);
    return nullptr;
}

void haCrownMenu::ReorderItems(float duration) {
    haBeingRow::ArrangeByNumber(*this, duration);
    haBeingRow::CentreRow(*this, duration);
}

void haCrownMenu::ccTouchEnded(eng::Touch* touch) {
    // Done before the base class handles the touch, so a king chosen by the tap's action is not
    // overwritten by the old one.
    OnKingChanged(CurrentKing());
    eng::Menu::ccTouchEnded(touch);
}

void haCrownMenu::ccTouchCancelled(eng::Touch* touch) {
    OnKingChanged(CurrentKing());
    eng::Menu::ccTouchCancelled(touch);
}
