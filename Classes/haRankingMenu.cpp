/*
 * Builds the line-up picture from the army arrays in the settings and turns a drag into an
 * exchange of two array slots. The sprites are made once, in init; later a touch is turned into a
 * grid cell, the being's id is read from the array and its sprite is looked up by that id.
 * ccTouchBegan fills the drag fields, the later handlers ignore touches with another id, and Drop
 * writes the array, starts the slides and clears the fields for the next drag.
 */
#include "haRankingMenu.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "haAligmentManager.h"
#include "haButtons.h"
#include "haBeingRow.h"
#include "haMapMenu.h"
#include "haResourceManager.h"
#include "haSettingsManager.h"
#include "scene/Actions.h"
#include "scene/Sprite.h"
#include "scene/Touch.h"

namespace {

// Fractions of the width and height measured from the centre of the screen, where this layer's
// origin sits. The touch grid further down is measured from the screen's corner instead.
constexpr float kSlotOriginX = -0.414f;
constexpr float kSlotOriginY = -0.408f;
constexpr float kMapY = 0.051f;
// Where the touch grid starts on the screen; the map picture's cells lie on it.
constexpr float kGridOriginX = 0.02f;
constexpr float kGridOriginY = 0.14f;
constexpr float kMoveSeconds = 0.2f;
constexpr int kBeingZ = 1;
constexpr int kBeingTag = 1;

float Width() { return haAligmentManager::Instance()->size.width; }
// The map and its armies keep their 2:3 layout, centred on a taller screen.
float Height() { return haAligmentManager::kShortestHeight; }
// The strip under the centred layout. Only touch points need it taken off, as they count from the
// screen's edge; sprite positions count from the centre.
float Below() { return 0.5f * haAligmentManager::Instance()->ExtraHeight(); }

// Whole cells from the grid's edge, or -1 on and before it.
int CellOf(float distance) {
    // The sign is tested before the cast because truncation goes towards zero: -0.3 cells would
    // otherwise become column 0.
    float cells = distance / haBeingRow::Cell();
    return cells > 0 ? static_cast<int>(cells) : -1;
}

// Returns the settings' own array, so a write through it changes the chosen army. Any row but
// kHumansRow gives the afoul army, so callers check the row first.
int* ArmyOnRow(int row) {
    haSettingsManager* settings = haSettingsManager::Instance();
    return row == haRankingMenu::kHumansRow ? settings->humansBeings : settings->afoulBeings;
}

}  // namespace

haRankingMenu* haRankingMenu::create() { return eng::create<haRankingMenu>(); }

eng::Vec2 haRankingMenu::SlotPosition(int slot, int row) {
    float x = kSlotOriginX * Width() + static_cast<float>(slot) * haBeingRow::Cell();
    // Row 0 stands one cell above the origin line and row 8 nine cells above it.
    float y = kSlotOriginY * Height() + static_cast<float>(row + 1) * haBeingRow::Cell();
    return {std::trunc(x), std::trunc(y)};
}

bool haRankingMenu::init() {
    if (!eng::Layer::init()) return false;
    const haSettingsManager* settings = haSettingsManager::Instance();
    AddArmy(settings->humansBeings, kHumansRow);
    AddArmy(settings->afoulBeings, kAfoulRow);

    const float scale = haAligmentManager::Instance()->scale;
    eng::Sprite* map = haMapMenu::CreateMapPicture(settings->map);
    map->setScale(scale);
    map->setPosition(0, kMapY * Height());
    addChild(map, 0);
    eng::Sprite* grid = eng::Sprite::create("interface/grid.png");
    grid->setScale(scale);
    grid->setPosition(0, kMapY * Height());
    addChild(grid, 0);
    return true;
}

void haRankingMenu::AddArmy(const int* army, int row) {
    for (int slot = 0; slot < haSettingsManager::kArmySlots; ++slot) {
        // -1 marks an empty slot.
        if (army[slot] == -1) continue;
        const haBeing::Info* record = haResourceManager::Instance()->GetBeingInfo(army[slot]);
        if (!record) {
            eng::Log::error("line-up: being %d of slot %d is not in the content; it is not shown", army[slot], slot);
            // The id stays in the army's array without a sprite, which is why the touch code copes
            // with GetBeing returning null.
            continue;
        }
        eng::Sprite* sprite = haBeingRow::MakeBeingSprite(*record);
        sprite->setPosition(SlotPosition(slot, row));
        // The map and grid are added later but at z 0, so the beings still draw above them.
        addChild(sprite, kBeingZ, kBeingTag);
        sprites.push_back(sprite);
    }
}

void haRankingMenu::onEnter() {
    eng::Layer::onEnter();
    registerTouchHandler(haButtons::kDragTouchPriority, false);
}

void haRankingMenu::onExit() {
    unregisterTouchHandler();
    eng::Layer::onExit();
}

eng::Sprite* haRankingMenu::GetBeing(int id) const {
    for (eng::Sprite* sprite : sprites)
        if (haBeingRow::RecordOf(sprite)->id == id) return sprite;
    return nullptr;
}

// Every path returns true, even when nothing is picked up; touchId alone tells the later handlers
// whether a drag is under way.
bool haRankingMenu::ccTouchBegan(eng::Touch* touch) {
    // One being at a time: a second finger must not strand the first being mid-drag.
    if (touchId != -1) return true;
    eng::Vec2 point = touch->getLocation();
    int column = CellOf(point.x - kGridOriginX * Width());
    int row = CellOf(point.y - kGridOriginY * Height() - Below());
    if (column < 0 || column >= haSettingsManager::kArmySlots || (row != kHumansRow && row != kAfoulRow)) return true;
    int id = ArmyOnRow(row)[column];
    eng::Sprite* sprite = id == -1 ? nullptr : GetBeing(id);
    if (!sprite) return true;
    draggedId = id;
    draggedRow = row;
    draggedSlot = column;
    touchId = touch->getId();
    draggedSprite = sprite;
    haBeingRow::PickUp(sprite);
    return true;
}

void haRankingMenu::ccTouchMoved(eng::Touch* touch) {
    if (touch->getId() != touchId) return;
    // Moving by the finger's step keeps the being's offset from the finger, so it does not jump to
    // the touch point.
    eng::Vec2 move = touch->getLocation() - touch->getPreviousLocation();
    draggedSprite->setPosition(draggedSprite->getPosition() + move);
}

void haRankingMenu::ccTouchEnded(eng::Touch* touch) {
    if (touch->getId() != touchId) return;
    Drop(touch);
}

void haRankingMenu::ccTouchCancelled(eng::Touch* touch) { ccTouchEnded(touch); }

void haRankingMenu::Drop(const eng::Touch* touch) {
    float cells = (touch->getLocation().x - kGridOriginX * Width()) / haBeingRow::Cell();
    // A finger beyond either end drops onto the end column: -2.4 cells becomes -2 and then 0.
    int target = std::clamp(static_cast<int>(cells), 0, haSettingsManager::kArmySlots - 1);
    // A being keeps to the row it was taken from, whatever the finger's height.
    int* army = ArmyOnRow(draggedRow);
    // Read before the slot is overwritten. With {4, -1, 7}, dragging slot 0 to slot 2 gives {7,
    // -1, 4}. On an empty target the -1 moves to the old slot, and on the being's own slot the two
    // writes change nothing.
    int other = army[target];
    army[target] = draggedId;
    army[draggedSlot] = other;
    if (other != -1) {
        if (eng::Sprite* displaced = GetBeing(other))
            displaced->runAction(eng::MoveTo::create(kMoveSeconds, SlotPosition(draggedSlot, draggedRow)));
    }
    draggedSprite->runAction(eng::MoveTo::create(kMoveSeconds, SlotPosition(target, draggedRow)));
    haBeingRow::PutDown(draggedSprite);
    draggedId = -1;
    draggedRow = -1;
    draggedSlot = -1;
    touchId = -1;
    draggedSprite = nullptr;
}
