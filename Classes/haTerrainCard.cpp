#include "haTerrainCard.h"

#include <cmath>
#include <cstdio>

#include "core/Log.h"
#include "haAbility.h"
#include "haAligmentManager.h"
#include "haButtons.h"
#include "haLocalizationManager.h"
#include "haResourceManager.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

namespace {

struct KindWords {
    int kind;
    int name;
    int text;
};
constexpr KindWords kKindWords[] = {{600, 1962, 1963}, {601, 1964, 1965}, {602, 1966, 1967}, {603, 1968, 1969},
                                    {604, 1970, 1971}, {605, 1972, 1973}, {606, 1974, 1975}};

constexpr const char* kPlatePicture = "interface/substrate.png";
constexpr std::uint8_t kPlateOpacity = 225;
constexpr float kTextSizeFactor = 0.8f;
// Room around the texts and between them, in font sizes.
constexpr float kMarginFactor = 0.45f;
constexpr float kGapFactor = 0.2f;
// The same red and green as the numbers the board shows on a being.
constexpr eng::Color3B kLostColour{255, 90, 80};
constexpr eng::Color3B kGainedColour{90, 255, 90};
constexpr eng::Color3B kTitleColour{255, 236, 200};

}  // namespace

bool haTerrainCard::StringsOf(int kindId, int& name, int& text) {
    for (const KindWords& words : kKindWords) {
        if (words.kind != kindId) continue;
        name = words.name;
        text = words.text;
        return true;
    }
    return false;
}

std::string haTerrainCard::EffectLine(const haPosition::Info& kind) {
    if (kind.type != haPosition::Type::Ability) return "";
    const haAbility::Info* ability = haResourceManager::Instance()->GetAbilityInfo(kind.abilityId);
    if (!ability || ability->type != haAbility::Type::Health || ability->power == 0.0f) return "";
    // Before a being's defence softens a wound: the power and the power widened by its spread.
    const float least = std::fabs(ability->power);
    const float most = least + std::fabs(ability->powerSpread);
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, " %.0f-%.0f", least, most);
    const int words = ability->power < 0 ? kLostString : kGainedString;
    return haLocalizationManager::Instance()->GetString(words) + std::string(numbers);
}

haTerrainCard* haTerrainCard::create(int kindId) { return eng::create<haTerrainCard>(kindId); }

bool haTerrainCard::init(int kindId) {
    if (!eng::Node::init()) return false;
    const haPosition::Info* kind = haResourceManager::Instance()->GetPositionInfo(kindId);
    int nameString = 0;
    int textString = 0;
    if (!kind || !StringsOf(kindId, nameString, textString)) {
        eng::Log::error("terrain card: no cell kind %d with a name and a text to show", kindId);
        return false;
    }
    const haAligmentManager& metrics = *haAligmentManager::Instance();
    haLocalizationManager& strings = *haLocalizationManager::Instance();
    const float width = kWidthFraction * metrics.size.width;
    const float fontSize = kTextSizeFactor * metrics.textFontSize * metrics.scale;
    const float margin = kMarginFactor * fontSize;
    const float room = width - 2 * margin;

    title = eng::Label::create(strings.GetString(nameString), haButtons::kLabelFont, metrics.textFontSize * metrics.scale);
    title->setColor(kTitleColour);
    haButtons::ShrinkToFit(title, room);
    const std::string what = strings.GetString(textString);
    text = eng::Label::create(what, haButtons::kTextFont,
                              haButtons::FittingFontSize(what, haButtons::kTextFont, fontSize, room), eng::Size(room, 0),
                              eng::TextAlignment::Center);
    const std::string change = EffectLine(*kind);
    if (!change.empty()) {
        effect = eng::Label::create(change, haButtons::kTextFont, fontSize);
        effect->setColor(haResourceManager::Instance()->GetAbilityInfo(kind->abilityId)->power < 0 ? kLostColour
                                                                                                    : kGainedColour);
        haButtons::ShrinkToFit(effect, room);
    }

    // Stacked top to bottom in the plate's box.
    const float gap = kGapFactor * fontSize;
    const auto heightOf = [](const eng::Label* line) {
        return line ? line->getContentSize().height * line->getScaleY() : 0.0f;
    };
    const float height =
        2 * margin + heightOf(title) + gap + heightOf(text) + (effect ? gap + heightOf(effect) : 0.0f);
    float top = height - margin;
    for (eng::Label* line : {title, text, effect}) {
        if (!line) continue;
        line->setPosition(width / 2, top - heightOf(line) / 2);
        top -= heightOf(line) + gap;
        addChild(line, 1);
    }

    eng::Sprite* plate = eng::Sprite::create(kPlatePicture);
    const eng::Size& picture = plate->getContentSize();
    if (picture.width > 0 && picture.height > 0) plate->setScale(width / picture.width, height / picture.height);
    plate->setPosition(width / 2, height / 2);
    plate->setOpacity(kPlateOpacity);
    addChild(plate, 0);
    setContentSize(eng::Size(width, height));
    setAnchorPoint({0.5f, 0.5f});
    return true;
}
