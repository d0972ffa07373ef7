/*
 * Keeps the player's choices and campaign progress in memory and mirrors them in the shared
 * key-value store. The constructor loads everything, and the setters change their field first and
 * then run a full Save, because Save writes from the fields. While the settings and localization
 * managers exist, Save takes the match settings and the language from them instead, and does not
 * copy those values back into the profile. Load also registers the merge rule for mission keys, so
 * it has to run before the first write, which the constructor ensures.
 */
#include "haPlayerProfile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/KeyValueStore.h"
#include "core/Log.h"
#include "haLocalizationManager.h"
#include "haSettingsManager.h"

namespace {

constexpr const char* kCampaignLevelKey = "campaign_level";
constexpr const char* kArmyHintSeenKey = "army_hint_seen";
constexpr int kLastLevel = static_cast<int>(haPlayerProfile::CampaignLevel::Heroic);

// "mission_opened_07", "mission_won_07", "mission_won_level_07".
std::string MissionKey(const char* kind, int number) {
    // The longest key built here, "mission_won_level_07", takes 20 characters plus the terminator,
    // so it fits; snprintf would cut a longer kind short without an error, and two cut keys could
    // then collide.
    char key[32];
    std::snprintf(key, sizeof key, "mission_%s_%02d", kind, number);
    return key;
}

// Progress only moves forward: a mission another copy of the game opened or won stays so, and
// the level it was won at only rises, whatever an older picture of the campaign in this copy says.
std::string KeepProgress(const std::string& stored, const std::string& mine) {
    // A stored "true" wins outright. Otherwise both texts are tried as numbers: stored "2" against
    // mine "0" keeps "2", while stored "false" is no number and gives way to mine.
    if (stored == "true") return stored;
    char* storedEnd = nullptr;
    char* mineEnd = nullptr;
    const long storedLevel = std::strtol(stored.c_str(), &storedEnd, 10);
    const long mineLevel = std::strtol(mine.c_str(), &mineEnd, 10);
    // For an empty text strtol also leaves the end pointer at the terminator, so emptiness is
    // tested apart; otherwise an empty value would pass for 0.
    const bool numbers = !stored.empty() && !mine.empty() && *storedEnd == '\0' && *mineEnd == '\0';
    return numbers && storedLevel > mineLevel ? stored : mine;
}

bool Contains(const std::vector<int>& numbers, int number) {
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

}  // namespace

haPlayerProfile::haPlayerProfile() { Load(); }

haPlayerProfile::~haPlayerProfile() { Save(); }

int haPlayerProfile::DeviceLanguage() {
    using Language = haLocalizationManager::Language;
    // The first variable with a non-empty value decides alone: LC_ALL "de_DE" with LANG "ru_RU"
    // gives En, since the break ends the search. Only the first two letters count, so
    // "ru_RU.UTF-8" is Ru.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        if (std::strncmp(value, "ru", 2) == 0) return static_cast<int>(Language::Ru);
        if (std::strncmp(value, "be", 2) == 0) return static_cast<int>(Language::By);
        break;
    }
    return static_cast<int>(Language::En);
}

void haPlayerProfile::Load() {
    eng::KeyValueStore& store = eng::KeyValueStore::shared();
    store.setMergeRule("mission_", KeepProgress);
    humansPlayer = store.getInt("humans_player", 0);
    afoulPlayer = store.getInt("afoul_player", 0);
    gameMode = store.getInt("game_mode", 0);
    sound = store.getBool("sound", true);
    music = store.getBool("music", true);
    language = store.getInt("language", DeviceLanguage());
    const int speed = store.getInt("animation_speed", 0);
    // Checked before the cast, so a stored 3 is logged and becomes Normal instead of an enum value
    // without a name.
    if (speed < 0 || speed > static_cast<int>(AnimationSpeed::Instant)) {
        eng::Log::error("stored animation speed %d is none of 0..2; the normal speed is used", speed);
        animationSpeed = AnimationSpeed::Normal;
    } else {
        animationSpeed = static_cast<AnimationSpeed>(speed);
    }
    armyHintSeen = store.getBool(kArmyHintSeenKey, false);
    // Load runs again after an import, so both collections start empty; otherwise missions of the
    // earlier store would stay and opened ones could be listed twice.
    openedMissions.clear();
    wonMissions.clear();
    for (int number = 1; number <= haSettingsManager::kMissions; ++number) {
        // The default opens mission 1 when the store has no key for it, so a first start has one
        // mission to play; the others default to closed.
        if (store.getBool(MissionKey("opened", number), number == 1)) openedMissions.push_back(number);
        // The level counts only together with the win, because Save also writes a level, 0, for
        // missions that were not won.
        if (!store.getBool(MissionKey("won", number), false)) continue;
        // A store from before the levels were kept holds only the win: it counts as Normal.
        const int level = store.getInt(MissionKey("won_level", number), 0);
        if (level < 0 || level > kLastLevel) {
            eng::Log::error("stored level %d of won mission %d is none of 0..%d; Normal is used", level, number,
                            kLastLevel);
            wonMissions[number] = CampaignLevel::Normal;
        } else {
            wonMissions[number] = static_cast<CampaignLevel>(level);
        }
    }
    const int level = store.getInt(kCampaignLevelKey, static_cast<int>(CampaignLevel::Normal));
    // Set first so that an out-of-range level leaves Normal, also on a reload where the field held
    // another level.
    campaignLevel = CampaignLevel::Normal;
    if (level >= static_cast<int>(CampaignLevel::Normal) && level <= kLastLevel)
        campaignLevel = static_cast<CampaignLevel>(level);
    else
        eng::Log::error("stored campaign level %d is none of 0..2; Normal is used", level);
}

void haPlayerProfile::Save() {
    eng::KeyValueStore& store = eng::KeyValueStore::shared();
    // The live values belong to the settings and strings managers; the profile's own fields
    // serve only when those were never created (this runs from the destructor at shutdown too).
    if (haSettingsManager::Exists()) {
        const haSettingsManager* settings = haSettingsManager::Instance();
        // A mission's controllers are the mission's; the store keeps the player's own.
        const haSettingsManager::QuickGameChoice quickGame = settings->QuickGame();
        store.setInt("humans_player", static_cast<int>(quickGame.humans));
        store.setInt("afoul_player", static_cast<int>(quickGame.afoul));
        store.setInt("game_mode", static_cast<int>(quickGame.mode));
        store.setBool("sound", settings->soundOn);
        store.setBool("music", settings->musicOn);
    } else {
        store.setInt("humans_player", humansPlayer);
        store.setInt("afoul_player", afoulPlayer);
        store.setInt("game_mode", gameMode);
        store.setBool("sound", sound);
        store.setBool("music", music);
    }
    store.setInt("language", haLocalizationManager::Exists()
                                 ? static_cast<int>(haLocalizationManager::Instance()->currentLanguage)
                                 : language);
    // Untouched missions are written too, as false and level 0; KeepProgress is the rule meant to
    // stop such values from undoing stored progress.
    for (int number = 1; number <= haSettingsManager::kMissions; ++number) {
        store.setBool(MissionKey("opened", number), IsMissionOpened(number));
        store.setBool(MissionKey("won", number), IsMissionWon(number));
        store.setInt(MissionKey("won_level", number), static_cast<int>(WonLevel(number)));
    }
    store.setInt(kCampaignLevelKey, static_cast<int>(campaignLevel));
    store.setInt("animation_speed", static_cast<int>(animationSpeed));
    store.setBool(kArmyHintSeenKey, armyHintSeen);
    store.flush();
}

// Saves even when the speed is unchanged, unlike the other setters, which return early.
void haPlayerProfile::SetAnimationSpeed(AnimationSpeed speed) {
    animationSpeed = speed;
    Save();
}

void haPlayerProfile::MarkArmyHintSeen() {
    if (armyHintSeen) return;
    armyHintSeen = true;
    Save();
}

bool haPlayerProfile::IsMissionOpened(int number) const { return Contains(openedMissions, number); }

void haPlayerProfile::AddOpenedMission(int number) {
    // Keeps openedMissions free of duplicates and spares a write to the store when nothing
    // changes.
    if (IsMissionOpened(number)) return;
    openedMissions.push_back(number);
    Save();
}

bool haPlayerProfile::IsMissionWon(int number) const { return wonMissions.count(number) != 0; }

haPlayerProfile::CampaignLevel haPlayerProfile::WonLevel(int number) const {
    const auto won = wonMissions.find(number);
    return won == wonMissions.end() ? CampaignLevel::Normal : won->second;
}

void haPlayerProfile::AddWonMission(int number, CampaignLevel level) {
    // The win is tested apart because WonLevel also answers Normal for a mission not yet won;
    // without that test a first win at Normal would be dropped. A mission won at Veteran (1)
    // ignores a later Normal (0) or Veteran win and takes a Heroic (2) one.
    if (IsMissionWon(number) && WonLevel(number) >= level) return;
    wonMissions[number] = level;
    Save();
}

void haPlayerProfile::SetCampaignLevel(CampaignLevel level) {
    if (level == campaignLevel) return;
    campaignLevel = level;
    Save();
}
