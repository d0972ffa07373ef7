/*
 * Holds the choices that define the next battle and tells listeners when the setters change them.
 * Controllers, mode and the two switches start from the player profile; an army is an array of
 * seven being ids in which -1 is an empty slot, filled one by one, at random or from the missions
 * table. SetMission puts a mission's choices in place of the quick game's and brings those back on
 * leaving. After the battle, the stored mission number and the winner decide what goes into the
 * profile.
 */
#include "haSettingsManager.h"

#include "core/Log.h"
#include "haGameSettingsListener.h"
#include "haKingListener.h"
#include "haMissionTable.h"
#include "haPlayerProfile.h"
#include "haRandom.h"
#include "haResourceManager.h"
#include "haSettingsListener.h"

namespace {

// Casts only a value within first..last, both included, which works because the enums read here
// have consecutive values. A controller stored as 3 becomes Hard; a stored 4 is logged and becomes
// Person.
template <typename E>
E StoredEnum(int value, int first, int last, E fallback, const char* what) {
    if (value >= first && value <= last) return static_cast<E>(value);
    eng::Log::error("stored %s %d is outside %d..%d; the default is used", what, value, first, last);
    return fallback;
}

}  // namespace

// The listener pointers are still null at this point, so the setters only store the values.
haSettingsManager::haSettingsManager() { TakeFromProfile(); }

void haSettingsManager::TakeFromProfile() {
    const haPlayerProfile* profile = haPlayerProfile::Instance();
    SetHumans(StoredEnum(profile->humansPlayer, 0, 3, Player::Person, "humans controller"));
    SetAfoul(StoredEnum(profile->afoulPlayer, 0, 3, Player::Person, "afoul controller"));
    // A fresh store holds 0, which is no mode; the screen manager sets the mode right after.
    SetGameMode(profile->gameMode == 0 ? Mode::KillAll
                                       : StoredEnum(profile->gameMode, 28, 30, Mode::KillAll, "game mode"));
    SetSoundOn(profile->sound);
    SetMusicOn(profile->music);
}

// Like the other setters, stores first and calls the listener second, so a listener that reads the
// manager sees the new value. The call is made even when the value stays the same.
void haSettingsManager::SetHumans(Player player) {
    humans = player;
    if (gameSettingsListener) gameSettingsListener->OnHumansChanged(player);
}

void haSettingsManager::SetAfoul(Player player) {
    afoul = player;
    if (gameSettingsListener) gameSettingsListener->OnAfoulChanged(player);
}

void haSettingsManager::SetGameMode(Mode mode) {
    gameMode = mode;
    if (gameSettingsListener) gameSettingsListener->OnGameModeChanged(mode);
}

void haSettingsManager::SetHumansKing(int beingId) {
    humansKing = beingId;
    if (humansKingListener) humansKingListener->OnKingChanged(beingId);
}

void haSettingsManager::SetAfoulKing(int beingId) {
    afoulKing = beingId;
    if (afoulKingListener) afoulKingListener->OnKingChanged(beingId);
}

void haSettingsManager::SetSoundOn(bool on) {
    soundOn = on;
    if (settingsListener) settingsListener->OnSoundChanged(on);
}

void haSettingsManager::SetMusicOn(bool on) {
    musicOn = on;
    if (settingsListener) settingsListener->OnMusicChanged(on);
}

// The id must be a real one: adding -1 would report success and leave the slot empty. Duplicates
// are not looked for here.
bool haSettingsManager::AddTo(int* army, int id) {
    for (int i = 0; i < kArmySlots; ++i) {
        if (army[i] == -1) {
            army[i] = id;
            return true;
        }
    }
    return false;
}

// Leaves a hole instead of moving later beings up, so the others keep their slots. Removing 9 from
// 4, 9, 6 gives 4, -1, 6, and the next being added lands in the middle.
bool haSettingsManager::RemoveFrom(int* army, int id) {
    for (int i = 0; i < kArmySlots; ++i) {
        if (army[i] == id) {
            army[i] = -1;
            return true;
        }
    }
    return false;
}

// Asked for -1, it tells whether the army has an empty slot.
bool haSettingsManager::Contains(const int* army, int id) {
    for (int i = 0; i < kArmySlots; ++i)
        if (army[i] == id) return true;
    return false;
}

bool haSettingsManager::AddHumansBeing(int id) { return AddTo(humansBeings, id); }
bool haSettingsManager::AddAfoulBeing(int id) { return AddTo(afoulBeings, id); }
bool haSettingsManager::RemoveHumansBeing(int id) { return RemoveFrom(humansBeings, id); }
bool haSettingsManager::RemoveAfoulBeing(int id) { return RemoveFrom(afoulBeings, id); }
bool haSettingsManager::ContainsHumansBeing(int id) const { return Contains(humansBeings, id); }
bool haSettingsManager::ContainsAfoulBeing(int id) const { return Contains(afoulBeings, id); }

bool haSettingsManager::IsAlreadySelected(int id) const {
    return Contains(humansBeings, id) || Contains(afoulBeings, id);
}

void haSettingsManager::ClearBeings() {
    for (int i = 0; i < kArmySlots; ++i) {
        humansBeings[i] = -1;
        afoulBeings[i] = -1;
    }
}

// Each draw sees the beings already put into earlier slots, so none is taken twice. Old contents
// of later slots would count as taken too, so the army is passed in empty.
void haSettingsManager::FillRandomly(int* army, haBeing::Side side) {
    for (int i = 0; i < kArmySlots; ++i) army[i] = GetRandomBeing(side);
}

// One being is enough to keep the army as the player left it, empty slots included. The king is
// not touched.
void haSettingsManager::ValidateHumans() {
    for (int id : humansBeings)
        if (id != -1) return;
    FillRandomly(humansBeings, haBeing::Side::Humans);
}

void haSettingsManager::ValidateAfouls() {
    for (int id : afoulBeings)
        if (id != -1) return;
    FillRandomly(afoulBeings, haBeing::Side::Afoul);
}

// Rolls at most as many times as the side has beings and returns the first free one. Rolls can
// repeat and miss a free being, so a walk over the whole range follows before -1 is returned.
int haSettingsManager::GetRandomBeing(haBeing::Side side) const {
    const int sideBeings = haResourceManager::kSideBeings;
    const int first = haResourceManager::FirstBeingOf(side);
    int id = first;
    for (int roll = 0; roll < sideBeings; ++roll) {
        id = GetRandom() % sideBeings + first;
        if (!IsAlreadySelected(id)) return id;
    }
    // A random source that keeps hitting taken beings must not hang the game: after a full
    // pass of rolls, take the next free one after the last roll.
    for (int step = 1; step <= sideBeings; ++step) {
        // Counts round the side's range from the last roll: with first 10, five beings and a last
        // roll of 13, the steps try 14, 10, 11, 12 and 13.
        int next = first + (id - first + step) % sideBeings;
        if (!IsAlreadySelected(next)) return next;
    }
    eng::Log::error("no free being of side %d is left to draw", static_cast<int>(side));
    return -1;
}

// The result is a slot, 0 to 6, not a being id; GenerateFastGame looks the being up in the army.
int haSettingsManager::GetRandomKing() const { return GetRandom() % kArmySlots; }

// Flag battles have their own range of map ids, so the mode must be set before the map is drawn.
int haSettingsManager::GetRandomMap() const {
    using Content = haResourceManager;
    if (gameMode == Mode::CaptureFlag) return Content::kFlagMapBase + GetRandom() % Content::kFlagMaps;
    return Content::kMapBase + GetRandom() % Content::kBattleMaps;
}

// The armies are emptied first, or the last game's beings would count as taken. The kings are read
// out of the armies, so they come after the filling; they are stored directly, without calling the
// king listeners.
void haSettingsManager::GenerateFastGame() {
    ClearBeings();
    FillRandomly(humansBeings, haBeing::Side::Humans);
    FillRandomly(afoulBeings, haBeing::Side::Afoul);
    humansKing = humansBeings[GetRandomKing()];
    afoulKing = afoulBeings[GetRandomKing()];
    map = GetRandomMap();
}

// Full power is tested before the level, so an Easy side with its flag set gets 1.0 and not 0.7.
float haSettingsManager::DamageFactor(haBeing::Side side) const {
    const bool humansSide = side == haBeing::Side::Humans;
    if (humansSide ? humansFullPower : afoulFullPower) return 1.0f;
    const Player level = humansSide ? humans : afoul;
    if (level == Player::Easy) return 0.7f;
    if (level == Player::Hard) return 1.3f;
    return 1.0f;
}

haBeing::Side haSettingsManager::MissionSide(int number) {
    return number <= kChainLength ? haBeing::Side::Humans : haBeing::Side::Afoul;
}

bool haSettingsManager::IsLastOfChain(int number) { return number == kChainLength || number == kMissions; }

// The range check comes first because MissionSide answers for any number: -1 would give Humans,
// and a quick game won by the humans would pass for a mission.
bool haSettingsManager::IsMissionWon() const { return IsMissionNumber(mission) && winner == MissionSide(mission); }

bool haSettingsManager::IsChainEnded() const { return IsMissionWon() && IsLastOfChain(mission); }

// Works from the stored mission and winner, so it has to run before SetMission changes the number.
void haSettingsManager::RecordMissionResult() const {
    if (!IsMissionWon()) return;
    haPlayerProfile* profile = haPlayerProfile::Instance();
    profile->AddWonMission(mission, profile->campaignLevel);
    if (mission < kMissions) profile->AddOpenedMission(mission + 1);
}

haSettingsManager::QuickGameChoice haSettingsManager::QuickGame() const {
    return IsMissionNumber(mission) ? keptQuickGame : QuickGameChoice{humans, afoul, gameMode};
}

void haSettingsManager::SetMission(int number) {
    const bool leaving = IsMissionNumber(mission) && !IsMissionNumber(number);
    // Must come before mission is assigned, since QuickGame returns the live choices only while
    // the stored number is no mission. Going from mission 3 to 4 skips this, so what was kept on
    // entering 3 survives.
    if (!IsMissionNumber(mission) && IsMissionNumber(number)) keptQuickGame = QuickGame();
    mission = number;
    if (leaving) {
        SetHumans(keptQuickGame.humans);
        SetAfoul(keptQuickGame.afoul);
        SetGameMode(keptQuickGame.mode);
        DropOwnBeings();
    }
    if (!IsMissionNumber(number)) return;
    const haPlayerProfile::CampaignLevel level = haPlayerProfile::Instance()->campaignLevel;
    const haMissionTable::Setup* setup = Missions().Find(number, level);
    // The campaign screen offers no mission the table lacks; a caller that asks anyway gets
    // the number stored and the battle as it was.
    if (!setup) {
        eng::Log::error("mission %d is not in %s; nothing is set up", number, haMissionTable::kFile);
        return;
    }
    ClearBeings();
    const char* levelName = haMissionTable::LevelName(level);
    KeepKnownBeings(setup->afoul, afoulBeings, number, levelName);
    KeepKnownBeings(setup->humans, humansBeings, number, levelName);
    // The kings are taken from the copied armies rather than from the setup, so a king the content
    // lacks becomes -1 like its slot.
    SetAfoulKing(afoulBeings[kKingSlot]);
    SetHumansKing(humansBeings[kKingSlot]);
    // The setup names a single computer level, which goes to whichever side the person does not
    // play.
    const bool humansPlay = setup->personSide == haBeing::Side::Humans;
    SetHumans(humansPlay ? Player::Person : setup->computer);
    SetAfoul(humansPlay ? setup->computer : Player::Person);
    SetGameMode(setup->mode);
    map = setup->map;
}

void haSettingsManager::KeepKnownBeings(const int* from, int* army, int number, const char* level) {
    const haResourceManager* content = haResourceManager::Instance();
    for (int slot = 0; slot < kArmySlots; ++slot) {
        army[slot] = from[slot];
        if (from[slot] == -1 || content->GetBeingInfo(from[slot])) continue;
        eng::Log::error("mission %d at %s: being %d is not in the content; slot %d stays empty", number, level,
                        from[slot], slot);
        army[slot] = -1;
    }
}

// The kings are ids of their own, so they are checked apart from the slots; the setters let their
// listeners know.
void haSettingsManager::DropOwnBeings() {
    for (int* army : {humansBeings, afoulBeings})
        for (int slot = 0; slot < kArmySlots; ++slot)
            if (haResourceManager::IsOwnBeing(army[slot])) army[slot] = -1;
    if (haResourceManager::IsOwnBeing(humansKing)) SetHumansKing(-1);
    if (haResourceManager::IsOwnBeing(afoulKing)) SetAfoulKing(-1);
}

bool haSettingsManager::HasMission(int number) const {
    return Missions().Find(number, haPlayerProfile::Instance()->campaignLevel) != nullptr;
}

// The table is built once and never replaced, so the reference holds as long as the manager does.
const haMissionTable& haSettingsManager::Missions() const {
    if (!missionTable) missionTable = std::make_unique<haMissionTable>();
    return *missionTable;
}

// Defined here because deleting the table through unique_ptr needs the full haMissionTable type,
// which the header only declares.
haSettingsManager::~haSettingsManager() = default;

// Presence is tested, not the value, so a settled seed of 0 counts as well.
uint64_t haSettingsManager::TakeBattleSeed() {
    const uint64_t seed = nextBattleSeed ? *nextBattleSeed : haRandom::NewBattleSeed();
    nextBattleSeed.reset();
    return seed;
}
