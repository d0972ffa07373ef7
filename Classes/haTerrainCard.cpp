/*
 * Turns a kind of cell into a card. create hands the kind's id to init, which needs both the
 * kind's content and a row in the word table; if either is missing, there is an error in the log
 * and no card. From there init passes the base card a title, a text, the effect line and one
 * colour for that line. StringsOf and EffectLine keep no state, so they can be called without a
 * card.
 */
#include "haTerrainCard.h"

#include <cmath>
#include <cstdio>

#include "core/Log.h"
#include "haAbility.h"
#include "haLocalizationManager.h"
#include "haResourceManager.h"

namespace {

struct KindWords {
    int kind;
    int name;
    int text;
};
constexpr KindWords kKindWords[] = {{600, 1962, 1963}, {601, 1964, 1965}, {602, 1966, 1967}, {603, 1968, 1969},
                                    {604, 1970, 1971}, {605, 1972, 1973}, {606, 1974, 1975}};

// Softer than the red and green of the board's numbers, which stand on busy pictures.
constexpr eng::Color3B kLostColour{255, 90, 80};
constexpr eng::Color3B kGainedColour{90, 255, 90};

}  // namespace

// On false, name and text keep the values the caller gave them.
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
    // A power of -9 with a spread of 3 gives 9 and 12, printed as " 9-12" whichever sign either
    // number has.
    const float most = least + std::fabs(ability->powerSpread);
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, " %.0f-%.0f", least, most);
    // The sign was dropped from the numbers above, so the words have to tell a loss from a gain.
    const int words = ability->power < 0 ? kLostString : kGainedString;
    return haLocalizationManager::Instance()->GetString(words) + std::string(numbers);
}

haTerrainCard* haTerrainCard::create(int kindId) { return eng::create<haTerrainCard>(kindId); }

bool haTerrainCard::init(int kindId) {
    const haPosition::Info* kind = haResourceManager::Instance()->GetPositionInfo(kindId);
    int nameString = 0;
    int textString = 0;
    if (!kind || !StringsOf(kindId, nameString, textString)) {
        eng::Log::error("terrain card: no cell kind %d with a name and a text to show", kindId);
        return false;
    }
    haLocalizationManager& strings = *haLocalizationManager::Instance();
    const haAbility::Info* ability = haResourceManager::Instance()->GetAbilityInfo(kind->abilityId);
    const bool hurts = ability && ability->power < 0;
    return haCard::init(strings.GetString(nameString), strings.GetString(textString), EffectLine(*kind),
                        hurts ? kLostColour : kGainedColour);
}
