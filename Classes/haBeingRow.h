#pragma once
#include <vector>

#include "haBeing.h"
#include "scene/Layer.h"

namespace eng {
class Sprite;
}

// What the rows of beings on the setup screens share: a being is a sprite of its picture
// carrying its content record, rows are ordered by the record's number at one cell apart, and
// a being picked up by the finger grows until it is let go.
class haBeingRow : public eng::Layer {
public:
    static constexpr int kPickUpTag = 2;

    // The layout's common cell, one apart in every row.
    static float Cell();

    // "being/being_<id>.png" at the layout scale, the record as its user data.
    static eng::Sprite* MakeBeingSprite(const haBeing::Info& record);
    static const haBeing::Info* RecordOf(const eng::Node* sprite);
    // Grows to 1.3 times in 0.1 s and comes to the front (z 3).
    static void PickUp(eng::Node* sprite);
    // Back to the layout scale in 0.1 s, at z 1.
    static void PutDown(eng::Node* sprite);
    // The row's children by number; equal numbers keep their child order.
    static std::vector<eng::Node*> OrderByNumber(const eng::Node& row);
    // Stops every child and moves the k-th by number to (k cells, 0).
    static void ArrangeByNumber(eng::Node& row, float duration);
    // Moves the row so that its children stand centred on the screen, keeping its y.
    static void CentreRow(eng::Node& row, float duration);

    void onEnter() override;
    void onExit() override;

    // The first child, in child order, whose picture holds the touch; null between beings.
    eng::Sprite* itemForTouch(const eng::Touch* touch) const;
    void ResetTouchItem();
    virtual void ReorderItems(float duration);

    int touchId = -1;
    eng::Sprite* touchedItem = nullptr;
    // Let go last and still in the row; the screen's update reads it.
    eng::Sprite* releasedItem = nullptr;

protected:
    // Let go of the touched being: it flies back to its place in the row.
    void ReleaseTouchedItem();
};
