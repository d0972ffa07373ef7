#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/SaxParser.h"
#include "haPlayerProfile.h"
#include "haSettingsManager.h"

// The sixteen campaign missions as the missions file describes them, one set-up for each
// campaign level. A mission element holds the battle every level starts from; a level element
// inside it changes only what it names (armies, mode, map, the computer's level, a line of the
// briefing that says what changed), so Veteran
// and Heroic can field other armies and kings than Normal, not only a stronger computer.
class haMissionTable : public eng::SaxDelegate {
public:
    using Level = haPlayerProfile::CampaignLevel;
    using Player = haSettingsManager::Player;
    using Mode = haSettingsManager::Mode;
    static constexpr const char* kFile = "settings/missions.xml";
    static constexpr int kLevels = 3;

    struct Setup {
        int humans[haSettingsManager::kArmySlots];
        int afoul[haSettingsManager::kArmySlots];
        haBeing::Side personSide;
        Player computer;
        Mode mode;
        int map;
        // A last paragraph of the briefing (a string id) telling how this level's battle differs
        // from the one the story tells, or -1.
        int note;
    };

    // Reads the file under the assets root; every problem is logged once and kept.
    haMissionTable();

    // Null when the file has no usable entry for that mission.
    const Setup* Find(int number, Level level) const;
    // What was wrong with the file, one line each, in the order met.
    const std::vector<std::string>& Problems() const { return problems; }

    static const char* LevelName(Level level);
    // The computer's level at a campaign level when the mission names none.
    static Player DefaultComputer(Level level);

    void startElement(void* ctx, const char* name, const char** attributes) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void*, const char*, int) override {}

private:
    struct Entry {
        Setup levels[kLevels];
    };

    void StartMission(const char** attributes);
    void StartLevel(const char** attributes);
    // Writes one attribute into `setup`; false, with a problem, when it is unknown or unreadable.
    bool ApplyAttribute(Setup& setup, const std::string& where, const char* name, const char* value);
    void Report(const char* format, ...) __attribute__((format(printf, 2, 3)));

    std::map<int, Entry> missions;
    std::vector<std::string> problems;
    // The mission being read, -1 between missions or inside one that was refused.
    int current = -1;
    Entry reading{};
    bool levelGiven[kLevels] = {};
};
