// The computer opponent's decision at each level on fixed positions of the game's content:
// mission 7 at its start (two full armies), the same battle some turns later, and random
// seven-against-seven quick games in each mode. Targets: Medium at most 16 ms, Hard at most
// 100 ms (median), Hard ideally inside one frame.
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

enum class Position { MissionStart, MissionMidBattle, QuickKillAll, QuickKillKing, QuickCaptureFlag };

constexpr int kMission = 7;
// Turns played by easy computers on both sides before the mid-battle position is taken.
constexpr int kMidBattleTurns = 30;
constexpr uint64_t kQuickGameSeed = 20240;
constexpr uint64_t kSearchSeed = 77;

void UseGameContent() {
    static bool done = false;
    if (done) return;
    done = true;
    const std::filesystem::path store =
        std::filesystem::temp_directory_path() / ("ha-bench-" + std::to_string(getpid())) / "store.txt";
    std::filesystem::create_directories(store.parent_path());
    eng::KeyValueStore::shared().setPath(store.string());
    eng::Assets::setRoot(HA_GAME_ASSETS);
    haResourceManager::Instance();
}

void StartBattle() {
    haGameModel::DiscardBattleSingletons();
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
    UseGameContent();
    haRandom::SetSource(haRandom::Seeded(kQuickGameSeed));
    haSettingsManager::Discard();
    haSettingsManager& settings = *haSettingsManager::Instance();
    switch (position) {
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
    const haBeing::Side side = model.queue.GetBeingFromQueue()->GetSide();
    long nodes = 0;
    for (auto _ : state) {
        // Every search sees the same rolls, so each iteration repeats the same work.
        haRandom::SetSource(haRandom::Seeded(kSearchSeed));
        ai->FindMove(level, side);
        nodes += ai->GetSearchedNodes();
        benchmark::DoNotOptimize(ai->bestMove.value);
    }
    state.counters["nodes"] = benchmark::Counter(static_cast<double>(ai->GetSearchedNodes()));
    state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
    haRandom::Reset();
}

}  // namespace

BENCHMARK_CAPTURE(FindMove, Mission7Start, Position::MissionStart)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FindMove, Mission7MidBattle, Position::MissionMidBattle)
    ->DenseRange(1, 3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FindMove, QuickKillAll, Position::QuickKillAll)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FindMove, QuickKillKing, Position::QuickKillKing)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FindMove, QuickCaptureFlag, Position::QuickCaptureFlag)
    ->DenseRange(1, 3)
    ->Unit(benchmark::kMillisecond);
