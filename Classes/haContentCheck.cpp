/*
 * Checks the game's content for faults and collects each one as a line of text. Run goes through
 * the raw XML files first, since the loaded tables no longer show duplicates, gaps or dropped
 * records, and then holds the tables against each other and against the strings. The checks pass
 * nothing to one another except the shared problem list, so their order settles only the order of
 * the lines, and one fault may turn up in several of them. Tables and strings are only read,
 * through references that must stay valid as long as the checker is used.
 */
#include "haContentCheck.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <iterator>
#include <set>

#include "core/Assets.h"
#include "core/SaxParser.h"
#include "haAbilityController.h"
#include "haLocalizationManager.h"
#include "haMap.h"
#include "haMissionTable.h"
#include "haResourceManager.h"
#include "haSettingsManager.h"

namespace {

struct ElementFormat {
    const char* name;
    int attributes;
    // Which attribute holds the id: the second everywhere but in positions.xml.
    int idIndex;
    int firstId;
    int lastId;
};

constexpr ElementFormat Format(const char* name, int attributes, int idIndex, int base, int slots) {
    // The last id is part of the range: a base of 100 with 5 slots gives 100..104.
    return {name, attributes, idIndex, base, base + slots - 1};
}

using Content = haResourceManager;
// What each content file holds, as the loader reads it: attributes by position, ids in range.
// In the order of the loader's file list, file by file.
const ElementFormat kFormats[] = {
    Format("being", 17, 1, Content::kBeingBase, Content::kBeingSlots),
    Format("map", 2, 1, Content::kMapBase, Content::kMapSlots),
    Format("ability", 12, 1, Content::kAbilityBase, Content::kAbilitySlots),
    Format("position", 3, 0, Content::kPositionBase, Content::kPositionSlots),
};
// Formats and paths are paired by index. Only their number is compared here, so a change in the
// order of the loader's list must be repeated in kFormats by hand.
static_assert(std::size(kFormats) == std::size(Content::kContentFiles), "one format per content file");

struct ContentFile {
    const char* path;
    const ElementFormat& record;
};

// Takes a va_list so that both variadic Report methods can pass their arguments on; va_start and
// va_end stay with them.
void AddProblem(std::vector<std::string>& problems, const char* format, va_list arguments) {
    char line[256];
    // A longer message is cut to 255 characters, never written past the buffer.
    std::vsnprintf(line, sizeof line, format, arguments);
    problems.emplace_back(line);
}

// The parser hands over names and values in turn, ended by a null: two attributes fill entries 0
// to 3 and entry 4 is null, which gives 2. A null array counts as 0.
int CountAttributes(const char** attributes) {
    int count = 0;
    while (attributes && attributes[2 * count]) ++count;
    return count;
}

// Reads one content file again for what the loaded tables no longer show.
class RawScan : public eng::SaxDelegate {
public:
    // Keeps references to both arguments, so the file description and the list must outlive the
    // scan.
    RawScan(const ContentFile& file, std::vector<std::string>& problems) : file(file), problems(problems) {}

    void startElement(void*, const char* name, const char** attributes) override {
        const int count = CountAttributes(attributes);
        const int idIndex = file.record.idIndex;
        if (std::strcmp(name, file.record.name) == 0) {
            // The value of attribute n stands at 2 * n + 1, so an id at index 1 is read from entry
            // 3. StartRecord has to come before CheckNumbers, whose messages name the recordId it
            // sets.
            StartRecord(count, count > idIndex ? attributes[2 * idIndex + 1] : nullptr);
            CheckNumbers(count, attributes);
        } else if (IsMapFile() && std::strcmp(name, "pos") == 0) {
            Pos(count, attributes);
        }
    }
    void endElement(void*, const char* name) override {
        // A map's end always follows its start, so StartRecord has sized cellsWritten before
        // EndMap reads it.
        if (IsMapFile() && std::strcmp(name, "map") == 0) EndMap();
    }
    void textHandler(void*, const char*, int) override {}

private:
    bool IsMapFile() const { return std::strcmp(file.record.name, "map") == 0; }

    void StartRecord(int count, const char* idText) {
        const ElementFormat& format = file.record;
        // A wrong count is reported but does not end the check, so one run can also show a bad id
        // or number in the same record.
        if (count != format.attributes) {
            Report("%s: a %s element has %d attributes instead of %d", file.path, format.name, count,
                   format.attributes);
        }
        // A missing id becomes -1, and text that does not begin with a number becomes 0.
        recordId = idText ? std::atoi(idText) : -1;
        if (recordId < format.firstId || recordId > format.lastId) {
            Report("%s: %s id %d is outside %d..%d", file.path, format.name, recordId, format.firstId, format.lastId);
        } else if (!seenIds.insert(recordId).second) {
            Report("%s: %s %d is defined twice; the later one wins", file.path, format.name, recordId);
        }
        if (IsMapFile()) {
            inMap = true;
            // Counting starts from zero for each map. This happens even when the map's id was
            // refused, so its cells are still checked.
            cellsWritten.assign(haMap::kCells, 0);
        }
    }

    // The loader skips such a record, so only the raw file can say which number was at fault.
    void CheckNumbers(int count, const char** attributes) {
        for (const Content::NumberAttribute& number : Content::NumberAttributes()) {
            // A number the record is too short to hold is passed over, as reading it would go
            // beyond the attribute array.
            if (std::strcmp(number.element, file.record.name) != 0 || number.index >= count) continue;
            const char* text = attributes[2 * number.index + 1];
            if (!Content::IsUsableNumber(text, number.limit))
                Report("%s: %s %d has %s %s, which is no number within -%g..%g", file.path, file.record.name,
                       recordId, number.name, text, number.limit, number.limit);
        }
    }

    // Counts one listed cell. The order of the tests matters: the count must be right before
    // entries 1 and 3 are read, and the cell must be on the board before it is used as an index. A
    // refused pos is not counted, so EndMap may report its map as incomplete too.
    void Pos(int count, const char** attributes) {
        if (!inMap) {
            Report("%s: a pos element stands outside a map", file.path);
            return;
        }
        if (count != 3) {
            Report("%s: a pos element of map %d has %d attributes instead of 3", file.path, recordId, count);
            return;
        }
        const int column = std::atoi(attributes[1]);
        const int row = std::atoi(attributes[3]);
        // Without this test a wrong row could pass for another cell: with 9 rows, column 0 and row
        // 9 would give index 9, which belongs to column 1 and row 0.
        if (column < 0 || column >= haMap::kColumns || row < 0 || row >= haMap::kRows) {
            Report("%s: map %d has a pos at (%d,%d), off the 7 x 9 board", file.path, recordId, column, row);
            return;
        }
        ++cellsWritten[column * haMap::kRows + row];
    }

    // Compares the number of different cells with the whole board. If 63 pos elements cover a
    // board of 63 cells but one cell comes twice, two lines result: the cell listed 2 times, and
    // 62 of 63 cells listed.
    void EndMap() {
        int listed = 0;
        for (int column = 0; column < haMap::kColumns; ++column) {
            for (int row = 0; row < haMap::kRows; ++row) {
                const int times = cellsWritten[column * haMap::kRows + row];
                if (times > 0) ++listed;
                if (times > 1) Report("%s: map %d lists cell (%d,%d) %d times", file.path, recordId, column, row, times);
            }
        }
        if (listed != haMap::kCells) {
            Report("%s: map %d lists %d of its %d cells", file.path, recordId, listed, haMap::kCells);
        }
        // Until the next map starts, a pos element now counts as standing outside.
        inMap = false;
    }

    // The attribute lets the compiler check the arguments against the format. The format is number
    // 2 because the hidden this pointer is number 1.
    void Report(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list arguments;
        va_start(arguments, format);
        AddProblem(problems, format, arguments);
        va_end(arguments);
    }

    const ContentFile& file;
    std::vector<std::string>& problems;
    std::set<int> seenIds;
    int recordId = -1;
    bool inMap = false;
    // How often the current map has listed each cell, column by column.
    std::vector<int> cellsWritten;
};

const char* SideName(haBeing::Side side) { return side == haBeing::Side::Humans ? "humans" : "afoul"; }

}  // namespace

haContentCheck::haContentCheck(const haResourceManager& content, const Strings& strings)
    : content(content), strings(strings) {}

const std::vector<int>& haContentCheck::InterfaceStringIds() {
    // The list is built at the first call and kept, so the returned reference stays valid. A
    // screen that starts using another fixed id needs it added here, or a missing text for it goes
    // unreported as an interface string.
    static const std::vector<int> ids = [] {
        std::vector<int> list;
        // Menus, setup screens, the battle, pause and results screens, the being panel and credits.
        for (int id = 0; id <= 30; ++id) list.push_back(id);
        // 31, 32, 41 and 50 are left out on purpose of the list's shape: no interface text is
        // asked for under them here.
        for (int id : {33, 34, 35, 36, 37, 38, 39, 40, 42, 43, 44, 45, 46, 47, 48, 49, 51, 52, 53, 54, 55, 56, 57,
                       58, 59, 60})
            list.push_back(id);
        // Campaign briefings and endings, then the rules pages.
        for (int id = 800; id <= 839; ++id) list.push_back(id);
        for (int id = 1400; id <= 1408; ++id) list.push_back(id);
        // The main menu's Continue.
        list.push_back(1500);
        // The closing lines of each mission won and lost, try again, the element on the being panel.
        for (int id = 1901; id <= 1916; ++id) list.push_back(id);
        for (int id = 1921; id <= 1936; ++id) list.push_back(id);
        for (int id = 1940; id <= 1941; ++id) list.push_back(id);
        for (int id = 1950; id <= 1959; ++id) list.push_back(id);
        return list;
    }();
    return ids;
}

std::vector<std::string> haContentCheck::Run() {
    // A second run starts afresh instead of repeating the lines of the first.
    problems.clear();
    CheckRawFiles();
    CheckBeings();
    CheckAbilities();
    CheckPositionKinds();
    CheckMaps();
    CheckMissions();
    CheckStrings();
    return problems;
}

void haContentCheck::Report(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    AddProblem(problems, format, arguments);
    va_end(arguments);
}

void haContentCheck::CheckRawFiles() {
    for (size_t i = 0; i < std::size(kFormats); ++i) {
        // Declared before the scan, which refers to it. A new scan for each file also keeps the
        // seen ids apart, so files do not clash with each other.
        const ContentFile file{Content::kContentFiles[i], kFormats[i]};
        RawScan scan(file, problems);
        eng::SaxParser parser;
        parser.setDelegate(&scan);
        // The scan writes straight into the problem list, so whatever it found before a file
        // failed to parse stays there, followed by this line.
        if (!parser.parse(eng::Assets::fullPath(file.path))) Report("%s cannot be read", file.path);
    }
}

// Goes over the beings twice. The first pass wants each side's id range filled without a gap; the
// second takes every being slot, skips the empty ones and checks the values and abilities of the
// rest.
void haContentCheck::CheckBeings() {
    for (haBeing::Side side : {haBeing::Side::Humans, haBeing::Side::Afoul}) {
        const int first = Content::FirstBeingOf(side);
        const int last = first + Content::kSideBeings - 1;
        std::set<int> numbers;
        for (int id = first; id <= last; ++id) {
            const haBeing::Info* being = content.GetBeingInfo(id);
            if (!being) {
                Report("being %d is missing: ids %d..%d are the 28 beings of the %s", id, first,
                       last, SideName(side));
                continue;
            }
            // A being of the wrong side is reported and still takes part in the number check,
            // because the numbers are compared within the id range.
            if (being->side != side) {
                Report("being %d belongs to the %s, but ids %d..%d are for the %s", id, SideName(being->side), first,
                       last, SideName(side));
            }
            // The army pickers order a side by number; a tie leaves the order to chance.
            if (!numbers.insert(being->number).second) {
                Report("being %d shares display number %d with another %s being", id, being->number,
                       SideName(side));
            }
        }
    }
    const int called = haAbilityController::kCalledKindId;
    if (!content.GetBeingInfo(called)) Report("being %d, the one that calling summons, is missing", called);

    for (int id = Content::kBeingBase; id < Content::kBeingBase + Content::kBeingSlots; ++id) {
        const haBeing::Info* being = content.GetBeingInfo(id);
        if (!being) continue;
        if (being->health <= 0) Report("being %d has health %g; it would start dead", id, being->health);
        // Damage is reduced by defense percent: at 100 or more a blow would heal.
        if (being->defense < 0 || being->defense >= 100)
            Report("being %d has defense %g, outside 0..99", id, being->defense);
        const float chanceScale = haAbilityController::kChanceScale;
        // Both ends are allowed: luck or morale of exactly 0 or exactly kChanceScale passes.
        if (being->luck < 0 || being->luck > chanceScale)
            Report("being %d has luck %g, outside 0..%g", id, being->luck, chanceScale);
        if (being->morale < 0 || being->morale > chanceScale)
            Report("being %d has morale %g, outside 0..%g", id, being->morale, chanceScale);
        if (being->speed < 0) Report("being %d has speed %g, below 0", id, being->speed);
        CheckAbilityReference(id, "first ability", being->firstAbilityId, false);
        CheckAbilityReference(id, "first add-on", being->firstAddonId, true);
        CheckAbilityReference(id, "second ability", being->secondAbilityId, false);
        CheckAbilityReference(id, "second add-on", being->secondAddonId, true);
    }
}

void haContentCheck::CheckAbilityReference(int beingId, const char* slot, int abilityId, bool mayBeNone) {
    // -1 stands for an empty add-on slot and passes only where the caller allows it. The two main
    // abilities have to exist.
    if (mayBeNone && abilityId == -1) return;
    if (!content.GetAbilityInfo(abilityId)) Report("being %d: its %s %d is no ability", beingId, slot, abilityId);
}

// Looks at abilities from both directions: first whether each type is used by some being, then
// whether the markers and each ability's own values are right.
void haContentCheck::CheckAbilities() {
    std::set<haAbility::Type> used;
    for (int id = Content::kBeingBase; id < Content::kBeingBase + Content::kBeingSlots; ++id) {
        const haBeing::Info* being = content.GetBeingInfo(id);
        if (!being) continue;
        for (int abilityId : {being->firstAbilityId, being->firstAddonId, being->secondAbilityId, being->secondAddonId}) {
            // An empty add-on or a wrong reference finds no ability and is passed over, since
            // CheckBeings already reports the wrong ones.
            if (const haAbility::Info* ability = content.GetAbilityInfo(abilityId)) used.insert(ability->type);
        }
    }
    // The loop relies on TwoStage being the last enumerator; a type added after it would not be
    // checked.
    for (int value = 0; value <= static_cast<int>(haAbility::Type::TwoStage); ++value) {
        const auto type = static_cast<haAbility::Type>(value);
        // 18 has no behaviour, and effect markers are made by the battle itself.
        if (value == 18 || type == haAbility::Type::Effect) continue;
        if (!used.count(type)) Report("no being has an ability of type %d", value);
    }

    // The loop above leaves effect markers out, so these two are looked up by their ids.
    for (int id : {haAbilityController::kLuckMarkerId, haAbilityController::kMoraleMarkerId}) {
        const haAbility::Info* marker = content.GetAbilityInfo(id);
        if (!marker) {
            Report("ability %d, the %s marker, is missing", id, id == haAbilityController::kLuckMarkerId ? "luck" : "morale");
        } else if (marker->type != haAbility::Type::Effect) {
            Report("ability %d is a marker and must have type effect", id);
        }
    }
    for (int id = Content::kAbilityBase;
         id < Content::kAbilityBase + Content::kAbilitySlots; ++id) {
        const haAbility::Info* ability = content.GetAbilityInfo(id);
        if (!ability) continue;
        // The chance is a fraction here: 0.25 passes and 25 is reported, unlike a being's luck,
        // which is measured against kChanceScale.
        if (ability->chance < 0 || ability->chance > 1)
            Report("ability %d has chance %g, outside 0..1", id, ability->chance);
        if (ability->duration < 0) Report("ability %d has duration %d, below 0", id, ability->duration);
    }
}

void haContentCheck::CheckPositionKinds() {
    const haPosition::Info* plain = content.GetPositionInfo(Content::kPlainPosition);
    if (!plain) {
        Report("position kind %d, the plain position, is missing", Content::kPlainPosition);
    } else if (plain->type != haPosition::Type::Nothing) {
        Report("position kind %d, the plain position, must have type nothing", Content::kPlainPosition);
    }
    for (int id = Content::kPositionBase; id < Content::kPositionBase + Content::kPositionSlots; ++id) {
        const haPosition::Info* kind = content.GetPositionInfo(id);
        // The ability id is looked at only for kinds that apply an ability; for the others it may
        // hold anything.
        if (kind && kind->type == haPosition::Type::Ability && !content.GetAbilityInfo(kind->abilityId))
            Report("position kind %d applies ability %d, which does not exist", id, kind->abilityId);
    }
}

void haContentCheck::CheckMaps() {
    for (int id = Content::kMapBase; id < Content::kMapBase + Content::kMapSlots; ++id) {
        const haMap::Info* map = content.GetMapInfo(id);
        if (!map) {
            Report("map %d is missing", id);
            continue;
        }
        int flags = 0;
        for (int column = 0; column < haMap::kColumns; ++column) {
            for (int row = 0; row < haMap::kRows; ++row) {
                // The same column-first index as in the raw scan: with 9 rows, column 2 and row 3
                // give 21.
                const int kindId = map->cells[column * haMap::kRows + row];
                const haPosition::Info* kind = content.GetPositionInfo(kindId);
                if (!kind) {
                    Report("map %d: cell (%d,%d) has position kind %d, which does not exist", id, column, row, kindId);
                    // Without a kind there is no type to read, so the cell cannot count as a flag
                    // either.
                    continue;
                }
                if (kind->type != haPosition::Type::Flag) continue;
                ++flags;
                // Beings move over every kind of cell, so any flag off the home rows can be reached
                // by both sides; one on a home row would be held from the first turn.
                if (row == 0 || row == haMap::kRows - 1)
                    Report("map %d: its flag at (%d,%d) lies on a home row", id, column, row);
            }
        }
        // Ids from kFlagMapBase up need exactly one flag and lower ids none. A flag on a home row
        // still counts, so a single misplaced one brings the home row line but not this one.
        if (id >= Content::kFlagMapBase && flags != 1) {
            Report("map %d is for capturing the flag but has %d flag cells instead of one", id, flags);
        } else if (id < Content::kFlagMapBase && flags != 0) {
            Report("map %d is no capture-the-flag map but has %d flag cells", id, flags);
        }
    }
}

// What is wrong with one level's set-up of a mission, without the mission's name.
std::vector<std::string> haContentCheck::SetupProblems(const haMissionTable::Setup& setup) const {
    // The lines name neither mission nor level, so CheckMissions can compare those of two levels
    // as plain text. It also recognises the openings "is fought" and "has briefing", so rewording
    // them here means changing them there.
    std::vector<std::string> found;
    char line[200];
    struct Army {
        haBeing::Side side;
        const int* slots;
    };
    for (const Army& army : {Army{haBeing::Side::Humans, setup.humans}, Army{haBeing::Side::Afoul, setup.afoul}}) {
        for (int slot = 0; slot < haSettingsManager::kArmySlots; ++slot) {
            const int id = army.slots[slot];
            // An empty slot is fine anywhere but at the king's place, which is tested after the
            // loop.
            if (id == -1) continue;
            const haBeing::Info* being = content.GetBeingInfo(id);
            if (!being) {
                std::snprintf(line, sizeof line, "%s slot %d holds being %d, which does not exist", SideName(army.side),
                              slot, id);
            } else if (being->side != army.side) {
                std::snprintf(line, sizeof line, "%s slot %d holds being %d of the %s", SideName(army.side), slot, id,
                              SideName(being->side));
            } else {
                // Skips the line at the end of the loop body, which both faulty cases share;
                // otherwise a sound being would add the text left in the buffer.
                continue;
            }
            found.emplace_back(line);
        }
        if (army.slots[haSettingsManager::kKingSlot] == -1) {
            std::snprintf(line, sizeof line, "the %s army has no king: slot %d is empty", SideName(army.side),
                          haSettingsManager::kKingSlot);
            found.emplace_back(line);
        }
    }
    // -1 means the mission has no note. Any other id must be found and have text in each of the
    // three languages.
    if (setup.note != -1) {
        const auto text = strings.find(setup.note);
        if (text == strings.end() || text->second.ru.empty() || text->second.en.empty() || text->second.by.empty()) {
            std::snprintf(line, sizeof line, "has briefing note %d, which is not a text in all three languages",
                          setup.note);
            found.emplace_back(line);
        }
    }
    if (!content.GetMapInfo(setup.map)) {
        std::snprintf(line, sizeof line, "is fought on map %d, which does not exist", setup.map);
        found.emplace_back(line);
    }
    return found;
}

// Reports the table's own problems first, then those of each level, and gathers every fielded
// being on the way for the last check.
void haContentCheck::CheckMissions() {
    const haMissionTable table;
    for (const std::string& problem : table.Problems()) problems.push_back(problem);
    std::set<int> fielded;
    for (int mission = 1; mission <= haSettingsManager::kMissions; ++mission) {
        const haMissionTable::Setup* normal = table.Find(mission, haMissionTable::Level::Normal);
        if (!normal) continue;
        // A level repeats what it takes over from the mission element; only its own faults are its.
        const std::vector<std::string> normalProblems = SetupProblems(*normal);
        for (const haMissionTable::Level level : {haMissionTable::Level::Normal, haMissionTable::Level::Veteran,
                                                  haMissionTable::Level::Heroic}) {
            // Counts on Find having a set-up for each level of a mission that has a normal one.
            const haMissionTable::Setup& setup = *table.Find(mission, level);
            for (const int* army : {setup.humans, setup.afoul})
                for (int slot = 0; slot < haSettingsManager::kArmySlots; ++slot) fielded.insert(army[slot]);
            const bool isNormal = level == haMissionTable::Level::Normal;
            for (const std::string& problem : isNormal ? normalProblems : SetupProblems(setup)) {
                // A fault with the same text at the normal level has already been reported for the
                // mission. If normal has a bad slot 2 and veteran has bad slots 2 and 4, veteran
                // adds only the line for slot 4.
                if (!isNormal && std::count(normalProblems.begin(), normalProblems.end(), problem)) continue;
                // Calling rfind with position 0 tests how the text begins. A map fault then reads
                // "mission 3 is fought on map 9, which does not exist", while an army fault gets a
                // colon: "mission 3: humans slot 2 holds being ...".
                const bool sentence = problem.rfind("is fought", 0) == 0 || problem.rfind("has briefing", 0) == 0;
                const char* separator = sentence ? " " : ": ";
                if (isNormal) {
                    Report("mission %d%s%s", mission, separator, problem.c_str());
                } else {
                    Report("mission %d at %s%s%s", mission, haMissionTable::LevelName(level), separator,
                           problem.c_str());
                }
            }
        }
    }
    // Being fielded at one level by either army is enough, since the set was filled from all three
    // levels.
    for (int id = Content::kOwnBeingFirst; id < Content::kBeingBase + Content::kBeingSlots; ++id) {
        if (content.GetBeingInfo(id) && !fielded.count(id))
            Report("being %d is in no side's roster, and no mission fields it", id);
    }
}

// A missing string gives one line and ends the check; one that exists gives a line for each empty
// language, so up to three.
void haContentCheck::CheckString(int id, const char* what) {
    const auto found = strings.find(id);
    if (found == strings.end()) {
        Report("string %d (%s) is missing", id, what);
        return;
    }
    const haLocalizationManager::String& text = found->second;
    const struct {
        const std::string* text;
        const char* language;
    } languages[] = {{&text.ru, "Russian"}, {&text.en, "English"}, {&text.by, "Belarusian"}};
    for (const auto& language : languages) {
        if (language.text->empty()) Report("string %d (%s) has no %s text", id, what, language.language);
    }
}

void haContentCheck::CheckStrings() {
    for (int id : InterfaceStringIds()) CheckString(id, "interface");
    // A being's or ability's id is also the id of its name, and the description lies
    // kDescriptionOffset above it. Empty slots are skipped, as they need no text.
    for (int id = Content::kBeingBase; id < Content::kBeingBase + Content::kBeingSlots; ++id) {
        if (!content.GetBeingInfo(id)) continue;
        CheckString(id, "being name");
        CheckString(id + haLocalizationManager::kDescriptionOffset, "being description");
    }
    for (int id = Content::kAbilityBase;
         id < Content::kAbilityBase + Content::kAbilitySlots; ++id) {
        if (!content.GetAbilityInfo(id)) continue;
        CheckString(id, "ability name");
        CheckString(id + haLocalizationManager::kDescriptionOffset, "ability description");
    }
}
