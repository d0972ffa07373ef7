/*
 * Builds the card in one pass: the labels come first, because their heights decide the card's
 * height, and the plate is then stretched over the finished box. Nothing is laid out again
 * afterwards, so a label whose text is changed later keeps its old place and the plate its old
 * size.
 */
#include "haCard.h"

#include "haAligmentManager.h"
#include "haButtons.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

namespace {

constexpr const char* kPlatePicture = "interface/substrate.png";
constexpr std::uint8_t kPlateOpacity = 225;
constexpr float kTextSizeFactor = 0.8f;
// Room around the texts and between them, in font sizes.
constexpr float kMarginFactor = 0.45f;
constexpr float kGapFactor = 0.2f;
constexpr eng::Color3B kTitleColour{255, 236, 200};

}  // namespace

haCard* haCard::create(const std::string& title, const std::string& text, const std::string& line,
                       eng::Color3B lineColour) {
    return eng::create<haCard>(title, text, line, lineColour);
}

bool haCard::init(const std::string& titleText, const std::string& bodyText, const std::string& lineText,
                  eng::Color3B lineColour) {
    if (!eng::Node::init()) return false;
    const haAligmentManager& metrics = *haAligmentManager::Instance();
    const float width = kWidthFraction * metrics.size.width;
    const float fontSize = kTextSizeFactor * metrics.textFontSize * metrics.scale;
    const float margin = kMarginFactor * fontSize;
    const float room = width - 2 * margin;

    title = eng::Label::create(titleText, haButtons::kLabelFont, metrics.textFontSize * metrics.scale);
    title->setColor(kTitleColour);
    haButtons::ShrinkToFit(title, room);
    text = eng::Label::create(bodyText, haButtons::kTextFont,
                              haButtons::FittingFontSize(bodyText, haButtons::kTextFont, fontSize, room),
                              eng::Size(room, 0), eng::TextAlignment::Center);
    if (!lineText.empty()) {
        line = eng::Label::create(lineText, haButtons::kTextFont, fontSize);
        line->setColor(lineColour);
        haButtons::ShrinkToFit(line, room);
    }

    // Stacked top to bottom in the plate's box.
    const float gap = kGapFactor * fontSize;
    // The content size leaves out the scale, so a shrunk label is measured here as it is drawn.
    const auto heightOf = [](const eng::Label* label) {
        return label ? label->getContentSize().height * label->getScaleY() : 0.0f;
    };
    const float height = 2 * margin + heightOf(title) + gap + heightOf(text) + (line ? gap + heightOf(line) : 0.0f);
    // With margin 9, gap 4, a title 25 high and a text 40 high the height is 87: the title's
    // centre lands at 65.5, the text's at 29, and 9 stay free below.
    float top = height - margin;
    for (eng::Label* label : {title, text, line}) {
        if (!label) continue;
        label->setPosition(width / 2, top - heightOf(label) / 2);
        top -= heightOf(label) + gap;
        addChild(label, 1);
    }

    eng::Sprite* plate = eng::Sprite::create(kPlatePicture);
    const eng::Size& picture = plate->getContentSize();
    // A picture without a size would mean a division by zero, so the plate then keeps its own
    // scale.
    if (picture.width > 0 && picture.height > 0) plate->setScale(width / picture.width, height / picture.height);
    plate->setPosition(width / 2, height / 2);
    plate->setOpacity(kPlateOpacity);
    // Added last but at order 0, the plate still lies behind the labels at order 1.
    addChild(plate, 0);
    setContentSize(eng::Size(width, height));
    setAnchorPoint({0.5f, 0.5f});
    return true;
}
