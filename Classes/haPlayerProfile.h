#pragma once
#include <map>
#include <vector>

#include "haSingleton.h"

// What survives a restart: controllers, mode, sound, music, language, the open and the won
// missions and the campaign's difficulty, kept in the platform's key-value store.
class haPlayerProfile : public haSingleton<haPlayerProfile> {
public:
    // How hard the campaign is: each level plays the missions as the missions file sets them up
    // for it. Stored under "campaign_level" as 0, 1, 2.
    enum class CampaignLevel : int { Normal = 0, Veteran = 1, Heroic = 2 };

    haPlayerProfile();
    // Saves.
    ~haPlayerProfile() override;

    void Load();
    // Writes the live values of the match settings and the language, then flushes the store.
    void Save();
    bool IsMissionOpened(int number) const;
    // Saves at once when the mission is newly opened.
    void AddOpenedMission(int number);
    bool IsMissionWon(int number) const;
    // The hardest level the mission was won at; Normal for one never won.
    CampaignLevel WonLevel(int number) const;
    // Saves at once when the mission is won for the first time or at a harder level than before.
    void AddWonMission(int number, CampaignLevel level);
    // Saves at once when the level changes.
    void SetCampaignLevel(CampaignLevel level);

    // How fast the board plays what happened: the key animation_speed holds one of these.
    enum class AnimationSpeed : int { Normal = 0, Fast = 1, Instant = 2 };
    // Kept at once, like every choice of the settings screen.
    void SetAnimationSpeed(AnimationSpeed speed);
    // The army screens' hint has done its job once a being was dragged into an army; stored
    // under "army_hint_seen", which stores from before it read as not seen. Saves at once.
    void MarkArmyHintSeen();

    // The language of a first start, from the first non-empty of LC_ALL, LC_MESSAGES, LANG
    // (the browser build sets LANG from the browser's language): 0 for "ru", 2 for "be", else 1.
    static int DeviceLanguage();

    std::vector<int> openedMissions;
    // Mission number to the hardest level it was won at.
    std::map<int, CampaignLevel> wonMissions;
    CampaignLevel campaignLevel = CampaignLevel::Normal;
    int humansPlayer = 0;
    int afoulPlayer = 0;
    int gameMode = 0;
    bool sound = true;
    bool music = true;
    int language = 1;
    AnimationSpeed animationSpeed = AnimationSpeed::Normal;
    bool armyHintSeen = false;
};
