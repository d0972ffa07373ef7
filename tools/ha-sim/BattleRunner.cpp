/*
 * Seeds the random source, writes the match settings, checks that the content they name exists,
 * starts the battle, then updates the controller in fixed steps until someone wins, the turn cap
 * is reached or no turn switch comes for too long. The controller reports back through the
 * listener methods, which only set a flag and count switches; the frame loop and the simulated
 * person read these to learn what their own calls caused. The person's choices come from a private
 * generator, apart from the game's random source. Settings, model, controller and computer are
 * shared singletons, so battles must run one after another within a process.
 */
#include "BattleRunner.h"

#include <cstdio>
#include <sstream>

#include "haAIController.h"
#include "haAbilityController.h"
#include "haBattleCheck.h"
#include "haBattleSave.h"
#include "haGameController.h"
#include "haGameModel.h"
#include "haHistoryManager.h"
#include "haRandom.h"
#include "haResourceManager.h"

namespace {

// Game time without a turn switch after which a battle counts as stuck: a turn takes about a
// second (two half-second pauses), the end of a battle is announced after three.
constexpr float kStallSeconds = 30.0f;
// Limits the messages kept for a whole battle; the count of violations goes on past it.
constexpr size_t kViolationsKept = 5;

// The caller's `state` is the whole generator: it moves on by a fixed odd step with unsigned
// wrap-around, and the mixed copy is returned. Equal states therefore give equal sequences on any
// platform.
uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Returns an empty string when nothing is missing; -1 means no ability and passes. `summons` is
// set but never cleared, so one flag can gather the answer over both armies.
std::string CheckAbility(const haResourceManager& content, int abilityId, int beingId, bool& summons) {
    if (abilityId == -1) return "";
    const haAbility::Info* record = content.GetAbilityInfo(abilityId);
    if (!record) return "ability " + std::to_string(abilityId) + " of being " + std::to_string(beingId);
    if (record->type == haAbility::Type::Call) summons = true;
    return "";
}

// Stops at the first missing id, so `summons` is complete only when the result is empty.
std::string CheckBeing(const haResourceManager& content, int beingId, bool& summons) {
    const haBeing::Info* record = content.GetBeingInfo(beingId);
    if (!record) return "being " + std::to_string(beingId);
    for (int abilityId :
         {record->firstAbilityId, record->firstAddonId, record->secondAbilityId, record->secondAddonId}) {
        std::string missing = CheckAbility(content, abilityId, beingId, summons);
        if (!missing.empty()) return missing;
    }
    return "";
}

// A cell counts as its own neighbour: (3,4) matches (3,4) and (4,5), but not (5,4), where the
// difference is -2.
bool IsNeighbour(const haPosition* a, const haPosition* b) {
    return a->x - b->x >= -1 && a->x - b->x <= 1 && a->y - b->y >= -1 && a->y - b->y <= 1;
}

const char* SideName(haBeing::Side side) { return side == haBeing::Side::Humans ? "humans" : "afoul"; }

// The value of the enum is the index, so the order of the names must follow the order of the
// players.
const char* PlayerName(haSettingsManager::Player player) {
    static const char* const names[] = {"person", "easy", "medium", "hard"};
    return names[static_cast<int>(player)];
}

const char* ModeName(haSettingsManager::Mode mode) {
    if (mode == haSettingsManager::Mode::KillKing) return "killking";
    if (mode == haSettingsManager::Mode::CaptureFlag) return "captureflag";
    return "killall";
}

const char* EndName(BattleOutcome::End end) {
    switch (end) {
        case BattleOutcome::End::Won:
            return "won";
        case BattleOutcome::End::TurnCap:
            return "turn_cap";
        case BattleOutcome::End::Stalled:
            return "stalled";
        default:
            return "bad_content";
    }
}

// Empty slots are printed as -1 rather than skipped, so a place in the list is still the slot
// number.
void PutArmy(std::ostringstream& out, const BattleSetup::Army& army) {
    out << '[';
    for (size_t slot = 0; slot < army.size(); ++slot) out << (slot ? ", " : "") << army[slot];
    out << ']';
}

// The king is held as a being id, not as a slot, so it has to be read again whenever the army is
// replaced.
void PlaceArmy(int* slots, int& king, const BattleSetup::Army& army) {
    for (int slot = 0; slot < haSettingsManager::kArmySlots; ++slot) slots[slot] = army[slot];
    king = army[haSettingsManager::kKingSlot];
}

// Puts `beingId` into a random slot of the army unless it is there already; a king replaced
// hands the crown to it.
void ForceBeing(int* slots, int& king, int beingId) {
    // Returning before the draw leaves the random source untouched when the being is already in
    // the army.
    for (int slot = 0; slot < haSettingsManager::kArmySlots; ++slot)
        if (slots[slot] == beingId) return;
    const int slot = GetRandom() % haSettingsManager::kArmySlots;
    if (slots[slot] == king) king = beingId;
    slots[slot] = beingId;
}

}  // namespace

int BattleRunner::ReachedBeings(const haMap& map, const haAbility& ability, const haPosition* target) {
    // A null cell counts as 0, so looked-up cells can be summed without a test of their own.
    const auto alive = [](const haPosition* cell) { return cell && cell->TopBeingAlive() ? 1 : 0; };
    const haAbility::Purpose purpose = ability.info->purpose;
    int reached = 0;
    // Tested before the purpose, so an explosion is counted by its square whatever its purpose
    // says, and the target lists are not used.
    if (ability.info->type == haAbility::Type::Explosion) {
        for (const auto& offset : haAbilityController::kExplosionSquare)
            reached += alive(map.GetPosition(target->x + offset[0], target->y + offset[1]));
        return reached;
    }
    if (purpose != haAbility::Purpose::Massive && purpose != haAbility::Purpose::Neighbor) return alive(target);
    // The lists must still be those of the acting being. With four listed cells holding living
    // beings, two of them beside the target, a Massive ability reaches 4 and a Neighbor one 2. The
    // target's own cell is included if it is listed.
    for (int i = 0; i < map.targetCount[ability.slot]; ++i) {
        const haPosition* cell = map.targetPositions[ability.slot][i];
        if (purpose != haAbility::Purpose::Neighbor || IsNeighbour(cell, target)) reached += alive(cell);
    }
    return reached;
}

// The 1 added to the index keeps battle 0 from starting at the bare base seed. Both the odd
// multiplier and the mixing are reversible in 64 bits, so under one base seed different indexes
// give different seeds.
uint64_t BattleRunner::BattleSeed(uint64_t baseSeed, int index) {
    uint64_t state = baseSeed ^ (0xD1B54A32D192ED03ull * static_cast<uint64_t>(index + 1));
    return SplitMix(state);
}

// Reports the first gap found: the armies with their abilities, then the summoned kind, then the
// map with its cells. It reads the settings alone, so it can run before a battle is built.
std::string BattleRunner::MissingContent() {
    const haResourceManager& content = *haResourceManager::Instance();
    const haSettingsManager& settings = *haSettingsManager::Instance();
    bool summons = false;
    for (const int* army : {settings.humansBeings, settings.afoulBeings}) {
        for (int slot = 0; slot < haSettingsManager::kArmySlots; ++slot) {
            if (army[slot] == -1) continue;
            std::string missing = CheckBeing(content, army[slot], summons);
            if (!missing.empty()) return missing;
        }
    }
    // The summoned kind need not stand in either army, so it is checked separately, and only when
    // some ability could call it.
    if (summons) {
        std::string missing = CheckBeing(content, haAbilityController::kCalledKindId, summons);
        if (!missing.empty()) return "summoned " + missing;
    }
    const haMap::Info* map = content.GetMapInfo(settings.map);
    if (!map) return "map " + std::to_string(settings.map);
    for (int cell : map->cells) {
        const haPosition::Info* kind = content.GetPositionInfo(cell);
        if (!kind) return "position kind " + std::to_string(cell) + " of map " + std::to_string(settings.map);
        if (kind->type == haPosition::Type::Ability && !content.GetAbilityInfo(kind->abilityId))
            return "ability " + std::to_string(kind->abilityId) + " of position kind " + std::to_string(cell);
    }
    return "";
}

// Returns the full count even when no more text fits. If `messages` already holds 3 entries and 4
// problems are found, 2 are added and 4 is returned. With a null `messages` the problems are only
// counted.
int BattleRunner::CheckInvariants(haGameModel& model, std::vector<std::string>* messages) {
    const std::vector<std::string> problems = haBattleCheck(*haResourceManager::Instance()).Problems(model);
    if (messages)
        for (size_t i = 0; i < problems.size() && messages->size() < kViolationsKept; ++i)
            messages->push_back(problems[i]);
    return static_cast<int>(problems.size());
}

uint64_t BattleRunner::Fingerprint(haGameModel& model) { return haBattleSave::Fingerprint(model); }

void BattleRunner::ApplySetup(const BattleSetup& setup) {
    // The settings of the previous battle must not leak into this one.
    haSettingsManager::Discard();
    haSettingsManager& settings = *haSettingsManager::Instance();
    if (setup.mission > 0) {
        haPlayerProfile::Instance()->campaignLevel = setup.campaignLevel;
        settings.SetMission(setup.mission);
    } else {
        // A mission number of 0 or less means a quick game and is stored as -1.
        settings.SetMission(-1);
        settings.SetGameMode(setup.mode);
        // Runs even when armies or map are fixed, because they are written over its result later.
        // Fixing just the map thus keeps the armies that the seed draws.
        settings.GenerateFastGame();
    }
    if (setup.mission <= 0 || setup.overrideHumans) settings.SetHumans(setup.humans);
    if (setup.mission <= 0 || setup.overrideAfoul) settings.SetAfoul(setup.afoul);
    settings.humansFullPower = setup.humansFullPower;
    settings.afoulFullPower = setup.afoulFullPower;
    // Fixed armies, forced beings and a chosen map apply to quick games only; a mission ignores
    // them.
    if (setup.mission > 0) return;
    // Fixed parts replace what the random game drew; without them the draw is all there is,
    // so a run without them plays exactly the battles it always did.
    if (setup.humansArmyGiven) PlaceArmy(settings.humansBeings, settings.humansKing, setup.humansArmy);
    if (setup.afoulArmyGiven) PlaceArmy(settings.afoulBeings, settings.afoulKing, setup.afoulArmy);
    // Comes after the fixed armies, so a forced being can also replace a member of one. Humans
    // draw first, and swapping the two lines would change which slots a seed picks.
    if (setup.forceHumans != -1) ForceBeing(settings.humansBeings, settings.humansKing, setup.forceHumans);
    if (setup.forceAfoul != -1) ForceBeing(settings.afoulBeings, settings.afoulKing, setup.forceAfoul);
    if (setup.map != -1) settings.map = setup.map;
}

// Reads the target lists of the live map, so it has to be called before the ability is carried
// out. With statistics off it does nothing.
void BattleRunner::RecordUse(const haBeing* being, int slot, const haPosition* target) {
    if (!recordUses || !being || !being->info || !target) return;
    const haAbility& ability = being->abilities[slot];
    if (!ability.info) return;
    uses.push_back({being->info->id, ability.info->id, ReachedBeings(haGameModel::Instance()->map, ability, target)});
}

// The armies come from the copies taken before the start, the other match data from the settings
// as they stand now. Text values are fixed names, so nothing needs escaping.
std::string BattleRunner::StatsLine(const BattleOutcome& outcome) const {
    const haSettingsManager& settings = *haSettingsManager::Instance();
    std::ostringstream out;
    out << "{\"mode\": \"" << ModeName(settings.gameMode) << "\", \"mission\": " << settings.mission
        << ", \"humans_player\": \"" << PlayerName(settings.humans) << "\", \"afoul_player\": \""
        << PlayerName(settings.afoul) << "\", \"humans\": ";
    PutArmy(out, humansAtStart);
    out << ", \"afoul\": ";
    PutArmy(out, afoulAtStart);
    out << ", \"humans_king\": " << settings.humansKing << ", \"afoul_king\": " << settings.afoulKing
        << ", \"map\": " << settings.map << ", \"end\": \"" << EndName(outcome.end) << "\", \"winner\": ";
    // The winner field holds Humans by default, so it means something only when the battle was
    // won.
    if (outcome.end == BattleOutcome::End::Won)
        out << '"' << SideName(outcome.winner) << '"';
    else
        out << "null";
    out << ", \"turns\": " << outcome.turns << ", \"uses\": [";
    for (size_t i = 0; i < uses.size(); ++i)
        out << (i ? ", " : "") << "{\"being\": " << uses[i].beingId << ", \"ability\": " << uses[i].abilityId
            << ", \"targets\": " << uses[i].targets << '}';
    out << "], \"steps\": {";
    bool first = true;
    // The map is sorted by being id, so equal battles print equal lines, such as {"3": 2, "7": 1}.
    for (const auto& [being, count] : steps) {
        out << (first ? "" : ", ") << '"' << being << "\": " << count;
        first = false;
    }
    out << "}}";
    return out.str();
}

// The hook, the node budget and the caller's own preparation must be in place before the effects
// are reported done, since that lets the first turn go ahead.
void BattleRunner::StartBattle(const BattleSetup& setup) {
    haGameController::Listeners listeners;
    listeners.game = this;
    listeners.computer = this;
    haGameController& controller =
        haGameController::StartBattle(listeners, setup.battleSeed ? *setup.battleSeed : haRandom::NewBattleSeed());
    controller.SetTurnStartHook(setup.onTurnStart);
    haAIController::Instance()->SetNodeBudget(setup.nodeBudget);
    if (setup.onBattleBegun) setup.onBattleBegun(controller);
    // The board's own first turn switch has no effects to play.
    controller.SetEffectsDone();
}

BattleOutcome BattleRunner::Run(const BattleSetup& setup) {
    BattleOutcome outcome;
    // Must come before the settings are applied, because a quick game and forced beings draw from
    // this source.
    haRandom::SetSource(haRandom::Seeded(setup.seed));
    // The person rolls from a separate state, so its choices take no numbers from the game's
    // source. The XOR makes it start elsewhere than the seed itself.
    personState = setup.seed ^ 0x5DEECE66Dull;
    takeBacks = setup.takeBacks;
    gameEnded = false;
    switches = 0;

    ApplySetup(setup);
    // Placed before the content check so that whatever the caller puts into the settings is
    // checked too.
    if (setup.arrange) setup.arrange(*haSettingsManager::Instance());
    outcome.problem = MissingContent();
    // Nothing has been started yet on this path, but the seeded source is already in place and
    // must be reset here as well.
    if (!outcome.problem.empty()) {
        haRandom::Reset();
        outcome.end = BattleOutcome::End::BadContent;
        return outcome;
    }
    recordUses = setup.stats;
    uses.clear();
    steps.clear();
    const haSettingsManager& chosen = *haSettingsManager::Instance();
    // Copied after the last change to the settings and before the battle starts, so the statistics
    // show the armies as they entered it.
    std::copy(std::begin(chosen.humansBeings), std::end(chosen.humansBeings), humansAtStart.begin());
    std::copy(std::begin(chosen.afoulBeings), std::end(chosen.afoulBeings), afoulAtStart.begin());
    StartBattle(setup);
    // The armies and the battle's seed came from the run's seed; the battle itself draws from
    // its turns' streams, as every battle of the game does.
    haRandom::Reset();

    haGameController* controller = haGameController::Instance();
    haSettingsManager* settings = haSettingsManager::Instance();
    // 30 s at 0.016 s a frame is about 1875 frames. The limit counts simulated time, so a slow
    // machine or a long search cannot trigger it.
    const int stallFrames = static_cast<int>(kStallSeconds / kFrame);
    int framesSinceSwitch = 0;
    int turnsChecked = 0;
    while (true) {
        haAIController* ai = haAIController::Instance();
        // The counter is compared across the update: a change means this frame began a search, so
        // a decision is logged once and not again while its move is pending.
        const long searchesBefore = ai->GetSearches();
        controller->update(kFrame);
        if (setup.onFrame) setup.onFrame();
        if (ai->GetSearches() != searchesBefore) {
            // Frames here take no time, so the pause would end long before a threaded search:
            // wait for it, so that a battle is the same whether the search runs threaded or inline.
            ai->WaitForSearch();
            outcome.decisions.push_back(
                {ai->depth, ai->GetSearchMilliseconds(), ai->GetSearchedNodes(), ai->IsBudgetSpent(), ai->GetFinishedPlies()});
            const haMove& chosenMove = ai->bestMove;
            if (chosenMove.valid && chosenMove.kind == haMove::UseAbility && chosenMove.ability)
                RecordUse(chosenMove.being, chosenMove.ability->slot, chosenMove.target);
            // Steps are added up by kind, so two beings of the same kind share one count.
            if (recordUses && chosenMove.valid && chosenMove.kind == haMove::MoveTo && chosenMove.being)
                ++steps[chosenMove.being->info->id];
        }
        // Tested before the person's turn and the turn cap, so a finished battle gets no more
        // touches and a win on the last allowed turn still counts as a win.
        if (gameEnded) {
            outcome.end = BattleOutcome::End::Won;
            outcome.winner = settings->winner;
            break;
        }
        const int side = controller->GetSide();
        const haSettingsManager::Player player =
            side == static_cast<int>(haBeing::Side::Humans) ? settings->humans : settings->afoul;
        // The side is looked up afresh in this frame, so person and computer can face each other.
        // Touches wait until input is open and a being is selected, which the person's turn relies
        // on.
        if (player == haSettingsManager::Player::Person && !controller->IsInputBlocked() &&
            controller->GetSelectedBeing())
            PlayPersonTurn();
        // Follows the person's touches, as they may just have ended a turn. No board is there to
        // play the effects, so without this call the next turn would keep waiting and the battle
        // would stall.
        if (!controller->IsEffectsDone()) controller->SetEffectsDone();

        if (switches == turnsChecked) {
            if (++framesSinceSwitch > stallFrames) {
                outcome.end = BattleOutcome::End::Stalled;
                break;
            }
            continue;
        }
        framesSinceSwitch = 0;
        // Takes over the full count, so two switches within one frame lead to one check of the
        // model and are both counted as turns.
        turnsChecked = switches;
        outcome.turns = switches;
        outcome.invariantViolations += CheckInvariants(*haGameModel::Instance(), &outcome.violations);
        if (outcome.turns >= setup.maxTurns) {
            outcome.end = BattleOutcome::End::TurnCap;
            break;
        }
    }
    // A win leaves the loop before the count is stored, so switches made in that last frame are
    // picked up here.
    outcome.turns = switches;
    outcome.fingerprint = Fingerprint(*haGameModel::Instance());
    if (setup.stats) outcome.stats = StatsLine(outcome);
    return outcome;
}

// Gives 0 to bound - 1. A bound of 0 gives 0 without moving the state on. Rolls are taken in code
// order, so adding or removing one changes the rest of the battle for a given seed.
uint32_t BattleRunner::NextPersonRoll(uint32_t bound) {
    return bound == 0 ? 0 : static_cast<uint32_t>(SplitMix(personState) % bound);
}

// Collects what the selected being can do, tries one action through touches and passes if the turn
// is still open, so a call cannot leave the person idle.
void BattleRunner::PlayPersonTurn() {
    haGameController* controller = haGameController::Instance();
    haGameModel& model = *haGameModel::Instance();
    haMap& map = model.map;
    haBeing* being = controller->GetSelectedBeing();
    const int switchesBefore = switches;

    haHistoryManager* history = haHistoryManager::Instance();
    // Rolls 0 to 2 of 100 take the turn back. The roll is drawn only when taking back is allowed
    // and there is an earlier layer, so turning the option off shifts the later rolls. The return
    // matters: the being and the target lists belong to the turn just undone.
    if (takeBacks && history->GetLayerCount() > 1 && NextPersonRoll(100) < 3) {
        // The back button: the last person's turn is taken back and begins again.
        history->RollBack();
        return;
    }

    haPosition* freeCells[haMap::kCells];
    int freeCount = 0;
    for (int i = 0; i < map.moveableCount; ++i) {
        haPosition* cell = map.moveablePositions[i];
        if (cell->moveable && !cell->TopBeingAlive()) freeCells[freeCount++] = cell;
    }
    int slotsWithTargets[2];
    int slotCount = 0;
    for (int slot = 0; slot < 2; ++slot)
        if (being->abilities[slot].info && map.targetCount[slot] > 0) slotsWithTargets[slotCount++] = slot;

    // Strikes after a step: a Near target and a free reachable cell next to it.
    struct Strike {
        int slot;
        haPosition* target;
        haPosition* from;
    };
    // One target can pair with up to eight free cells, so pairs may outnumber this array. The
    // bound in the inner loop drops the surplus instead of writing past the end.
    Strike strikes[2 * haMap::kCells];
    int strikeCount = 0;
    for (int slot = 0; slot < 2; ++slot) {
        const haAbility& ability = being->abilities[slot];
        if (!ability.info || ability.info->tactic != haAbility::Tactic::Near) continue;
        for (int t = 0; t < map.targetCount[slot]; ++t) {
            haPosition* target = map.targetPositions[slot][t];
            // An empty target cell is no strike. The test also keeps the target's own cell out of
            // the pairs, since free cells hold no living being.
            if (!target->TopBeingAlive()) continue;
            for (int f = 0; f < freeCount && strikeCount < 2 * haMap::kCells; ++f) {
                const int dx = freeCells[f]->x - target->x;
                const int dy = freeCells[f]->y - target->y;
                if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) strikes[strikeCount++] = {slot, target, freeCells[f]};
            }
        }
    }

    // One roll serves all branches. With everything possible, 55 in 100 use an ability, 15 step
    // and strike, 26 move and 4 pass. An impossible branch hands its share on: with no direct
    // target, rolls 0 to 69 go to the strike.
    const uint32_t choice = NextPersonRoll(100);
    if (slotCount > 0 && choice < 55) {
        const int slot = slotsWithTargets[NextPersonRoll(slotCount)];
        haPosition* target = map.targetPositions[slot][NextPersonRoll(map.targetCount[slot])];
        // Now and then the player changes their mind about the ability first.
        const uint32_t hesitation = NextPersonRoll(8);
        // Roll 0 touches the other slot first, roll 1 touches the chosen slot twice, and 2 to 7
        // add nothing. The touch that follows is common to all three.
        if (hesitation == 0) {
            controller->AbilityTouch(1 - slot);
        } else if (hesitation == 1) {
            controller->AbilityTouch(slot);
            controller->AbilityTouch(slot);
        }
        controller->AbilityTouch(slot);
        PersonUse(being, slot, target, [&] {
            controller->PositionTouchBegin(target->x, target->y);
            controller->PositionTouchEnd(target->x, target->y);
        });
    } else if (strikeCount > 0 && choice < 70) {
        // The touch begins on the target and ends on the free cell beside it, which tells the
        // controller where to strike from. A use from the present place begins and ends on the
        // target.
        const Strike& strike = strikes[NextPersonRoll(strikeCount)];
        controller->AbilityTouch(strike.slot);
        PersonUse(being, strike.slot, strike.target, [&] {
            controller->PositionTouchBegin(strike.target->x, strike.target->y);
            controller->PositionTouchEnd(strike.from->x, strike.from->y);
        });
    } else if (freeCount > 0 && choice < 96) {
        haPosition* cell = freeCells[NextPersonRoll(freeCount)];
        // An armed ability does not stop a plain move.
        if (NextPersonRoll(4) == 0) controller->AbilityTouch(static_cast<int>(NextPersonRoll(2)));
        controller->PositionTouchBegin(cell->x, cell->y);
        controller->PositionTouchEnd(cell->x, cell->y);
    }
    // The next button: nothing chosen, or the touches did not end the turn.
    if (switches == switchesBefore) controller->Pass();
}

void BattleRunner::PersonUse(haBeing* being, int slot, haPosition* target, const std::function<void()>& touches) {
    // Counted before the touches, as the use finds the board; kept only when the turn ended.
    const size_t before = uses.size();
    // May add nothing, which is why the old size is restored later rather than one entry removed.
    RecordUse(being, slot, target);
    const int switchesBefore = switches;
    touches();
    if (switches == switchesBefore) uses.resize(before);
}

// Called from inside the controller, so it leaves just a mark; the frame loop acts on it once the
// update has returned.
void BattleRunner::OnGameEnd() {
    gameEnded = true;
}
// This count is how the loop sees a new turn and how the person's code learns whether its touches
// ended one.
void BattleRunner::OnSwitchMove() {
    ++switches;
}
// These events concern a display and need no answer here. Whether input is blocked is asked of the
// controller in the frame loop instead.
void BattleRunner::OnInfoScreen(int, int) {}
void BattleRunner::OnBlockInput(bool) {}
void BattleRunner::OnAttackSideMode(bool) {}
void BattleRunner::OnMoveable(bool) {}
void BattleRunner::OnNewEffectsLayer() {}
