/*
 * Loads the content files through a SAX parser into tables of beings, abilities, maps and
 * positions, each indexed by id minus the base of its kind. An opening tag creates a current
 * record and fills it from its attributes by their order; the closing tag checks the id and hands
 * the record to its table, which owns it from then on. The current map stays open between its
 * tags, and that is how the pos elements inside it find the board to write to. A being or ability
 * with an unusable number is dropped, an unknown keyword is only reported, and loading stops at
 * the first file that fails to parse.
 */
#include "haResourceManager.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/Assets.h"
#include "core/Log.h"
#include "haKeyword.h"

namespace {

// Each table from here on pairs a word, spelt as the content files spell it, with its enum value.
// ReadKeyword looks an attribute up in one of them, so a new word in the content needs an entry
// here.
constexpr haKeyword<haBeing::Side> kSides[] = {{"humans", haBeing::Side::Humans}, {"afoul", haBeing::Side::Afoul}};
constexpr haKeyword<haBeing::Type> kBeingTypes[] = {
    {"man", haBeing::Type::Man},       {"ghost", haBeing::Type::Ghost},     {"undead", haBeing::Type::Undead},
    {"wight", haBeing::Type::Wight},   {"demigod", haBeing::Type::Demigod},
};
constexpr haKeyword<haBeing::Kind> kKinds[] = {
    {"male", haBeing::Kind::Male}, {"female", haBeing::Kind::Female},   {"beast", haBeing::Kind::Beast},
    {"bird", haBeing::Kind::Bird}, {"creaker", haBeing::Kind::Creaker},
};
constexpr haKeyword<haBeing::MoveType> kMoves[] = {
    {"move", haBeing::MoveType::Move}, {"swim", haBeing::MoveType::Swim},
    {"fly", haBeing::MoveType::Fly},   {"transfer", haBeing::MoveType::Transfer},
};
constexpr haKeyword<haAbility::Influence> kInfluences[] = {
    {"positive", haAbility::Influence::Positive},
    {"negative", haAbility::Influence::Negative},
    {"both", haAbility::Influence::Both},
};
constexpr haKeyword<haAbility::Type> kAbilityTypes[] = {
    {"health", haAbility::Type::Health},
    {"attack", haAbility::Type::Attack},
    {"defense", haAbility::Type::Defense},
    {"luck", haAbility::Type::Luck},
    {"speed", haAbility::Type::Speed},
    {"recovery", haAbility::Type::Recovery},
    {"teleport", haAbility::Type::Teleport},
    {"discarding", haAbility::Type::Discarding},
    {"fate", haAbility::Type::Fate},
    {"submission", haAbility::Type::Submission},
    {"pass", haAbility::Type::Pass},
    {"blocking", haAbility::Type::Blocking},
    {"freezing", haAbility::Type::Freezing},
    {"supervision", haAbility::Type::Supervision},
    {"madness", haAbility::Type::Madness},
    {"call", haAbility::Type::Call},
    {"reflection", haAbility::Type::Reflection},
    {"trap", haAbility::Type::Trap},
    {"transform", haAbility::Type::Transform},
    {"fade", haAbility::Type::Fade},
    {"doubleattack", haAbility::Type::DoubleAttack},
    {"rebuff", haAbility::Type::Rebuff},
    {"morale", haAbility::Type::Morale},
    {"storm", haAbility::Type::Storm},
    {"redirection", haAbility::Type::Redirection},
    {"pulling", haAbility::Type::Pulling},
    {"perforator", haAbility::Type::Perforator},
    {"effect", haAbility::Type::Effect},
    {"clone", haAbility::Type::Clone},
    {"resurrection", haAbility::Type::Resurrection},
    {"badcell", haAbility::Type::BadCell},
    {"disenchantneg", haAbility::Type::DisenchantNeg},
    {"disenchantpos", haAbility::Type::DisenchantPos},
    {"conversion", haAbility::Type::Conversion},
    {"uncontrolled", haAbility::Type::Uncontrolled},
    {"explosion", haAbility::Type::Explosion},
    {"twostage", haAbility::Type::TwoStage},
};
constexpr haKeyword<haAbility::Purpose> kPurposes[] = {
    {"dotted", haAbility::Purpose::Dotted},     {"neighbor", haAbility::Purpose::Neighbor},
    {"massive", haAbility::Purpose::Massive},   {"position", haAbility::Purpose::Position},
    {"own", haAbility::Purpose::Own},
};
constexpr haKeyword<haAbility::Tactic> kTactics[] = {
    {"near", haAbility::Tactic::Near},   {"far", haAbility::Tactic::Far}, {"magic", haAbility::Tactic::Magic},
    {"self", haAbility::Tactic::Self},   {"all", haAbility::Tactic::All},
};
// "notheing" is the content's spelling of the element Nothing; "nothing" is not an element.
constexpr haKeyword<haAbility::Element> kElements[] = {
    {"faith", haAbility::Element::Faith},
    {"dark", haAbility::Element::Dark},
    {"training", haAbility::Element::Training},
    {"unrighteousness", haAbility::Element::Unrighteousness},
    {"water", haAbility::Element::Water},
    {"fire", haAbility::Element::Fire},
    {"air", haAbility::Element::Air},
    {"earth", haAbility::Element::Earth},
    {"poison", haAbility::Element::Poison},
    {"notheing", haAbility::Element::Nothing},
};
constexpr haKeyword<haAbility::Effect> kEffects[] = {
    {"arrow", haAbility::Effect::Arrow},
    {"bullet", haAbility::Effect::Bullet},
    {"faery", haAbility::Effect::Faery},
    {"nothing", haAbility::Effect::Nothing},
};
constexpr haKeyword<haPosition::Type> kPositionTypes[] = {
    {"ability", haPosition::Type::Ability},
    {"flag", haPosition::Type::Flag},
    {"nothing", haPosition::Type::Nothing},
};

// True when the keyword is known or the element does not carry that attribute.
template <typename E, size_t N>
bool ReadKeyword(const char** values, int count, int index, const haKeyword<E> (&table)[N], E& field) {
    // The index is tested first, so a missing attribute is never looked up and its field keeps the
    // record's initial value.
    return index >= count || haParseKeyword(values[index], table, field);
}

float ParseDecimal(const char* text) { return static_cast<float>(std::strtod(text, nullptr)); }

// The longest element, being, uses indexes 0..16: six leading fields, six stats and five ids.
// Attributes past the limit are not read.
constexpr int kMaxAttributes = 17;

template <typename Record>
void StoreRecord(Record*& current, Record** table, int base, int slots, const char* what) {
    // Null when the record was rejected at its opening tag; the closing tag still arrives and must
    // do nothing.
    if (!current) return;
    // With a base of 100 and 50 slots, id 149 goes to slot 49 and id 150 is refused.
    int slot = current->id - base;
    if (slot < 0 || slot >= slots) {
        eng::Log::error("%s %d skipped: its id is outside %d..%d", what, current->id, base, base + slots - 1);
        delete current;
    } else {
        // When an id occurs twice the later record wins, and pointers to the earlier one become
        // invalid.
        delete table[slot];
        table[slot] = current;
    }
    // The record is now either deleted or owned by the table. Clearing the caller's pointer keeps
    // DropCurrentRecords from deleting it a second time.
    current = nullptr;
}

template <typename Record>
const Record* Lookup(Record* const* table, int id, int base, int slots) {
    // The same slot arithmetic as StoreRecord. An id out of range and a slot that was never filled
    // both give null.
    int slot = id - base;
    return slot >= 0 && slot < slots ? table[slot] : nullptr;
}

}  // namespace

// The numbers that HasUsableNumbers checks: element, place among the attributes, name for the log
// and largest absolute value. The places must match the indexes FillBeing and FillAbility read, so
// a change of the attribute order has to be made in both.
const std::vector<haResourceManager::NumberAttribute>& haResourceManager::NumberAttributes() {
    static const std::vector<NumberAttribute> attributes = {
        {"being", 6, "health", 1e4},   {"being", 7, "attack", 1e4}, {"being", 8, "defense", 1e3},
        {"being", 9, "luck", 1e3},     {"being", 10, "morale", 1e3}, {"being", 11, "speed", 1e3},
        {"ability", 7, "power", 1e4},  {"ability", 8, "powerSpread", 1e4},
        {"ability", 9, "duration", 1e3}, {"ability", 10, "chance", 1e3},
    };
    return attributes;
}

// The whole text must be one finite number, with nothing but spaces after it. With a limit of
// 1000, "1000 " and "-1000" pass, while "1000.5", "12abc" and "" fail. strtod also accepts "nan"
// and "inf" and turns an overflow such as "1e400" into infinity, hence the isfinite test.
bool haResourceManager::IsUsableNumber(const char* text, double limit) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // No number was found at all; strtod returns 0 here, which would otherwise pass as a real
    // zero.
    if (end == text) return false;
    while (*end == ' ') ++end;
    return *end == '\0' && std::isfinite(value) && std::fabs(value) <= limit;
}

haResourceManager::haResourceManager() { Init(); }

haResourceManager::~haResourceManager() {
    DropCurrentRecords();
    // The tables own their records; deleting the null of an empty slot does nothing.
    for (auto* record : beings) delete record;
    for (auto* record : abilities) delete record;
    for (auto* record : maps) delete record;
    for (auto* record : positions) delete record;
}

bool haResourceManager::Init() {
    eng::SaxParser parser;
    parser.setDelegate(this);
    for (const char* file : kContentFiles) {
        // Kept so that HasUsableNumbers can name the file in its log line.
        currentFile = file;
        bool parsed = parser.parse(eng::Assets::fullPath(file));
        // A file that broke off mid-element leaves half-built records behind.
        DropCurrentRecords();
        if (!parsed) {
            eng::Log::error("content file %s could not be read; the content files after it are not loaded", file);
            // Records stored so far stay available, including those the broken file had already
            // closed.
            return false;
        }
    }
    return true;
}

// The record still belongs to the manager, so callers must not delete it. They must expect null
// for an id the content lacks, as the getters below also return.
const haBeing::Info* haResourceManager::GetBeingInfo(int id) const {
    return Lookup(beings, id, kBeingBase, kBeingSlots);
}

const haAbility::Info* haResourceManager::GetAbilityInfo(int id) const {
    return Lookup(abilities, id, kAbilityBase, kAbilitySlots);
}

const haMap::Info* haResourceManager::GetMapInfo(int id) const { return Lookup(maps, id, kMapBase, kMapSlots); }

const haPosition::Info* haResourceManager::GetPositionInfo(int id) const {
    return Lookup(positions, id, kPositionBase, kPositionSlots);
}

void haResourceManager::startElement(void*, const char* name, const char** attributes) {
    if (std::strcmp(name, "being") == 0) {
        state = ParseState::Being;
        // Frees a record of the same kind whose closing tag has not come yet, which would
        // otherwise leak.
        delete currentBeing;
        currentBeing = new haBeing::Info;
    } else if (std::strcmp(name, "ability") == 0) {
        state = ParseState::Ability;
        delete currentAbility;
        currentAbility = new haAbility::Info;
    } else if (std::strcmp(name, "map") == 0) {
        state = ParseState::Map;
        delete currentMap;
        currentMap = new haMap::Info;
        // The flags belong to the map now being read; StoreMap uses them to find the cells no pos
        // element has set.
        std::memset(currentCellWritten, 0, sizeof currentCellWritten);
    } else if (std::strcmp(name, "position") == 0) {
        state = ParseState::Position;
        delete currentPosition;
        currentPosition = new haPosition::Info;
    } else if (std::strcmp(name, "pos") == 0) {
        // A pos makes no record of its own: FillPos writes into the map that is open.
        state = ParseState::Pos;
    }
    if (!attributes || state == ParseState::None) return;

    // Values are taken by position; an element with fewer of them fills only what it has.
    const char* values[kMaxAttributes] = {};
    int count = 0;
    // The parser passes names and values in turn, ended by a null. {"number", "3", "id", "12",
    // null} gives values "3" and "12" and a count of 2; the names are not looked at, so the order
    // in the content file matters.
    while (count < kMaxAttributes && attributes[2 * count] && attributes[2 * count + 1]) {
        values[count] = attributes[2 * count + 1];
        ++count;
    }

    // A record with a number the battle cannot use is skipped whole, as one with an id out of range.
    if ((state == ParseState::Being || state == ParseState::Ability) && !HasUsableNumbers(name, values, count)) {
        if (state == ParseState::Being) {
            delete currentBeing;
            // With the pointer null, the closing tag finds nothing to store.
            currentBeing = nullptr;
        } else {
            delete currentAbility;
            currentAbility = nullptr;
        }
        state = ParseState::None;
        return;
    }
    // Unknown words are gathered while the record is filled and reported afterwards, so the list
    // has to start empty for each element.
    unknownKeywordCount = 0;
    switch (state) {
        case ParseState::Being: FillBeing(values, count); break;
        case ParseState::Ability: FillAbility(values, count); break;
        case ParseState::Map: FillMap(values, count); break;
        case ParseState::Pos: FillPos(values, count); break;
        case ParseState::Position: FillPosition(values, count); break;
        case ParseState::None: break;
    }
    // By now the attributes have all been read, so a failed check cannot leave the record half
    // filled.
    for (int i = 0; i < unknownKeywordCount; ++i) ENG_CHECK(false, unknownKeywords[i]);
    // Without this, an unknown element with attributes would be read as the last known kind,
    // through a current pointer that its closing tag has already cleared.
    state = ParseState::None;
}


void haResourceManager::FillBeing(const char** values, int count) {
    haBeing::Info& record = *currentBeing;
    if (count > 0) record.number = std::atoi(values[0]);
    if (count > 1) record.id = std::atoi(values[1]);
    if (!ReadKeyword(values, count, 2, kSides, record.side)) NoteUnknownKeyword("unknown being side");
    if (!ReadKeyword(values, count, 3, kBeingTypes, record.type)) NoteUnknownKeyword("unknown being type");
    if (!ReadKeyword(values, count, 4, kKinds, record.kind)) NoteUnknownKeyword("unknown being kind");
    if (!ReadKeyword(values, count, 5, kMoves, record.move)) NoteUnknownKeyword("unknown being move");
    float* stats[] = {&record.health, &record.attack, &record.defense, &record.luck, &record.morale, &record.speed};
    // Stats sit at indexes 6..11. With 9 attributes only health, attack and defense are set and
    // the other three keep their initial values.
    for (int i = 0; i < 6 && 6 + i < count; ++i) *stats[i] = ParseDecimal(values[6 + i]);
    int* ids[] = {&record.firstAbilityId, &record.firstAddonId, &record.secondAbilityId, &record.secondAddonId,
                  &record.reserved};
    // Ids sit at indexes 12..16; atoi gives 0 for text that does not start with a number.
    for (int i = 0; i < 5 && 12 + i < count; ++i) *ids[i] = std::atoi(values[12 + i]);
}

void haResourceManager::FillAbility(const char** values, int count) {
    haAbility::Info& record = *currentAbility;
    if (count > 0) record.number = std::atoi(values[0]);
    if (count > 1) record.id = std::atoi(values[1]);
    if (!ReadKeyword(values, count, 2, kInfluences, record.influence)) NoteUnknownKeyword("unknown ability influence");
    if (!ReadKeyword(values, count, 3, kAbilityTypes, record.type)) NoteUnknownKeyword("unknown ability type");
    if (!ReadKeyword(values, count, 4, kPurposes, record.purpose)) NoteUnknownKeyword("unknown ability purpose");
    if (!ReadKeyword(values, count, 5, kTactics, record.tactic)) NoteUnknownKeyword("unknown ability tactic");
    if (!ReadKeyword(values, count, 6, kElements, record.element)) NoteUnknownKeyword("unknown ability element");
    if (count > 7) record.power = ParseDecimal(values[7]);
    if (count > 8) record.powerSpread = ParseDecimal(values[8]);
    // Read as a decimal and then cut to a whole number, so "2.9" becomes 2. The limit in
    // NumberAttributes has already kept the value well inside the range of int.
    if (count > 9) record.duration = static_cast<int>(ParseDecimal(values[9]));
    if (count > 10) record.chance = ParseDecimal(values[10]);
    if (!ReadKeyword(values, count, 11, kEffects, record.effect)) NoteUnknownKeyword("unknown ability effect");
}

void haResourceManager::FillPosition(const char** values, int count) {
    haPosition::Info& record = *currentPosition;
    if (count > 0) record.id = std::atoi(values[0]);
    if (!ReadKeyword(values, count, 1, kPositionTypes, record.type)) NoteUnknownKeyword("unknown pos type");
    if (count > 2) record.abilityId = std::atoi(values[2]);
}

// Only the map's own attributes; its cells come from the pos elements that follow before the
// closing tag.
void haResourceManager::FillMap(const char** values, int count) {
    if (count > 0) currentMap->number = std::atoi(values[0]);
    if (count > 1) currentMap->id = std::atoi(values[1]);
}

void haResourceManager::FillPos(const char** values, int count) {
    if (!currentMap) {
        eng::Log::error("pos skipped: it stands outside a map");
        return;
    }
    // Other elements may leave attributes out, but a pos needs all three: without its column and
    // row there is no cell to write to.
    if (count < 3) {
        eng::Log::error("pos skipped in map %d: it has %d of its 3 attributes", currentMap->id, count);
        return;
    }
    int column = std::atoi(values[0]);
    int row = std::atoi(values[1]);
    // Guards the array index below. The skipped entry leaves its flag unset, so the cell it was
    // meant for counts as missing unless another pos sets it.
    if (column < 0 || column >= haMap::kColumns || row < 0 || row >= haMap::kRows) {
        eng::Log::error("pos (%d,%d) skipped in map %d: it is off the 7 x 9 board", column, row, currentMap->id);
        return;
    }
    // Cells are stored column by column, nine rows to a column: column 2, row 3 is cell 2 * 9 + 3
    // = 21.
    int cell = column * haMap::kRows + row;
    currentMap->cells[cell] = std::atoi(values[2]);
    // A second pos for the same cell replaces the first and is counted once.
    currentCellWritten[cell] = true;
}

void haResourceManager::endElement(void*, const char* name) {
    if (std::strcmp(name, "being") == 0) {
        StoreRecord(currentBeing, beings, kBeingBase, kBeingSlots, "being");
    } else if (std::strcmp(name, "map") == 0) {
        // Maps take a step of their own before StoreRecord, as their gaps must be filled while the
        // record is still open.
        StoreMap();
    } else if (std::strcmp(name, "position") == 0) {
        StoreRecord(currentPosition, positions, kPositionBase, kPositionSlots, "position kind");
    } else if (std::strcmp(name, "ability") == 0) {
        StoreRecord(currentAbility, abilities, kAbilityBase, kAbilitySlots, "ability");
    }
}

// An incomplete map is kept, not dropped: each cell without a pos becomes kPlainPosition, and one
// log line gives the number listed. Every cell of a stored map has thus been set.
void haResourceManager::StoreMap() {
    if (!currentMap) return;
    int missing = 0;
    for (int cell = 0; cell < haMap::kCells; ++cell) {
        if (currentCellWritten[cell]) continue;
        currentMap->cells[cell] = kPlainPosition;
        ++missing;
    }
    if (missing > 0)
        eng::Log::error("map %d lists %d of its %d positions; the rest are plain (%d)", currentMap->id,
                        haMap::kCells - missing, haMap::kCells, kPlainPosition);
    StoreRecord(currentMap, maps, kMapBase, kMapSlots, "map");
}

bool haResourceManager::HasUsableNumbers(const char* element, const char** values, int count) const {
    bool usable = true;
    for (const NumberAttribute& attribute : NumberAttributes()) {
        // An attribute the element does not carry is no error; the field keeps its initial value.
        if (std::strcmp(attribute.element, element) != 0 || attribute.index >= count) continue;
        if (IsUsableNumber(values[attribute.index], attribute.limit)) continue;
        // Goes on after a bad number, so that one run logs all of a record's faults. values[1] is
        // the id in both beings and abilities.
        eng::Log::error("%s: %s %s skipped: its %s \"%s\" is no number within -%g..%g", currentFile, element,
                        count > 1 ? values[1] : "?", attribute.name, values[attribute.index], attribute.limit,
                        attribute.limit);
        usable = false;
    }
    return usable;
}

void haResourceManager::NoteUnknownKeyword(const char* message) {
    // Messages past the limit are dropped. Only the pointer is kept, so a message must outlive the
    // element, as the string literals passed here do.
    if (unknownKeywordCount < kMaxUnknownKeywords) unknownKeywords[unknownKeywordCount++] = message;
}

// The content is held in attributes alone, so text between tags is ignored.
void haResourceManager::textHandler(void*, const char*, int) {}

// Runs after each file and again in the destructor. Setting the pointers to null makes a repeated
// call harmless, and resetting the state keeps one file's last element from affecting the next
// file.
void haResourceManager::DropCurrentRecords() {
    delete currentBeing;
    delete currentAbility;
    delete currentMap;
    delete currentPosition;
    currentBeing = nullptr;
    currentAbility = nullptr;
    currentMap = nullptr;
    currentPosition = nullptr;
    state = ParseState::None;
}
