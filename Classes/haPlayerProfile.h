#pragma once
#include <vector>

#include "haSingleton.h"

// What survives a restart: controllers, mode, sound, music, language and the open missions,
// kept in the platform's key-value store.
class haPlayerProfile : public haSingleton<haPlayerProfile> {
public:
    haPlayerProfile();
    // Saves.
    ~haPlayerProfile() override;

    void Load();
    // Writes the live values of the match settings and the language, then flushes the store.
    void Save();
    bool IsMissionOpened(int number) const;
    // Saves at once when the mission is newly opened.
    void AddOpenedMission(int number);

    // Desktop: the first non-empty of LC_ALL, LC_MESSAGES, LANG starts with "ru".
    static bool IsDeviceLanguageRussian();

    std::vector<int> openedMissions;
    int humansPlayer = 0;
    int afoulPlayer = 0;
    int gameMode = 0;
    bool sound = true;
    bool music = true;
    int language = 1;
};
