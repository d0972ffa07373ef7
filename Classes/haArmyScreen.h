#pragma once
#include "BeingListener.h"
#include "BeingSelectedListener.h"
#include "haBeing.h"
#include "scene/Layer.h"

class haBeingMenu;
class haBeingSelectedMenu;
class haCrownMenu;
class haInfoMenu;

namespace eng {
class Label;
class MenuItem;
class Sprite;
}  // namespace eng

// The choice of one side's army for a quick game: the picker of the side's beings high up,
// the army strip near the bottom with a crown above each being, and the information panel of
// the being touched last. A being dragged down out of the picker joins the army; one dragged
// out of the strip goes back. Every change goes into the match settings at once.
// The humans and afoul screens differ only in their side.
class haArmyScreen : public eng::Layer, public BeingListener, public BeingSelectedListener {
public:
    static constexpr int kMaxArmy = 7;
    // A being let go this far from its row (a fifth of the height) changes rows.
    static constexpr float kDropFraction = 0.2f;

    void onEnter() override;
    // The add and remove rules, at most one of them per frame.
    void update(float dt) override;
    void keyBackClicked() override;

    void OnBeingChanged(eng::Sprite* being) override;
    void OnBeingSelectedChanged(eng::Sprite* being) override;
    // Opens the panel of the being, moves it to another being, or closes it (null, or the
    // being that shows it now).
    void UpdateInfo(eng::Sprite* being);

    void kingCallback(eng::MenuItem* crown);
    // An empty army is filled at random before the next screen is built.
    void nextCallback();
    void backCallback();

    haBeing::Side GetSide() const { return side; }

    haBeingMenu* picker = nullptr;
    haBeingSelectedMenu* strip = nullptr;
    haCrownMenu* crowns = nullptr;
    eng::Sprite* infoBeing = nullptr;
    haInfoMenu* infoPanel = nullptr;
    eng::Sprite* infoHighlight = nullptr;
    eng::Sprite* backdrop = nullptr;
    eng::Sprite* highlightedBackdrop = nullptr;
    // "Drag a being down to add it", over the empty strip until the player has once dragged a
    // being into an army (on either side; the profile remembers it).
    eng::Label* hint = nullptr;
    // Why the last being let go did not join, while it is shown.
    eng::Label* refusalNotice = nullptr;
    static constexpr int kHintString = 1533;
    static constexpr int kArmyFullString = 1532;

protected:
    bool InitForSide(haBeing::Side forSide);

private:
    bool TryAddReleasedBeing();
    bool TryRemoveReleasedBeing();
    // A being let go into a full army flies back, and the player is told why.
    bool RefuseReleasedBeing();
    void RefreshHint();
    eng::MenuItem* MakeCrown(const haBeing::Info& record);
    void ShowBackdrops(bool shown);

    // The side's half of the match settings.
    bool ArmyContains(int id) const;
    void AddToArmy(int id);
    void RemoveFromArmy(int id);
    int King() const;
    void SetKing(int id);
    int FirstStripBeing() const;

    haBeing::Side side = haBeing::Side::Humans;
};
