#pragma once
#include <vector>

#include "core/SaxParser.h"
#include "haAbility.h"
#include "haBeing.h"
#include "haMap.h"
#include "haPosition.h"
#include "haSingleton.h"

// The content tables: kinds of beings, abilities, maps and kinds of positions, read once from
// the four content files under the assets root and read-only afterwards.
class haResourceManager : public haSingleton<haResourceManager>, public eng::SaxDelegate {
public:
    static constexpr int kBeingBase = 100;
    static constexpr int kBeingSlots = 100;
    static constexpr int kAbilityBase = 200;
    static constexpr int kAbilitySlots = 200;
    static constexpr int kMapBase = 500;
    static constexpr int kMapSlots = 12;
    static constexpr int kPositionBase = 600;
    static constexpr int kPositionSlots = 10;
    // The kind with no effect, which every cell a map leaves unnamed gets.
    static constexpr int kPlainPosition = kPositionBase;
    // Beings 100..127 fight for the humans, 128..155 for the afoul.
    static constexpr int kSideBeings = 28;
    static constexpr int kHumansFirst = kBeingBase;
    static constexpr int kAfoulFirst = kHumansFirst + kSideBeings;
    static constexpr int FirstBeingOf(haBeing::Side side) {
        return side == haBeing::Side::Humans ? kHumansFirst : kAfoulFirst;
    }
    // Past the sides and the being that calling summons: beings a mission fields as its own.
    // No random army, army picker or quick game ever offers them.
    static constexpr int kOwnBeingFirst = kAfoulFirst + kSideBeings + 1;
    static constexpr bool IsOwnBeing(int id) { return id >= kOwnBeingFirst && id < kBeingBase + kBeingSlots; }
    // Maps 500..508 are fought to the last being or the king, 509..511 for the flag.
    static constexpr int kBattleMaps = 9;
    static constexpr int kFlagMapBase = kMapBase + kBattleMaps;
    static constexpr int kFlagMaps = 3;
    static_assert(kBattleMaps + kFlagMaps == kMapSlots, "every map is of one kind or the other");
    // Under the assets root, in the order Init reads them.
    static constexpr const char* kContentFiles[] = {"settings/beings.xml", "settings/maps.xml",
                                                    "settings/abilities.xml", "settings/positions.xml"};

    // A number attribute of a content record (by element name and attribute position) and the
    // widest magnitude the battle rules can still play with: far beyond any sane content, so it
    // only stops what would break a battle (inf, nan, 1e30), never a balance choice.
    struct NumberAttribute {
        const char* element;
        int index;
        const char* name;
        double limit;
    };
    static const std::vector<NumberAttribute>& NumberAttributes();
    // True when the whole text is one finite number of at most `limit` either side of zero.
    static bool IsUsableNumber(const char* text, double limit);

    haResourceManager();
    ~haResourceManager() override;
    haResourceManager(const haResourceManager&) = delete;
    haResourceManager& operator=(const haResourceManager&) = delete;

    // Reads the four files in order; stops at the first that cannot be read and returns false.
    bool Init();

    // Null for an id outside the table or never loaded.
    const haBeing::Info* GetBeingInfo(int id) const;
    const haAbility::Info* GetAbilityInfo(int id) const;
    const haMap::Info* GetMapInfo(int id) const;
    const haPosition::Info* GetPositionInfo(int id) const;

    void startElement(void* ctx, const char* name, const char** attributes) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* text, int length) override;

    // Indexed by id minus the table's base.
    haBeing::Info* beings[kBeingSlots] = {};
    haAbility::Info* abilities[kAbilitySlots] = {};
    haMap::Info* maps[kMapSlots] = {};
    haPosition::Info* positions[kPositionSlots] = {};

private:
    enum class ParseState { None, Being, Ability, Map, Position, Pos };

    void FillBeing(const char** values, int count);
    void FillAbility(const char** values, int count);
    void FillMap(const char** values, int count);
    void FillPos(const char** values, int count);
    void FillPosition(const char** values, int count);
    void NoteUnknownKeyword(const char* message);
    // False, with a line per bad number, when the element's numbers would break a battle.
    bool HasUsableNumbers(const char* element, const char** values, int count) const;
    void StoreMap();
    void DropCurrentRecords();

    ParseState state = ParseState::None;
    const char* currentFile = "";
    haBeing::Info* currentBeing = nullptr;
    haAbility::Info* currentAbility = nullptr;
    haMap::Info* currentMap = nullptr;
    haPosition::Info* currentPosition = nullptr;
    // Which cells of the current map its pos elements wrote.
    bool currentCellWritten[haMap::kCells] = {};
    // Unknown keywords met while filling the current element, reported by startElement.
    static constexpr int kMaxUnknownKeywords = 12;
    const char* unknownKeywords[kMaxUnknownKeywords] = {};
    int unknownKeywordCount = 0;
};
