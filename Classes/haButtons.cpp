/*
 * Builds the widgets that screens share and measures texts so that they keep within their room.
 * Sizes and places come from haAligmentManager and captions from haLocalizationManager. The button
 * makers all end in MakeButton, which joins the click to the action and fits the caption. The
 * fitting helpers rest on ShrinkFactor, whose factor is at most 1, so calling one again cannot
 * bring a shrunk text back up. They measure a node as it stands, so its text, font and scale must
 * be set first.
 */
#include "haButtons.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "haAligmentManager.h"
#include "haLocalizationManager.h"
#include "haSoundManager.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

namespace {

constexpr const char* kBackingPicture = "interface/substrate.png";
constexpr std::uint8_t kBackingOpacity = 190;
// The plate reaches this far past the text on either side, in font sizes.
constexpr float kBackingMargin = 0.25f;

// The factor, at most 1, that brings `width` within `room`.
float ShrinkFactor(float width, float room) { return width > room && width > 0 ? room / width : 1.0f; }

}  // namespace

void haButtons::Click() { haSoundManager::Instance()->PlayClick(); }

// The item comes back without a place or a parent: the caller positions it and adds it to a menu,
// as AddBackButton does. An empty `action` is allowed and leaves a button that only clicks; the
// test in the lambda matters because calling an empty std::function throws.
eng::MenuItem* haButtons::MakeButton(const std::string& normalPicture, const std::string& pressedPicture,
                                     int captionStringId, std::function<void()> action) {
    eng::MenuItem* item = eng::MenuItem::create(normalPicture, pressedPicture, [action](eng::MenuItem*) {
        Click();
        if (action) action();
    });
    const haAligmentManager* metrics = haAligmentManager::Instance();
    item->setScale(metrics->scale);
    // The item's scale already applies to its caption.
    item->setCaption(eng::Label::create(haLocalizationManager::Instance()->GetString(captionStringId), kLabelFont,
                                        metrics->labelFontSize));
    // Needs the caption already attached. The caption is measured in the button's own units, so
    // the layout scale set above does not enter the comparison.
    FitCaption(item);
    return item;
}

eng::MenuItem* haButtons::MakeSmallButton(int captionStringId, std::function<void()> action) {
    return MakeButton(kSmallButton, kSmallButtonPressed, captionStringId, std::move(action));
}

eng::MenuItem* haButtons::MakeBigButton(int captionStringId, std::function<void()> action) {
    return MakeButton(kBigButton, kBigButtonPressed, captionStringId, std::move(action));
}

eng::Menu* haButtons::AddMenu(eng::Node* parent, int zOrder) {
    eng::Menu* menu = eng::Menu::create();
    parent->addChild(menu, zOrder);
    return menu;
}

// Taking 0.5 from each fraction moves the origin from the screen's corner to its centre, where the
// menu sits. The back button's (0.25, 0.06) becomes (-0.25, -0.44).
eng::Vec2 haButtons::MenuPoint(float widthFraction, float heightFraction) {
    return haAligmentManager::Instance()->At(widthFraction - 0.5f, heightFraction - 0.5f);
}

eng::MenuItem* haButtons::AddBackButton(eng::Menu* menu, std::function<void()> action) {
    eng::MenuItem* item = MakeSmallButton(kBackCaption, std::move(action));
    item->setPosition(MenuPoint(0.25f, 0.06f));
    menu->addChild(item);
    return item;
}

eng::MenuItem* haButtons::AddNextButton(eng::Menu* menu, std::function<void()> action) {
    eng::MenuItem* item = MakeSmallButton(kNextCaption, std::move(action));
    item->setPosition(MenuPoint(0.75f, 0.06f));
    menu->addChild(item);
    return item;
}

// `fontSize` is the unscaled size; one already multiplied by the layout scale would be scaled
// twice.
eng::Label* haButtons::MakeLabel(int stringId, const char* font, float fontSize) {
    return eng::Label::create(haLocalizationManager::Instance()->GetString(stringId), font,
                              fontSize * haAligmentManager::Instance()->scale);
}

eng::Label* haButtons::AddTitle(eng::Node* parent, int stringId, float heightFraction, int zOrder) {
    const haAligmentManager* metrics = haAligmentManager::Instance();
    eng::Label* title = MakeLabel(stringId, kTitleFont, metrics->titleFontSize);
    title->setPosition(metrics->At(0.5f, heightFraction));
    // The room is given in screen units, so it holds for a `parent` that is not scaled itself.
    ShrinkToFit(title, kTitleWidthFraction * metrics->size.width);
    parent->addChild(title, zOrder);
    return title;
}

eng::Sprite* haButtons::AddBackground(eng::Node* parent, const std::string& picture, int zOrder) {
    const haAligmentManager* metrics = haAligmentManager::Instance();
    eng::Sprite* background = eng::Sprite::create(picture);
    background->setPosition(metrics->At(0.5f, 0.5f));
    background->setScale(metrics->scale);
    parent->addChild(background, zOrder);
    // A copy, because the texture rect set further down cuts the sprite to its top part while the
    // sums still need the whole picture's size.
    const eng::Size full = background->getContentSize();
    // Turns the extra height into the picture's own units, in which texture rects and children are
    // measured: 120 at scale 1.5 is 80.
    const float extra = metrics->ExtraHeight() / metrics->scale;
    // Less than half a unit of extra height is not worth filling, and a picture of another height
    // is no full-screen one, so both stay a single centred sprite.
    if (extra < 0.5f || full.height != haAligmentManager::kShortestHeight) return background;

    // A taller screen: the picture's top, then a quiet band of its ground, repeated mirrored
    // (so no seam shows) over the extra height, then its bottom, whose frame and ornaments stay
    // whole. The top stays the sprite itself, so fades and the z-order still act on it all.
    const float bandTop = kBackgroundBandTop * full.height;
    const float bandHeight = (kBackgroundBandBottom - kBackgroundBandTop) * full.height;
    background->setTextureRect(eng::Rect(0, 0, full.width, bandTop));
    // Anchored by its top edge at the screen's top, the shortened sprite leaves the space below it
    // to the parts.
    background->setAnchorPoint({0.5f, 1});
    background->setPositionY(metrics->size.height);
    // Adds one strip as a child whose upper edge lies at y = `at`. A flipped strip is anchored at
    // its bottom edge, which the negative scale turns into the upper one. It is cut from the lower
    // end of the band, so that its first row matches the last row of the strip above.
    auto addPart = [&](float top, float partHeight, float at, bool mirrored) {
        eng::Sprite* part = eng::Sprite::create(picture, eng::Rect(0, mirrored ? top + bandHeight - partHeight : top,
                                                                   full.width, partHeight));
        part->setAnchorPoint({0, mirrored ? 0.0f : 1.0f});
        part->setPosition(0, at);
        if (mirrored) part->setScaleY(-1);
        background->addChild(part);
    };
    // `at` counts down from the sprite's top edge (its own y = bandTop) in its own units.
    float at = 0;
    // Covers the band's own height plus the extra. With a band of 45 and 100 extra, the strips are
    // 45, 45, 45 and 10 high and `at` ends at 145; the last, copy 3, is mirrored. The half unit of
    // slack keeps rounding from adding a sliver.
    for (int copy = 0; at < extra + bandHeight - 0.5f; ++copy) {
        const float partHeight = std::min(bandHeight, extra + bandHeight - at);
        addPart(bandTop, partHeight, -at, copy % 2 == 1);
        at += partHeight;
    }
    addPart(bandTop + bandHeight, full.height - bandTop - bandHeight, -at, false);
    return background;
}

// Measures the width with the node's present scale: 500 wide in a room of 400 gives the factor
// 0.8, applied to both axes.
void haButtons::ShrinkToFit(eng::Node* node, float room) {
    const float factor = ShrinkFactor(node->getContentSize().width * node->getScaleX(), room);
    if (factor < 1) node->setScale(node->getScaleX() * factor, node->getScaleY() * factor);
}

// The anchor divides the width into a part left of the point and a part right of it, and the
// tighter side decides. A centred node 300 wide at x = 100 between 0 and 400 has 150 on the left
// for a room of 100, so it shrinks to 200 and spans 0 to 200.
void haButtons::ShrinkToFitBetween(eng::Node* node, float left, float right) {
    const float x = node->getPositionX();
    if (x <= left || x >= right) return;
    const float width = node->getContentSize().width * node->getScaleX();
    const float anchor = node->getAnchorPoint().x;
    const float factor =
        std::min(ShrinkFactor(anchor * width, x - left), ShrinkFactor((1 - anchor) * width, right - x));
    if (factor < 1) node->setScale(node->getScaleX() * factor, node->getScaleY() * factor);
}

void haButtons::FitCaption(eng::MenuItem* button, float fraction) {
    if (eng::Node* caption = button->getCaption()) ShrinkToFit(caption, fraction * button->getContentSize().width);
}

void haButtons::FitCaptionsAlike(const std::vector<eng::MenuItem*>& buttons, float fraction) {
    // The scale at which each caption fits, then the smallest for all: a caption already shrunk
    // on its own would otherwise keep a size of its own beside the others.
    float scale = std::numeric_limits<float>::max();
    // With captions of 200 and 100 at scale 1 and a room of 160, the scales are 0.8 and 1, so both
    // get 0.8. Buttons without a caption are passed over; if none has one, the starting maximum is
    // never applied.
    for (const eng::MenuItem* button : buttons)
        if (const eng::Node* caption = button->getCaption())
            scale = std::min(scale, caption->getScaleX() * ShrinkFactor(caption->getContentSize().width * caption->getScaleX(),
                                                                        fraction * button->getContentSize().width));
    for (eng::MenuItem* button : buttons)
        if (eng::Node* caption = button->getCaption()) caption->setScale(scale);
}

// Measures each whitespace-separated word on a label of its own and takes width to grow in step
// with font size: a widest word of 400 at size 40 in a room of 300 gives 30. A text without words
// keeps `fontSize`.
float haButtons::FittingFontSize(const std::string& text, const char* font, float fontSize, float room) {
    float widest = 0;
    std::istringstream words(text);
    for (std::string word; words >> word;)
        widest = std::max(widest, eng::Label::create(word, font, fontSize)->getContentSize().width);
    return fontSize * ShrinkFactor(widest, room);
}

void haButtons::AddOutline(eng::Label* label, float widthFraction) {
    // At least one unit, so small text keeps a visible rim: at the default fraction size 40 gives
    // 2.8, while size 10 would give 0.7 and gets 1.
    const float width = std::max(1.0f, widthFraction * label->getFontSize());
    const eng::Size& text = label->getContentSize();
    // Eight copies around the letters make a rim even on the diagonals.
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            // Each copy takes the text, font and box as they are now, so the label must be
            // complete before it is outlined; a later change of its text does not reach the rim.
            eng::Label* rim = eng::Label::create(label->getString(), label->getFontPath(), label->getFontSize(),
                                                 label->getBox(), label->getAlignment(),
                                                 label->getVerticalAlignment());
            rim->setColor({0, 0, 0});
            rim->setPosition(text.width / 2 + static_cast<float>(dx) * width,
                             text.height / 2 + static_cast<float>(dy) * width);
            label->addChild(rim, -1);
        }
    }
}

// The plate is sized once, from the label's present text. A label 200 by 40 at font size 40, with
// `bottom` 0.25 and `top` 1, gets a plate 220 wide and 30 high, centred at height 25.
eng::Sprite* haButtons::AddBacking(eng::Label* label, float bottom, float top) {
    eng::Sprite* plate = eng::Sprite::create(kBackingPicture);
    const eng::Size& picture = plate->getContentSize();
    const eng::Size& text = label->getContentSize();
    // Guards the divisions against a picture without size; the plate then keeps its own scale.
    if (picture.width > 0 && picture.height > 0) {
        const float margin = kBackingMargin * label->getFontSize();
        plate->setScale((text.width + 2 * margin) / picture.width, (top - bottom) * text.height / picture.height);
    }
    plate->setPosition(text.width / 2, (bottom + top) / 2 * text.height);
    plate->setOpacity(kBackingOpacity);
    label->addChild(plate, -1);
    return plate;
}
