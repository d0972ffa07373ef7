// The computer opponent's decision at each level on fixed positions of the game's content:
// mission 7 at its start (two full armies), the same battle some turns later, and random
// seven-against-seven quick games in each mode; and the worst case on fixture content, seven
// bombers a side whose two abilities aim at any of the 63 cells, where Hard runs out of its
// node budget. Each level as shipped, and Hard up to its own depth alone within the old budget
// of 16,000 nodes. The cost of one node (seconds a node) shows what a change to the search or
// the model costs; the plies how deep a level looked within its budget. Targets: Medium within 4 ms; Hard, which thinks during the half-second pause
// before its move and off the frame, within 250 ms even at its worst; Hard at the old budget
// within 16 ms where it does not run out of it, 50 ms where it does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/Assets.h"
#include "core/KeyValueStore.h"
#include "haAIController.h"
#include "haAbilityController.h"
#include "haGameController.h"
#include "haGameModel.h"
#include "haHistoryManager.h"
#include "haPathManager.h"
#include "haRandom.h"
#include "haResourceManager.h"
#include "haSettingsManager.h"

namespace {

enum class Position { MissionStart, MissionMidBattle, QuickKillAll, QuickKillKing, QuickCaptureFlag, Bombers };

constexpr int kMission = 7;
// Turns played by easy computers on both sides before the mid-battle position is taken.
constexpr int kMidBattleTurns = 30;
constexpr uint64_t kQuickGameSeed = 20240;
constexpr uint64_t kSearchSeed = 77;
// Fixture kinds of tests/data/opponent whose abilities aim at any cell, and its plain map.
constexpr int kHumansBomber = 105;
constexpr int kAfoulBomber = 133;
constexpr int kFixtureMap = 500;

// Reads the content under `root` unless it is the content already read.
void UseContent(const std::string& root) {
    static std::string current;
    if (current == root) return;
    current = root;
    const std::filesystem::path store =
        std::filesystem::temp_directory_path() / ("ha-bench-" + std::to_string(getpid())) / "store.txt";
    std::filesystem::create_directories(store.parent_path());
    eng::KeyValueStore::shared().setPath(store.string());
    haGameController::DiscardBattle();
    haSettingsManager::Discard();
    haResourceManager::Discard();
    eng::Assets::setRoot(root);
    haResourceManager::Instance();
}

void StartBattle() {
    haGameController::DiscardBattle();
    haGameModel::Instance()->queue.InitQueue();
}

void PlayTurns(int turns) {
    haGameModel& model = *haGameModel::Instance();
    haAIController* ai = haAIController::Instance();
    for (int turn = 0; turn < turns && !model.humans.IsDead() && !model.afoul.IsDead(); ++turn) {
        ai->FindMove(1, model.queue.GetBeingFromQueue()->GetSide());
        if (ai->bestMove.valid) ai->Move();
        haGameController::Instance()->SwitchMove();
    }
}

// Builds the position as the live model; false (with the reason in `state`) when the content lacks it.
bool Build(Position position, benchmark::State& state) {
    UseContent(position == Position::Bombers ? std::string(HA_TEST_DATA) + "/opponent" : std::string(HA_GAME_ASSETS));
    haRandom::SetSource(haRandom::Seeded(kQuickGameSeed));
    haSettingsManager::Discard();
    haSettingsManager& settings = *haSettingsManager::Instance();
    switch (position) {
        case Position::Bombers:
            settings.ClearBeings();
            for (int slot = 0; slot < haSettingsManager::kArmySlots; ++slot) {
                settings.humansBeings[slot] = kHumansBomber;
                settings.afoulBeings[slot] = kAfoulBomber;
            }
            settings.map = kFixtureMap;
            settings.gameMode = haSettingsManager::Mode::KillAll;
            break;
        case Position::MissionStart:
        case Position::MissionMidBattle:
            settings.SetMission(kMission);
            break;
        case Position::QuickKillAll:
            settings.SetGameMode(haSettingsManager::Mode::KillAll);
            settings.GenerateFastGame();
            break;
        case Position::QuickKillKing:
            settings.SetGameMode(haSettingsManager::Mode::KillKing);
            settings.GenerateFastGame();
            break;
        case Position::QuickCaptureFlag:
            settings.SetGameMode(haSettingsManager::Mode::CaptureFlag);
            settings.GenerateFastGame();
            break;
    }
    settings.SetHumans(haSettingsManager::Player::Easy);
    settings.SetAfoul(haSettingsManager::Player::Easy);
    if (!haResourceManager::Instance()->GetMapInfo(settings.map)) {
        state.SkipWithError("the game's content is not there");
        return false;
    }
    StartBattle();
    if (position == Position::MissionMidBattle) PlayTurns(kMidBattleTurns);
    return true;
}

void FindMove(benchmark::State& state, Position position) {
    if (!Build(position, state)) return;
    const int level = static_cast<int>(state.range(0));
    haGameModel& model = *haGameModel::Instance();
    haAIController* ai = haAIController::Instance();
    // The level's own budget, or the one given (each level then searches up to its own depth only).
    ai->SetNodeBudget(state.range(1));
    const haBeing::Side side = model.queue.GetBeingFromQueue()->GetSide();
    long nodes = 0;
    for (auto _ : state) {
        // Every search sees the same rolls, so each iteration repeats the same work.
        haRandom::SetSource(haRandom::Seeded(kSearchSeed));
        ai->FindMove(level, side);
        ai->WaitForSearch();
        nodes += ai->GetSearchedNodes();
        benchmark::DoNotOptimize(ai->bestMove.value);
    }
    state.counters["nodes"] = benchmark::Counter(static_cast<double>(ai->GetSearchedNodes()));
    state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
    state.counters["s/node"] = benchmark::Counter(static_cast<double>(nodes),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["plies"] = benchmark::Counter(static_cast<double>(ai->GetFinishedPlies()));
    state.counters["out_of_budget"] = benchmark::Counter(ai->IsBudgetSpent() ? 1.0 : 0.0);
    haRandom::Reset();
}

}  // namespace

// Easy, Medium and Hard as shipped, and Hard up to its own depth alone within the old budget of 16,000 nodes.
static void Levels(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"level", "budget"});
    for (int level = 1; level <= 3; ++level) benchmark->Args({level, -1});
    benchmark->Args({3, 16000});
    benchmark->Unit(benchmark::kMillisecond);
    // The search runs on its worker thread while this one waits: rates count by the clock.
    benchmark->UseRealTime();
}

BENCHMARK_CAPTURE(FindMove, Mission7Start, Position::MissionStart)->Apply(Levels);
BENCHMARK_CAPTURE(FindMove, Mission7MidBattle, Position::MissionMidBattle)->Apply(Levels);
BENCHMARK_CAPTURE(FindMove, QuickKillAll, Position::QuickKillAll)->Apply(Levels);
BENCHMARK_CAPTURE(FindMove, QuickKillKing, Position::QuickKillKing)->Apply(Levels);
BENCHMARK_CAPTURE(FindMove, QuickCaptureFlag, Position::QuickCaptureFlag)->Apply(Levels);
BENCHMARK_CAPTURE(FindMove, Bombers, Position::Bombers)->Apply(Levels);
