#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "haBeing.h"
#include "haPlayerProfile.h"
#include "haSingleton.h"

class haGameSettingsListener;
class haKingListener;
class haMissionTable;
class haSettingsListener;

// Everything that defines the next battle: controllers, mode, armies, kings, map, mission,
// and the sound and music switches. Sets up the campaign's missions from the missions file.
class haSettingsManager : public haSingleton<haSettingsManager> {
public:
    enum class Player : int { Person = 0, Easy = 1, Medium = 2, Hard = 3 };
    // Also the string ids of the modes' names.
    enum class Mode : int { KillAll = 28, KillKing = 29, CaptureFlag = 30 };

    static constexpr int kArmySlots = 7;
    // Where a mission's or a fixed army's king stands.
    static constexpr int kKingSlot = 3;
    static constexpr int kMissions = 16;
    // Two chains of missions: 1..8 the humans play, 9..16 the afoul.
    static constexpr int kChainLength = kMissions / 2;

    // Controllers, mode, sound and music come from the player profile.
    haSettingsManager();
    ~haSettingsManager() override;
    // Takes them from the profile again (progress was imported), telling the listeners.
    void TakeFromProfile();

    void SetHumans(Player player);
    void SetAfoul(Player player);
    void SetGameMode(Mode mode);
    void SetHumansKing(int beingId);
    void SetAfoulKing(int beingId);
    void SetSoundOn(bool on);
    void SetMusicOn(bool on);

    // Into the first empty slot; false when the army is full.
    bool AddHumansBeing(int id);
    bool AddAfoulBeing(int id);
    // Empties the first slot holding `id`; kings stay as they are.
    bool RemoveHumansBeing(int id);
    bool RemoveAfoulBeing(int id);
    bool ContainsHumansBeing(int id) const;
    bool ContainsAfoulBeing(int id) const;
    bool IsAlreadySelected(int id) const;
    void ClearBeings();
    // An empty army is filled with seven random beings of its side.
    void ValidateHumans();
    void ValidateAfouls();

    // A being of that side in neither army; -1 when every one of them is taken.
    int GetRandomBeing(haBeing::Side side) const;
    // A random army slot.
    int GetRandomKing() const;
    int GetRandomMap() const;
    // Random armies, kings and map; controllers and mode stay.
    void GenerateFastGame();
    // 1..16 set that mission up as the missions file gives it at the profile's campaign level;
    // any other number is only stored. Entering a mission sets the quick game's controllers and mode aside,
    // leaving it for a number outside 1..16 brings them back and takes the mission's own beings out
    // of the armies it leaves.
    void SetMission(int number);
    static bool IsMissionNumber(int number) { return number >= 1 && number <= kMissions; }
    // The missions file holds a playable entry for it at the profile's campaign level.
    bool HasMission(int number) const;
    // Read from the missions file the first time a mission is asked for.
    const haMissionTable& Missions() const;
    // The side the person plays in mission `number` (1..16).
    static haBeing::Side MissionSide(int number);
    // Mission 8 or 16: winning it ends its chain.
    static bool IsLastOfChain(int number);
    // The battle just ended was a campaign mission, and the person's side won it.
    bool IsMissionWon() const;
    // That win ended its chain, so the chain's ending page comes next.
    bool IsChainEnded() const;
    // After a battle: a won mission is marked won in the profile and opens the mission after it
    // (winning 8 opens the afoul chain; 16 has none after it). A lost one changes nothing.
    void RecordMissionResult() const;
    // What a side's controller does to the damage it deals: a computer at Easy deals less, at
    // Hard more; a person, Medium and a side at full power deal plain damage.
    float DamageFactor(haBeing::Side side) const;

    // What the player chose for quick games: the live controllers and mode outside a mission,
    // the ones set aside while a mission plays with its own.
    struct QuickGameChoice {
        Player humans;
        Player afoul;
        Mode mode;
    };
    QuickGameChoice QuickGame() const;

    Player humans = Player::Person;
    Player afoul = Player::Person;
    int humansKing = -1;
    int afoulKing = -1;
    Mode gameMode = Mode::KillAll;
    int map = 0;
    bool soundOn = true;
    bool musicOn = true;
    int mission = -1;
    haBeing::Side winner = haBeing::Side::Humans;
    haGameSettingsListener* gameSettingsListener = nullptr;
    haKingListener* humansKingListener = nullptr;
    haKingListener* afoulKingListener = nullptr;
    haSettingsListener* settingsListener = nullptr;
    int humansBeings[kArmySlots] = {-1, -1, -1, -1, -1, -1, -1};
    int afoulBeings[kArmySlots] = {-1, -1, -1, -1, -1, -1, -1};
    // The simulator's stand-in for a person: a side that searches at its computer level but
    // deals the damage a person deals. The game never sets these.
    bool humansFullPower = false;
    bool afoulFullPower = false;
    // The seed of the next battle when it was settled before the battle is built (a seeded demo
    // whose battle screen waits for its pictures); otherwise the battle draws one as it begins.
    std::optional<uint64_t> nextBattleSeed;
    // The settled seed, which only one battle plays from, or a new one.
    uint64_t TakeBattleSeed();

private:
    QuickGameChoice keptQuickGame = {Player::Person, Player::Person, Mode::KillAll};
    static bool AddTo(int* army, int id);
    static bool RemoveFrom(int* army, int id);
    static bool Contains(const int* army, int id);
    void FillRandomly(int* army, haBeing::Side side);
    // Copies a mission's army, emptying (with a log line) the slots of beings the content lacks.
    static void KeepKnownBeings(const int* from, int* army, int number, const char* level);
    // The armies a mission leaves behind go on into quick games, which its own beings must not.
    void DropOwnBeings();
    mutable std::unique_ptr<haMissionTable> missionTable;
};
