#pragma once
#include <map>
#include <string>
#include <vector>

#include "haLocalizationManager.h"
#include "haMissionTable.h"

class haResourceManager;

// Looks at the content as a whole, as the loader does not: id ranges, references between the
// tables, both sides' rosters, the sixteen missions at every campaign level, the beings only missions field, complete maps, flags, and every text the
// game asks for in all three languages. Each problem is one readable line.
class haContentCheck {
public:
    using Strings = std::map<int, haLocalizationManager::String>;

    // The four content files are scanned again under the assets root the tables came from,
    // because the loader quietly fills gaps (a map's missing cells) and drops ids out of range.
    haContentCheck(const haResourceManager& content, const Strings& strings);

    // Empty when the content is sound.
    std::vector<std::string> Run();

    // Interface texts that the screens ask for by fixed id.
    static const std::vector<int>& InterfaceStringIds();

private:
    void CheckRawFiles();
    void CheckBeings();
    void CheckAbilities();
    void CheckPositionKinds();
    void CheckMaps();
    void CheckMissions();
    std::vector<std::string> SetupProblems(const haMissionTable::Setup& setup) const;
    void CheckStrings();

    void CheckAbilityReference(int beingId, const char* slot, int abilityId, bool mayBeNone);
    void CheckString(int id, const char* what);
    void Report(const char* format, ...) __attribute__((format(printf, 2, 3)));

    const haResourceManager& content;
    const Strings& strings;
    std::vector<std::string> problems;
};
