#include "haSettingsManager.h"

#include "core/Log.h"
#include "haGameSettingsListener.h"
#include "haKingListener.h"
#include "haPlayerProfile.h"
#include "haRandom.h"
#include "haResourceManager.h"
#include "haSettingsListener.h"

namespace {

struct Mission {
    int humans[haSettingsManager::kArmySlots];
    int afoul[haSettingsManager::kArmySlots];
    int humansKing;
    int afoulKing;
    haSettingsManager::Player humansPlayer;
    haSettingsManager::Player afoulPlayer;
    haSettingsManager::Mode mode;
    int map;
};

using P = haSettingsManager::Player;
using M = haSettingsManager::Mode;

// Missions 1-8 are the humans' campaign, 9-16 the afoul's; the king always stands in slot 3.
constexpr Mission kMissionTable[haSettingsManager::kMissions] = {
    {{-1, 100, 101, 105, 102, 103, -1}, {-1, -1, 129, 131, 132, 133, -1}, 105, 131, P::Person, P::Easy, M::KillAll, 501},
    {{-1, 102, 106, 105, 100, 104, -1}, {-1, 139, 136, 140, 141, 142, -1}, 105, 140, P::Person, P::Easy, M::KillAll, 500},
    {{-1, 101, 107, 105, 108, 103, -1}, {-1, 143, 146, 131, 132, 130, -1}, 105, 131, P::Person, P::Easy, M::KillAll, 502},
    {{-1, 110, 114, 105, 112, 111, -1}, {-1, 129, 138, 128, 139, 144, -1}, 105, 128, P::Person, P::Easy, M::KillAll, 504},
    {{-1, 113, 101, 105, 104, 109, -1}, {-1, 136, 140, 141, 132, 148, -1}, 105, 141, P::Person, P::Easy, M::KillAll, 503},
    {{-1, 100, 110, 105, 112, 103, -1}, {-1, 128, 129, 135, 139, 137, -1}, 105, 135, P::Person, P::Easy, M::KillAll, 505},
    {{117, 119, 118, 105, 115, 122, 123}, {145, 146, 149, 141, 147, 150, 144}, 105, 141, P::Person, P::Easy, M::KillAll, 506},
    {{-1, 103, 104, 105, 102, 109, -1}, {-1, 128, 130, 141, 142, 148, -1}, 105, 141, P::Person, P::Easy, M::KillAll, 500},
    {{-1, 101, 100, 106, 102, 104, -1}, {-1, 132, 133, 140, 136, 141, -1}, 106, 140, P::Easy, P::Person, M::KillAll, 500},
    {{-1, 107, 111, 100, 110, 108, -1}, {-1, 128, 129, 140, 131, 147, -1}, 100, 140, P::Easy, P::Person, M::KillAll, 507},
    {{-1, 113, 106, 103, 105, 109, -1}, {-1, 137, 133, 140, 138, 146, -1}, 103, 140, P::Easy, P::Person, M::KillAll, 505},
    {{-1, 106, 119, 112, 102, 117, -1}, {-1, 147, 145, 140, 128, 137, -1}, 112, 140, P::Easy, P::Person, M::KillAll, 508},
    {{-1, 100, 101, 110, 102, 104, -1}, {-1, 133, 129, 140, 134, 136, -1}, 110, 140, P::Easy, P::Person, M::KillAll, 506},
    {{-1, 115, 116, 117, 114, 120, -1}, {-1, 148, 135, 140, 149, 150, -1}, 117, 140, P::Easy, P::Person, M::KillAll, 500},
    {{-1, 105, 101, 114, 111, 109, -1}, {-1, 143, 144, 140, 135, 131, -1}, 114, 140, P::Easy, P::Person, M::KillAll, 502},
    {{100, 101, 106, 107, 109, 105, 103}, {128, 129, 130, 140, 136, 138, 132}, 107, 140, P::Easy, P::Person, M::KillKing, 501},
};

template <typename E>
E StoredEnum(int value, int first, int last, E fallback, const char* what) {
    if (value >= first && value <= last) return static_cast<E>(value);
    eng::Log::error("stored %s %d is outside %d..%d; the default is used", what, value, first, last);
    return fallback;
}

}  // namespace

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

bool haSettingsManager::AddTo(int* army, int id) {
    for (int i = 0; i < kArmySlots; ++i) {
        if (army[i] == -1) {
            army[i] = id;
            return true;
        }
    }
    return false;
}

bool haSettingsManager::RemoveFrom(int* army, int id) {
    for (int i = 0; i < kArmySlots; ++i) {
        if (army[i] == id) {
            army[i] = -1;
            return true;
        }
    }
    return false;
}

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

void haSettingsManager::FillRandomly(int* army, haBeing::Side side) {
    for (int i = 0; i < kArmySlots; ++i) army[i] = GetRandomBeing(side);
}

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
        int next = first + (id - first + step) % sideBeings;
        if (!IsAlreadySelected(next)) return next;
    }
    eng::Log::error("no free being of side %d is left to draw", static_cast<int>(side));
    return -1;
}

int haSettingsManager::GetRandomKing() const { return GetRandom() % kArmySlots; }

int haSettingsManager::GetRandomMap() const {
    using Content = haResourceManager;
    if (gameMode == Mode::CaptureFlag) return Content::kFlagMapBase + GetRandom() % Content::kFlagMaps;
    return Content::kMapBase + GetRandom() % Content::kBattleMaps;
}

void haSettingsManager::GenerateFastGame() {
    ClearBeings();
    FillRandomly(humansBeings, haBeing::Side::Humans);
    FillRandomly(afoulBeings, haBeing::Side::Afoul);
    humansKing = humansBeings[GetRandomKing()];
    afoulKing = afoulBeings[GetRandomKing()];
    map = GetRandomMap();
}

haSettingsManager::Player haSettingsManager::MissionComputer(haPlayerProfile::CampaignLevel level) {
    switch (level) {
        case haPlayerProfile::CampaignLevel::Veteran:
            return Player::Medium;
        case haPlayerProfile::CampaignLevel::Heroic:
            return Player::Hard;
        default:
            return Player::Easy;
    }
}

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

bool haSettingsManager::IsMissionWon() const { return IsMissionNumber(mission) && winner == MissionSide(mission); }

bool haSettingsManager::IsChainEnded() const { return IsMissionWon() && IsLastOfChain(mission); }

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
    if (!IsMissionNumber(mission) && IsMissionNumber(number)) keptQuickGame = QuickGame();
    mission = number;
    if (leaving) {
        SetHumans(keptQuickGame.humans);
        SetAfoul(keptQuickGame.afoul);
        SetGameMode(keptQuickGame.mode);
    }
    if (!IsMissionNumber(number)) return;
    const Mission& setup = kMissionTable[number - 1];
    ClearBeings();
    for (int i = 0; i < kArmySlots; ++i) afoulBeings[i] = setup.afoul[i];
    for (int i = 0; i < kArmySlots; ++i) humansBeings[i] = setup.humans[i];
    SetAfoulKing(setup.afoulKing);
    SetHumansKing(setup.humansKing);
    // The campaign's difficulty plays the computer's side in the table's stead; the person's stays.
    const Player computer = MissionComputer(haPlayerProfile::Instance()->campaignLevel);
    SetHumans(setup.humansPlayer == Player::Person ? Player::Person : computer);
    SetAfoul(setup.afoulPlayer == Player::Person ? Player::Person : computer);
    SetGameMode(setup.mode);
    map = setup.map;
}

uint64_t haSettingsManager::TakeBattleSeed() {
    const uint64_t seed = nextBattleSeed ? *nextBattleSeed : haRandom::NewBattleSeed();
    nextBattleSeed.reset();
    return seed;
}
