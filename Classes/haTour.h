#pragma once
#include <string>
#include <vector>

#include "haScreenManager.h"
#include "scene/Geometry.h"

// Plays the game through all fifteen screens, each in a state a player would see (a battle
// under way, a briefing, an army half chosen, the results of a battle that ended), and writes
// one picture per screen, DIR/scene-NN.png by scene id; and moments worth a look of their own,
// DIR/state-NAME.png (kStates): an empty army with its hint, a person's battle, a lost mission.
// Played in the given language (a haLocalizationManager::Language number), or in the device's
// when it is -1. Runs the whole game itself, on a store of its own, so the player's settings and progress stay as they
// were. Needs the renderer of an SdlRuntime.
class haTour {
public:
    static constexpr float kFrame = 1.0f / 60;
    // Long stretches (the battle played to its end) run in coarser frames.
    static constexpr float kFastFrame = 0.1f;
    // Playing the battle to its end: no picture is taken of these frames.
    static constexpr float kFastestFrame = 0.25f;
    static constexpr float kBattleSeconds = 8.0f;
    static constexpr float kBattleEndLimitSeconds = 600.0f;
    // Turns the person's battle may pass looking for a being with targets.
    static constexpr int kPersonTurns = 8;
    // The moments of a person's battle, in the order they are shot.
    static constexpr const char* kStates[] = {"army-hint",        "battle-armed",     "battle-refused",
                                                 "battle-card",      "battle-panel",     "battle-following",
                                                 "battle-last-turn", "battle-ground",    "mission-lost"};
    static constexpr int kStateCount = sizeof kStates / sizeof kStates[0];

    explicit haTour(std::string directory, int language = -1);

    // False (logged) when the folder or a picture could not be written.
    bool Run();

    // The pictures written, in the order of the visit.
    const std::vector<std::string>& GetPictures() const { return pictures; }
    // Scenes that had no screen when their picture was taken.
    const std::vector<int>& GetEmptyScenes() const { return emptyScenes; }

    static std::string PictureName(haScreenManager::Scenes id);
    static std::string StatePictureName(const char* state);

private:
    // The game plays on a store in a fresh temporary folder, removed afterwards.
    bool UseScratchStore();
    void RestoreStore();
    void Visit();
    void Enter(haScreenManager::Scenes id, bool renew = false);
    void Shoot(haScreenManager::Scenes id);
    // The battle's own end, or the results screen entered by hand when it takes too long.
    void PlayBattleToItsEnd();
    // A person's battle against the computer: an ability armed with its previews, a refused tap,
    // the acting being's panel on its second page, the computer's turn played back, the card
    // of the last turn, the card of a held empty cell.
    void VisitPersonBattle();
    bool WaitForPersonTurn();
    void TouchAt(const eng::Vec2& point, bool release = true);
    void ShootState(const char* state);
    void Save(const std::string& name);

    std::string directory;
    int language;
    std::string playerStorePath;
    std::string scratchFolder;
    std::vector<std::string> pictures;
    std::vector<int> emptyScenes;
    bool ok = true;
};
