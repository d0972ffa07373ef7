#include "haPlayerProfile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/KeyValueStore.h"
#include "haLocalizationManager.h"
#include "haSettingsManager.h"

namespace {

constexpr int kStoredMissions = 16;

std::string MissionKey(int number) {
    char key[32];
    std::snprintf(key, sizeof key, "mission_opened_%02d", number);
    return key;
}

}  // namespace

haPlayerProfile::haPlayerProfile() { Load(); }

haPlayerProfile::~haPlayerProfile() { Save(); }

bool haPlayerProfile::IsDeviceLanguageRussian() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return std::strncmp(value, "ru", 2) == 0;
    }
    return false;
}

void haPlayerProfile::Load() {
    eng::KeyValueStore& store = eng::KeyValueStore::shared();
    humansPlayer = store.getInt("humans_player", 0);
    afoulPlayer = store.getInt("afoul_player", 0);
    gameMode = store.getInt("game_mode", 0);
    sound = store.getBool("sound", true);
    music = store.getBool("music", true);
    language = store.getInt("language", IsDeviceLanguageRussian() ? 0 : 1);
    openedMissions.clear();
    for (int number = 1; number <= kStoredMissions; ++number)
        if (store.getBool(MissionKey(number), number == 1)) openedMissions.push_back(number);
}

void haPlayerProfile::Save() {
    eng::KeyValueStore& store = eng::KeyValueStore::shared();
    // The live values belong to the settings and strings managers; the profile's own fields
    // serve only when those were never created (this runs from the destructor at shutdown too).
    if (haSettingsManager::Exists()) {
        const haSettingsManager* settings = haSettingsManager::Instance();
        store.setInt("humans_player", static_cast<int>(settings->humans));
        store.setInt("afoul_player", static_cast<int>(settings->afoul));
        store.setInt("game_mode", static_cast<int>(settings->gameMode));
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
    for (int number = 1; number <= kStoredMissions; ++number) store.setBool(MissionKey(number), IsMissionOpened(number));
    store.flush();
}

bool haPlayerProfile::IsMissionOpened(int number) const {
    return std::find(openedMissions.begin(), openedMissions.end(), number) != openedMissions.end();
}

void haPlayerProfile::AddOpenedMission(int number) {
    if (IsMissionOpened(number)) return;
    openedMissions.push_back(number);
    Save();
}
