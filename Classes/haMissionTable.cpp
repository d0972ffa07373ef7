/*
 * Reads the campaign missions from an XML file while the table is constructed and answers look-ups
 * by mission and level. The parser calls startElement and endElement in file order: StartMission
 * checks a mission and copies its battle into all three levels of reading, StartLevel then alters
 * one of these, and endElement stores the result in missions. The member current ties the steps
 * together: while it is -1, level elements and closing tags have no effect, so a refused mission
 * leaves nothing behind. Problems go through Report and do not stop the reading.
 */
#include "haMissionTable.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Assets.h"
#include "core/Log.h"
#include "haKeyword.h"
#include "haResourceManager.h"

namespace {

using Level = haMissionTable::Level;
using Player = haMissionTable::Player;
using Mode = haMissionTable::Mode;

// Position i must hold the level whose enum value is i, because Find and StartLevel index the
// levels by that value while StartMission takes the level from here.
constexpr Level kLevelOrder[haMissionTable::kLevels] = {Level::Normal, Level::Veteran, Level::Heroic};

bool ParseNumber(const char* text, long low, long high, int& out) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // Accepts a number that fills the whole text: "12x" stops at the x, an empty text moves end
    // nowhere, and a value too large for long sets errno. The range is checked before the cast to
    // int, and out is untouched on failure.
    if (errno != 0 || end == text || *end != '\0' || value < low || value > high) return false;
    out = static_cast<int>(value);
    return true;
}

// Seven being ids by slot, -1 for an empty one.
bool ParseArmy(const char* text, int (&army)[haSettingsManager::kArmySlots]) {
    // Parsed into a local array first, so a list that fails halfway leaves the caller's army as it
    // was.
    int parsed[haSettingsManager::kArmySlots];
    int slot = 0;
    const char* start = text;
    for (;;) {
        const char* comma = std::strchr(start, ',');
        const std::string item = comma ? std::string(start, comma) : std::string(start);
        // Refuses a list with one item too many before it could write past the array; the check
        // after the loop refuses one that is too short. A trailing comma fails as well, since it
        // yields an extra, empty item.
        if (slot == haSettingsManager::kArmySlots) return false;
        int id = 0;
        const bool empty = item == "-1";
        if (!empty && !ParseNumber(item.c_str(), haResourceManager::kBeingBase,
                                   haResourceManager::kBeingBase + haResourceManager::kBeingSlots - 1, id))
            return false;
        parsed[slot++] = empty ? -1 : id;
        if (!comma) break;
        start = comma + 1;
    }
    if (slot != haSettingsManager::kArmySlots) return false;
    // The parameter is a reference to an array, so sizeof covers all its slots and not just a
    // pointer.
    std::memcpy(army, parsed, sizeof army);
    return true;
}

constexpr haKeyword<haBeing::Side> kSides[] = {{"humans", haBeing::Side::Humans}, {"afoul", haBeing::Side::Afoul}};
constexpr haKeyword<Mode> kModes[] = {{"killall", Mode::KillAll}, {"killking", Mode::KillKing}, {"captureflag", Mode::CaptureFlag}};
constexpr haKeyword<Player> kComputers[] = {{"easy", Player::Easy}, {"medium", Player::Medium}, {"hard", Player::Hard}};
constexpr haKeyword<Level> kLevelNames[] = {{"normal", Level::Normal}, {"veteran", Level::Veteran}, {"heroic", Level::Heroic}};

const char* Attribute(const char** attributes, const char* name) {
    // The list alternates names and values and ends with a null, hence the step of two.
    for (int i = 0; attributes && attributes[i]; i += 2)
        if (std::strcmp(attributes[i], name) == 0) return attributes[i + 1];
    return nullptr;
}

}  // namespace

haMissionTable::haMissionTable() {
    eng::SaxParser parser;
    parser.setDelegate(this);
    if (!parser.parse(eng::Assets::fullPath(kFile))) {
        Report("%s cannot be read: the campaign has no missions", kFile);
        // Missions read before the failure are dropped too, so a broken file gives an empty
        // campaign and not half of one.
        missions.clear();
        return;
    }
    // A mission that was refused while reading is reported here again, as it never reached the
    // table.
    for (int number = 1; number <= haSettingsManager::kMissions; ++number)
        if (!missions.count(number)) Report("%s: mission %d is not in it and cannot be played", kFile, number);
}

const char* haMissionTable::LevelName(Level level) {
    for (const auto& word : kLevelNames)
        if (word.value == level) return word.text;
    return "?";
}

Player haMissionTable::DefaultComputer(Level level) {
    switch (level) {
        case Level::Veteran:
            return Player::Medium;
        case Level::Heroic:
            return Player::Hard;
        default:
            return Player::Easy;
    }
}

const haMissionTable::Setup* haMissionTable::Find(int number, Level level) const {
    const auto found = missions.find(number);
    const int index = static_cast<int>(level);
    if (found == missions.end() || index < 0 || index >= kLevels) return nullptr;
    // Points into the table itself, so it is valid as long as the table lives and its entry stays.
    return &found->second.levels[index];
}

void haMissionTable::Report(const char* format, ...) {
    char line[320];
    va_list arguments;
    va_start(arguments, format);
    // A longer message is cut to fit the buffer, not refused.
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    // The finished line is passed as an argument, not as the format, since it may quote text from
    // the file that contains percent signs.
    eng::Log::error("%s", line);
    problems.emplace_back(line);
}

bool haMissionTable::ApplyAttribute(Setup& setup, const std::string& where, const char* name, const char* value) {
    bool read = true;
    if (std::strcmp(name, "humans") == 0) {
        read = ParseArmy(value, setup.humans);
    } else if (std::strcmp(name, "afoul") == 0) {
        read = ParseArmy(value, setup.afoul);
    } else if (std::strcmp(name, "mode") == 0) {
        read = haParseKeyword(value, kModes, setup.mode);
    } else if (std::strcmp(name, "map") == 0) {
        read = ParseNumber(value, haResourceManager::kMapBase,
                           haResourceManager::kMapBase + haResourceManager::kMapSlots - 1, setup.map);
    } else if (std::strcmp(name, "computer") == 0) {
        read = haParseKeyword(value, kComputers, setup.computer);
    } else if (std::strcmp(name, "note") == 0) {
        // The lower limit is 0, so "-1" is refused: a level can replace a note given by its
        // mission but cannot remove it.
        read = ParseNumber(value, 0, 99999, setup.note);
    } else {
        Report("%s: %s has an unknown attribute %s", kFile, where.c_str(), name);
        return false;
    }
    if (!read) Report("%s: %s has %s=\"%s\", which cannot be read", kFile, where.c_str(), name, value);
    return read;
}

void haMissionTable::startElement(void*, const char* name, const char** attributes) {
    if (std::strcmp(name, "mission") == 0) {
        StartMission(attributes);
    } else if (std::strcmp(name, "level") == 0) {
        StartLevel(attributes);
    }
}

void haMissionTable::StartMission(const char** attributes) {
    // Cleared before the checks, so every early return below leaves the mission refused and its
    // level elements skipped.
    current = -1;
    const char* numberText = Attribute(attributes, "number");
    int number = 0;
    if (!numberText || !ParseNumber(numberText, 1, haSettingsManager::kMissions, number)) {
        Report("%s: a mission has no number 1..%d and is left out", kFile, haSettingsManager::kMissions);
        return;
    }
    const std::string where = "mission " + std::to_string(number);
    Setup base{};
    // Zero is a valid note id, so the zeroed set-up needs an explicit "none".
    base.note = -1;
    const char* side = Attribute(attributes, "player");
    if (!side || !haParseKeyword(side, kSides, base.personSide)) {
        Report("%s: %s names no player side (humans or afoul) and is left out", kFile, where.c_str());
        return;
    }
    // The loop further down sees just the attributes that are present; without this check a
    // missing map or army would stay at zero unnoticed.
    for (const char* required : {"humans", "afoul", "mode", "map"}) {
        if (!Attribute(attributes, required)) {
            Report("%s: %s has no %s and is left out", kFile, where.c_str(), required);
            return;
        }
    }
    bool computerGiven = false;
    for (int i = 0; attributes && attributes[i]; i += 2) {
        const char* attribute = attributes[i];
        if (std::strcmp(attribute, "number") == 0 || std::strcmp(attribute, "player") == 0) continue;
        computerGiven = computerGiven || std::strcmp(attribute, "computer") == 0;
        // Stricter than in a level: one unknown or unreadable attribute refuses the whole mission,
        // because all levels start from it.
        if (!ApplyAttribute(base, where, attribute, attributes[i + 1])) {
            Report("%s: %s is left out", kFile, where.c_str());
            return;
        }
    }
    for (int index = 0; index < kLevels; ++index) {
        reading.levels[index] = base;
        // With no computer attribute the levels get Easy, Medium and Hard in turn. With
        // computer="hard" all three keep Hard, unless a level element changes it.
        if (!computerGiven) reading.levels[index].computer = DefaultComputer(kLevelOrder[index]);
        levelGiven[index] = false;
    }
    current = number;
}

void haMissionTable::StartLevel(const char** attributes) {
    if (current == -1) return;
    const std::string mission = "mission " + std::to_string(current);
    const char* levelName = Attribute(attributes, "name");
    Level level = Level::Normal;
    if (!levelName || !haParseKeyword(levelName, kLevelNames, level)) {
        Report("%s: %s has a level entry that names no level (normal, veteran or heroic); it is ignored", kFile,
               mission.c_str());
        return;
    }
    const int index = static_cast<int>(level);
    const std::string where = mission + " at " + levelName;
    if (levelGiven[index]) Report("%s: %s is given twice; the later entry changes it further", kFile, where.c_str());
    levelGiven[index] = true;
    // A bad attribute leaves the level as the mission element set it, so the level still plays.
    Setup changed = reading.levels[index];
    // Counts the attributes that were read, not values that differ: naming the mission's own map
    // again counts as a change. With a good mode and an unreadable map the count is 1, so the new
    // mode is kept and the map stays as it was.
    int changes = 0;
    for (int i = 0; attributes && attributes[i]; i += 2) {
        if (std::strcmp(attributes[i], "name") == 0) continue;
        if (std::strcmp(attributes[i], "player") == 0) {
            Report("%s: %s cannot change the player's side; it is ignored", kFile, where.c_str());
            continue;
        }
        if (ApplyAttribute(changed, where, attributes[i], attributes[i + 1])) ++changes;
    }
    if (changes == 0) {
        Report("%s: %s changes nothing; it plays as the mission element says", kFile, where.c_str());
        return;
    }
    // Written back to reading, so a second entry for the same level builds on the first.
    reading.levels[index] = changed;
}

void haMissionTable::endElement(void*, const char* name) {
    if (std::strcmp(name, "mission") != 0 || current == -1) return;
    if (missions.count(current)) Report("%s: mission %d is given twice; the later one is played", kFile, current);
    // Replaces an earlier mission of the same number. Had the later one been refused, current
    // would be -1 and the earlier one would stay.
    missions[current] = reading;
    current = -1;
}
