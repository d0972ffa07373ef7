#pragma once
#include <initializer_list>

#include "scene/Layer.h"
#include "scene/RefPtr.h"

namespace eng {

class MenuItem;

// Holds MenuItems. It sits at the centre of the design area, so item positions are relative
// to the centre. While running it takes touches at priority -128 and swallows the ones it
// claims: it claims a touch that begins on a visible, enabled item, selects the item under
// the finger as it moves, and activates an item only when the touch ends over it.
// Subclasses that override the touch methods call these for the menu's own handling.
class Menu : public Layer {
public:
    static constexpr int kHandlerPriority = -128;

    static Menu* create();
    static Menu* createWithItems(std::initializer_list<MenuItem*> items);
    ~Menu() override;
    bool init();

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;

    // A disabled menu claims no touches.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

private:
    MenuItem* itemForTouch(const Touch* touch) const;
    void follow(MenuItem* item);
    void stopTracking();

    bool enabled_ = true;
    int trackedTouch_ = -1;
    // Held: the item may leave the menu while the finger is down.
    RefPtr<MenuItem> trackedItem_;
};

}  // namespace eng
