#pragma once
#include <vector>

#include "scene/Layer.h"

namespace eng {
class Sprite;
}

// The chosen map with both armies on their home rows. A being dragged along its row swaps
// places with the being of the column it is dropped on; every drop writes the army's slots.
// Sits with its origin at the centre of the screen.
class haRankingMenu : public eng::Layer {
public:
    static constexpr int kHumansRow = 0;
    static constexpr int kAfoulRow = 8;

    static haRankingMenu* create();
    bool init();
    void onEnter() override;
    void onExit() override;

    // The first sprite of a being with that id, or null.
    eng::Sprite* GetBeing(int id) const;
    // Where the being of slot `slot` of the army on `row` stands, from the centre of the screen.
    static eng::Vec2 SlotPosition(int slot, int row);

    bool ccTouchBegan(eng::Touch* touch) override;
    void ccTouchMoved(eng::Touch* touch) override;
    void ccTouchEnded(eng::Touch* touch) override;
    void ccTouchCancelled(eng::Touch* touch) override;

    int draggedId = -1;
    int draggedRow = -1;
    int draggedSlot = -1;
    int touchId = -1;
    eng::Sprite* draggedSprite = nullptr;
    // Every being sprite, in the order made: humans slots, then afoul slots.
    std::vector<eng::Sprite*> sprites;

private:
    void AddArmy(const int* army, int row);
    void Drop(const eng::Touch* touch);
};
