#pragma once
#include <functional>

#include "haBeing.h"
#include "haKingListener.h"
#include "scene/Menu.h"

namespace eng {
class MenuItem;
}

// One crown above each being of an army strip; the king's crown is lit. Listens to its side's
// king in the match settings for its whole life.
class haCrownMenu : public eng::Menu, public haKingListener {
public:
    static haCrownMenu* create(haBeing::Side side);
    bool init(haBeing::Side side);
    // Stops being the side's king listener.
    ~haCrownMenu() override;

    // A crown for the being, the record as its user data, at the layout scale; it shows
    // "interface/crown.png" while selected (its being is king) and "interface/crownOver.png" else.
    static eng::MenuItem* CreateCrown(const haBeing::Info& record, std::function<void(eng::MenuItem*)> action);

    void OnKingChanged(int beingId) override;
    // The crown of that being, or null.
    eng::MenuItem* GetCrownItem(int beingId) const;
    // Orders the crowns like the strip's beings and centres the row.
    void ReorderItems(float duration);

    // A crown pressed but not tapped must not stay lit: the king's crown is shown again first.
    void ccTouchEnded(eng::Touch* touch) override;
    void ccTouchCancelled(eng::Touch* touch) override;

    haBeing::Side side = haBeing::Side::Humans;

private:
    haKingListener*& ListenerSlot() const;
    int CurrentKing() const;
};
