#include "haScrollList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/Clock.h"
#include "haAligmentManager.h"
#include "haButtons.h"
#include "haLocalizationManager.h"
#include "scene/Actions.h"
#include "scene/Label.h"
#include "scene/RenderBackend.h"
#include "scene/Sprite.h"
#include "scene/Touch.h"

namespace {

// Clear of the frame and its corner ornaments on either side.
constexpr float kParagraphWidth = 540;
constexpr float kGapFraction = 0.02f;
// The first item's top sits at 1.4 W on screen; the end of the content stops 0.4 W above the bottom.
constexpr float kTopFactor = 1.4f;
constexpr float kEndFactor = 0.4f;
constexpr float kGlideSlowing = 0.9f;
constexpr float kOutsideSlowing = 0.1f;

// Drawn after every item of the list: ends the clip that the list's own drawing began.
class ClipEnd : public eng::Node {
public:
    static ClipEnd* create(const haScrollList* owner) { return eng::create<ClipEnd>(owner); }
    bool init(const haScrollList* owner) {
        list = owner;
        return eng::Node::init();
    }

protected:
    void draw(eng::RenderBackend& renderer, const eng::AffineTransform&, float) override {
        if (list->IsClipped()) renderer.popClip();
    }

private:
    const haScrollList* list = nullptr;
};

}  // namespace

haScrollList* haScrollList::create() { return eng::create<haScrollList>(); }

bool haScrollList::init() {
    if (!eng::Layer::init()) return false;
    lastUpdateTime = eng::Clock::monotonicSeconds();
    clipEnd = ClipEnd::create(this);
    addChild(clipEnd, std::numeric_limits<int>::max());
    return true;
}

void haScrollList::ClipTo(float bottomFraction, float topFraction) {
    clipped = true;
    clipBottom = bottomFraction;
    clipTop = topFraction;
}

eng::Rect haScrollList::ClipArea() const {
    const eng::Size& size = haAligmentManager::Instance()->size;
    return {0, clipBottom * size.height, size.width, (clipTop - clipBottom) * size.height};
}

void haScrollList::draw(eng::RenderBackend& renderer, const eng::AffineTransform& nodeToWorld, float opacity) {
    if (clipped) renderer.pushClip(ClipArea());
    eng::Layer::draw(renderer, nodeToWorld, opacity);
}

std::vector<eng::Node*> haScrollList::Items() const {
    std::vector<eng::Node*> items;
    for (eng::Node* child : getChildren())
        if (child != clipEnd) items.push_back(child);
    return items;
}

bool haScrollList::IsEmpty() const { return Items().empty(); }

void haScrollList::AddParagraph(int stringId) {
    haLocalizationManager* strings = haLocalizationManager::Instance();
    const haAligmentManager* metrics = haAligmentManager::Instance();
    const float width = kParagraphWidth * metrics->scale;
    const float estimate = static_cast<float>(strings->GetStringLenth(stringId)) * 0.75f * metrics->scale + 15;
    auto make = [&](float height) {
        return eng::Label::create(strings->GetString(stringId), haButtons::kTextFont,
                                  metrics->textFontSize * metrics->scale, eng::Size(width, height),
                                  eng::TextAlignment::Left, eng::VerticalTextAlignment::Top);
    };
    eng::Label* paragraph = make(estimate);
    // The box is cut at its bottom, and the estimate from the length runs short for our fonts:
    // a text that does not fit gets a box as tall as the text itself, so no line is lost.
    if (paragraph->getTextSize().height > estimate) paragraph = make(paragraph->getTextSize().height);
    addChild(paragraph);
}

void haScrollList::AddPicture(const std::string& path) {
    eng::Sprite* picture = eng::Sprite::create(path);
    picture->setScale(haAligmentManager::Instance()->scale);
    addChild(picture);
}

std::string haScrollList::ScenarioPicture(int number) {
    char path[64];
    std::snprintf(path, sizeof path, "scenario/scenario_pic_%d.jpg", number);
    return path;
}

void haScrollList::AddStory(std::span<const StoryItem> items) {
    for (const StoryItem& item : items) {
        if (item.kind == StoryItem::Kind::Paragraph)
            AddParagraph(item.number);
        else
            AddPicture(ScenarioPicture(item.number));
    }
}

void haScrollList::ReorderItems() {
    if (IsEmpty()) return;
    const float gap = kGapFraction * haAligmentManager::Instance()->size.height;
    total = 0;
    float y = 0;
    for (eng::Node* item : Items()) {
        float height = item->getContentSize().height * item->getScaleY();
        y -= height / 2;
        item->setPositionY(y);
        y -= height / 2 + gap;
        total += height;
    }
    setPositionY(LowestY());
}

// The first item keeps its place under the screen's top edge, however tall the screen.
float haScrollList::LowestY() const {
    const haAligmentManager* metrics = haAligmentManager::Instance();
    return kTopFactor * metrics->size.width + metrics->ExtraHeight();
}

float haScrollList::HighestY() const { return kEndFactor * haAligmentManager::Instance()->size.width + total; }

void haScrollList::Return() {
    if (velocity != 0) return;
    float y = getPositionY();
    float target = y;
    // Tested in this order, so content shorter than the screen, whose bounds cross, is sent to
    // the other bound on every release.
    if (y < LowestY())
        target = LowestY();
    else if (y > HighestY())
        target = HighestY();
    else
        return;
    stopAllActions();
    runAction(eng::MoveTo::create(kReturnSeconds, eng::Vec2(getPositionX(), target)));
}

void haScrollList::update(float dt) {
    lastUpdateTime = eng::Clock::monotonicSeconds();
    if (IsEmpty() || touchId != -1 || velocity == 0) return;
    float y = getPositionY();
    if (y < LowestY() || y > HighestY()) velocity *= kOutsideSlowing;
    // The slowing is per update, not per second, as the glide has always felt.
    if (std::fabs(velocity * dt) < 1) {
        velocity = 0;
        Return();
        return;
    }
    velocity *= kGlideSlowing;
    setPositionY(y - velocity * dt);
}

void haScrollList::onEnter() {
    eng::Layer::onEnter();
    scheduleUpdate(haButtons::kFrameInterval);
    registerTouchHandler(haButtons::kDragTouchPriority, false);
}

void haScrollList::onExit() {
    unregisterTouchHandler();
    // A finger held while the screen was left never ends here.
    touchId = -1;
    eng::Layer::onExit();
}

bool haScrollList::ccTouchBegan(eng::Touch* touch) {
    if (touchId != -1) return false;
    stopAllActions();
    velocity = 0;
    touchId = touch->getId();
    lastTouchPoint = touch->getLocationInView();
    return true;
}

void haScrollList::ccTouchMoved(eng::Touch* touch) {
    if (touch->getId() != touchId) return;
    const eng::Vec2& point = touch->getLocationInView();
    if (point.y < kScrollBandFraction * haAligmentManager::Instance()->size.height) {
        float dy = point.y - lastTouchPoint.y;
        setPositionY(getPositionY() - dy);
        // A move right after an update would divide by almost nothing and fling the column
        // away: no less than one update interval is taken.
        double elapsed =
            std::max(eng::Clock::monotonicSeconds() - lastUpdateTime, static_cast<double>(haButtons::kFrameInterval));
        velocity = static_cast<float>(dy / elapsed);
    }
    lastTouchPoint = point;
}

void haScrollList::ccTouchEnded(eng::Touch* touch) { EndTouch(touch); }

void haScrollList::ccTouchCancelled(eng::Touch* touch) { EndTouch(touch); }

void haScrollList::EndTouch(eng::Touch* touch) {
    if (touch->getId() != touchId) return;
    Return();
    touchId = -1;
}
