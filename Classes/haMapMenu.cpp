/*
 * Builds a row of map previews on one layer and slides the whole layer so that the chosen preview
 * stands at the centre of the screen. init fills previews and mapIds in step, so the one index,
 * currentIndex, serves both. A touch that starts in the middle band drags the layer directly; when
 * it ends, Move compares its start and last points, steps the index by at most one and animates
 * the layer into place, and SettleScale swaps the sizes of the two previews. onEnter registers the
 * touch handler and sets the resting position, so dragging depends on it.
 */
#include "haMapMenu.h"

#include <string>

#include "core/Log.h"
#include "haAligmentManager.h"
#include "haButtons.h"
#include "haResourceManager.h"
#include "haSettingsManager.h"
#include "scene/Actions.h"
#include "scene/Sprite.h"
#include "scene/Touch.h"

namespace {

// Three pictures serve all maps: a map shows the one its id matches modulo three.
constexpr int kMapPictures = 3;
// A fraction of the screen width. init spaces the previews by it and Move shifts the layer by it,
// so both must keep using the same value.
constexpr float kPreviewSpacing = 0.76f;
constexpr float kPreviewScale = 0.65f;
constexpr float kCurrentPreviewScale = 0.75f;
constexpr float kMenuX = 0.62f;
// With the menu there, the first preview stands at the centre of the screen.
constexpr float kCentringOffset = 0.12f;
constexpr float kSwipeThreshold = 0.2f;
constexpr float kSettleSeconds = 0.2f;
// Only touches starting in this band of the screen swipe, so the title and buttons stay free.
constexpr float kSwipeBandTop = 0.2f;
constexpr float kSwipeBandBottom = 0.8f;

float Width() { return haAligmentManager::Instance()->size.width; }
float Height() { return haAligmentManager::Instance()->size.height; }
float Scale() { return haAligmentManager::Instance()->scale; }

}  // namespace

haMapMenu* haMapMenu::create() { return eng::create<haMapMenu>(); }

std::string haMapMenu::MapPicturePath(int mapId) {
    const int first = haResourceManager::kMapBase;
    // The second remainder handles ids below first, where C++ gives a negative one: first - 1
    // gives -1, then 2, so picture first + 2. An id of first + 4 gives picture first + 1.
    const int picture = first + ((mapId - first) % kMapPictures + kMapPictures) % kMapPictures;
    return "maps/map_" + std::to_string(picture) + ".png";
}

eng::Sprite* haMapMenu::CreateMapPicture(int mapId) {
    eng::Sprite* sprite = eng::Sprite::create(MapPicturePath(mapId));
    const haMap::Info* record = haResourceManager::Instance()->GetMapInfo(mapId);
    if (!record) {
        eng::Log::error("map %d is not in the content; its picture shows no positions", mapId);
        return sprite;
    }
    const float cell = haAligmentManager::Instance()->Cell();
    for (int x = 0; x < haMap::kColumns; ++x) {
        for (int y = 0; y < haMap::kRows; ++y) {
            // Cells are stored column by column: column 2, row 1 is at 2 * kRows + 1.
            int kind = record->cells[x * haMap::kRows + y];
            if (kind == haResourceManager::kPlainPosition) continue;
            eng::Sprite* position = eng::Sprite::create("position/position_" + std::to_string(kind) + ".png");
            position->setPosition((static_cast<float>(x) + 0.5f) * cell, (static_cast<float>(y) + 0.5f) * cell);
            sprite->addChild(position);
        }
    }
    return sprite;
}

bool haMapMenu::init() {
    if (!eng::Layer::init()) return false;
    setPosition(kMenuX * Width(), 0.5f * Height());

    bool flag = haSettingsManager::Instance()->gameMode == haSettingsManager::Mode::CaptureFlag;
    const int first = flag ? haResourceManager::kFlagMapBase : haResourceManager::kMapBase;
    const int count = flag ? haResourceManager::kFlagMaps : haResourceManager::kBattleMaps;
    for (int id = first; id < first + count; ++id) {
        if (!haResourceManager::Instance()->GetMapInfo(id)) {
            eng::Log::error("map %d is not in the content; the map choice leaves it out", id);
            continue;
        }
        eng::Sprite* preview = CreateMapPicture(id);
        preview->setScale(kPreviewScale * Scale());
        // The size before push_back is this preview's index, so a map that was left out makes no
        // gap: if the second id is missing, the third takes the place at 0.76 of the width.
        preview->setPosition(static_cast<float>(previews.size()) * kPreviewSpacing * Width(), 0);
        eng::Sprite* frame = eng::Sprite::create("interface/frame.png");
        frame->setAnchorPoint({0, 0});
        frame->setPosition(0, 0);
        preview->addChild(frame);
        addChild(preview);
        previews.push_back(preview);
        mapIds.push_back(id);
    }
    if (!previews.empty()) previews[0]->setScale(kCurrentPreviewScale * Scale());
    return true;
}

void haMapMenu::onEnter() {
    eng::Layer::onEnter();
    registerTouchHandler(haButtons::kDragTouchPriority, false);
    startTouchPoint = eng::Vec2();
    lastTouchPoint = eng::Vec2();
    // Replaces the x that init set. currentIndex is kept, so entering again shows the same map.
    Move(0, true);
}

void haMapMenu::onExit() {
    unregisterTouchHandler();
    eng::Layer::onExit();
}

int haMapMenu::GetCurrentMap() const {
    if (currentIndex < 0 || currentIndex >= static_cast<int>(mapIds.size())) return -1;
    return mapIds[currentIndex];
}

void haMapMenu::Move(float duration, bool instant) {
    auto target = [this] {
        // Index 0 gives 0.12 + 0.38 = 0.5 of the width. Index 1 gives -0.26, and the second
        // preview, 0.76 further right, again lands at 0.5.
        return (kCentringOffset + kPreviewSpacing * (0.5f - static_cast<float>(currentIndex))) * Width();
    };
    if (instant) {
        setPositionX(target());
        return;
    }
    int previousIndex = currentIndex;
    float swipe = lastTouchPoint.x - startTouchPoint.x;
    // This is -1 for an empty row; with the index at 0 neither step below applies, so SettleScale
    // is not reached.
    int last = static_cast<int>(previews.size()) - 1;
    // A finger moving right brings back the earlier map. On a screen 1000 wide a swipe of 250
    // steps, while one of exactly 200 just slides back.
    if (swipe > kSwipeThreshold * Width() && currentIndex > 0) --currentIndex;
    if (swipe < -kSwipeThreshold * Width() && currentIndex < last) ++currentIndex;
    stopAllActions();
    runAction(eng::MoveTo::create(duration, eng::Vec2(target(), getPositionY())));
    if (currentIndex != previousIndex) SettleScale(previousIndex);
}

void haMapMenu::SettleScale(int previousIndex) {
    eng::Sprite* before = previews[previousIndex];
    eng::Sprite* now = previews[currentIndex];
    // A quick second swipe can arrive while a preview is still scaling; stopping that action first
    // keeps two scalings from competing.
    before->stopAllActions();
    before->runAction(eng::ScaleTo::create(kSettleSeconds, kPreviewScale * Scale()));
    now->stopAllActions();
    now->runAction(eng::ScaleTo::create(kSettleSeconds, kCurrentPreviewScale * Scale()));
}

bool haMapMenu::ccTouchBegan(eng::Touch* touch) {
    const eng::Vec2& point = touch->getLocationInView();
    // A touchId of -1 means that no finger is tracked. A second finger is still accepted by the
    // return value, but the id checks in the other handlers ignore it.
    if (touchId == -1 && point.y > kSwipeBandTop * Height() && point.y < kSwipeBandBottom * Height()) {
        touchId = touch->getId();
        startTouchPoint = point;
        lastTouchPoint = point;
    }
    return true;
}

void haMapMenu::ccTouchMoved(eng::Touch* touch) {
    if (touch->getId() != touchId) return;
    const eng::Vec2& point = touch->getLocationInView();
    setPositionX(getPositionX() + point.x - touch->getPreviousLocationInView().x);
    lastTouchPoint = point;
}

void haMapMenu::ccTouchEnded(eng::Touch* touch) {
    if (touch->getId() != touchId) return;
    Move(kSettleSeconds, false);
    touchId = -1;
}

void haMapMenu::ccTouchCancelled(eng::Touch* touch) { ccTouchEnded(touch); }
