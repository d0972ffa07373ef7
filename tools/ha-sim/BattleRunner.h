#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "haAIController.h"
#include "haAIControllerListener.h"
#include "haBeing.h"
#include "haGameListener.h"
#include "haPlayerProfile.h"
#include "haSettingsManager.h"

class haGameController;
class haGameModel;
class haMap;
class haPosition;

// What one simulated battle is: a campaign mission or a random quick game, who plays each
// side, its seed and how long it may last.
struct BattleSetup {
    // 1..16, or -1 for a random quick game in `mode`.
    int mission = -1;
    haSettingsManager::Mode mode = haSettingsManager::Mode::KillAll;
    // A mission keeps its own controllers unless these are set.
    bool overrideHumans = false;
    bool overrideAfoul = false;
    haSettingsManager::Player humans = haSettingsManager::Player::Easy;
    haSettingsManager::Player afoul = haSettingsManager::Player::Easy;
    uint64_t seed = 1;
    int maxTurns = 500;
    // Nodes each decision of the computer may play out, every level searching to its own depth
    // only; negative: each level's own budget, as in the game.
    long nodeBudget = -1;

    // A random quick game may have fixed parts: a whole army (being ids by slot, -1 for an
    // empty slot, the king in slot 3), the map, or one chosen being in an otherwise random army.
    using Army = std::array<int, haSettingsManager::kArmySlots>;
    bool humansArmyGiven = false;
    bool afoulArmyGiven = false;
    Army humansArmy = {-1, -1, -1, -1, -1, -1, -1};
    Army afoulArmy = {-1, -1, -1, -1, -1, -1, -1};
    int map = -1;
    int forceHumans = -1;
    int forceAfoul = -1;
    // The side plays at its level but deals the damage of a person.
    bool humansFullPower = false;
    bool afoulFullPower = false;
    // How hard the computer plays a mission; the player's own store never decides it here.
    haPlayerProfile::CampaignLevel campaignLevel = haPlayerProfile::CampaignLevel::Normal;
    // Record both armies, the map and every ability use for the battle's statistics line.
    bool stats = false;
    // Called at every turn start, once its being is selected: where the game saves the battle.
    std::function<void()> onTurnStart;
    // A simulated person sometimes takes its last turn back; online, nobody can.
    bool takeBacks = true;
    // Called once the battle's controller exists, before its first turn.
    std::function<void(haGameController&)> onBattleBegun;
    // Called after every frame's update: an online battle plays the other device's actions here.
    std::function<void()> onFrame;
    // Called once the settings hold the setup's match: an online battle puts the agreed one there.
    std::function<void(haSettingsManager&)> arrange;
    // The battle's seed, when not the one drawn from `seed` (an online battle's agreed seed).
    std::optional<uint64_t> battleSeed;
};

// One use of an ability on the live board.
struct AbilityUse {
    int beingId = -1;
    int abilityId = -1;
    // Living beings in the ability's reach when it was used.
    int targets = 0;
};

// One search of the computer opponent.
struct Decision {
    int level = 0;
    double milliseconds = 0.0;
    long nodes = 0;
    // The search ran out of its node budget.
    bool budgetSpent = false;
    // Plies ahead its deepest finished search looked.
    int plies = 0;
};

struct BattleOutcome {
    enum class End { Won, TurnCap, Stalled, BadContent };
    End end = End::Stalled;
    haBeing::Side winner = haBeing::Side::Humans;
    int turns = 0;
    int invariantViolations = 0;
    // A digest of the final model: equal seeds must give equal digests.
    uint64_t fingerprint = 0;
    // The first few violations, for the log.
    std::vector<std::string> violations;
    std::vector<Decision> decisions;
    // Why the battle could not be built (End::BadContent).
    std::string problem;
    // One JSON object on one line: armies, kings, map, winner, turns and ability uses, when
    // the setup asked for statistics.
    std::string stats;
};

// Plays one battle headless, as the game does: settings, fresh battle singletons, the live
// model, its queue and the turn controller, driven frame by frame with a fixed step. It
// stands in for the board: the effects of each turn count as played at once. A side given to
// a person plays random legal moves through the controller's touch operations.
class BattleRunner : public haGameListener, public haAIControllerListener {
public:
    static constexpr float kFrame = 0.016f;

    BattleOutcome Run(const BattleSetup& setup);

    // Counts the broken model invariants of `model`, describing the first few in `messages`.
    static int CheckInvariants(haGameModel& model, std::vector<std::string>* messages);
    // Living beings a use reaches as it is chosen: the whole target list for an area ability, the
    // listed cells around the target for one that strikes every neighbour, the square around the
    // aimed cell for an explosion, else the target itself.
    static int ReachedBeings(const haMap& map, const haAbility& ability, const haPosition* target);
    // A digest of where every being stands and how it fares, and of the queue.
    static uint64_t Fingerprint(haGameModel& model);
    // The seed of battle `index` of a run with seed `baseSeed`, whatever process plays it.
    static uint64_t BattleSeed(uint64_t baseSeed, int index);
    // Empty when the settings name content that exists, else what is missing.
    static std::string MissingContent();
    // Writes the setup into fresh match settings, a random quick game drawn from the current
    // random source; Run does this after seeding it with the setup's seed.
    static void ApplySetup(const BattleSetup& setup);

    void OnGameEnd() override;
    void OnSwitchMove() override;
    void OnInfoScreen(int beingKindId, int id) override;
    void OnBlockInput(bool block) override;
    void OnAttackSideMode(bool on) override;
    void OnMoveable(bool show) override;
    void OnNewEffectsLayer() override;

private:
    // Notes the ability the acting being is about to use on `target`, before it acts.
    void RecordUse(const haBeing* being, int slot, const haPosition* target);
    std::string StatsLine(const BattleOutcome& outcome) const;
    // Plays a person's touches that aim an ability and records the use if they ended the turn.
    void PersonUse(haBeing* being, int slot, haPosition* target, const std::function<void()>& touches);
    void StartBattle(const BattleSetup& setup);
    void PlayPersonTurn();
    uint32_t NextPersonRoll(uint32_t bound);

    bool gameEnded = false;
    int switches = 0;
    uint64_t personState = 0;
    bool takeBacks = true;
    bool recordUses = false;
    std::vector<AbilityUse> uses;
    // Steps the computer took, by being id.
    std::map<int, int> steps;
    BattleSetup::Army humansAtStart = {};
    BattleSetup::Army afoulAtStart = {};
};
