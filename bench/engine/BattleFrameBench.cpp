// Frame times of a real battle, two computer players, seven beings a side, drawn by SDL's
// software renderer at 720 x 1080 (a phone's portrait screen without a GPU), on a surface and
// in a window. Each iteration is
// one frame; a battle that ends is set up again between frames. Besides the mean, worst_ms is
// the longest frame and p99_ms the 99th percentile: a dropped frame is what a player sees.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "BattleSetup.h"
#include "BenchSetup.h"
#include "core/Clock.h"
#include "haAppDelegate.h"
#include "scene/Director.h"

namespace {

constexpr float kFrame = 1.0f / 60;

using Scenes = haScreenManager::Scenes;

void SetUpBattle(haSettingsManager::Player level) {
    ChooseComputerBattle(level);
    EnterBattleScreen();
}

// Steps the battle one frame an iteration, on whatever renderer the director has.
void PlayBattleFrames(benchmark::State& state) {
    eng::Director& director = eng::Director::shared();
    std::vector<double> frames;
    {
        haAppDelegate application;
        application.applicationDidFinishLaunching();
        // The game shows its menus before any battle: the window's first frame, which touches
        // its fresh pixels for the first time (some 7 ms at this size), is the start's, not a
        // battle's, and stays out of the timing.
        director.step(kFrame);
        const auto level = static_cast<haSettingsManager::Player>(state.range(0));
        SetUpBattle(level);
        haScreenManager* screens = haScreenManager::Instance();
        for (auto _ : state) {
            if (screens->current != Scenes::GameScene) {
                state.PauseTiming();
                SetUpBattle(level);
                state.ResumeTiming();
            }
            const double start = eng::Clock::monotonicSeconds();
            director.step(kFrame);
            frames.push_back(eng::Clock::monotonicSeconds() - start);
        }
        director.purge();
    }
    if (frames.empty()) return;
    std::sort(frames.begin(), frames.end());
    state.counters["worst_ms"] = frames.back() * 1000;
    state.counters["p99_ms"] = frames[frames.size() * 99 / 100] * 1000;
}

void BattleFrame(benchmark::State& state) {
    HeadlessPhone phone(state);
    if (phone.ok()) PlayBattleFrames(state);
}

// A window of the phone's size, as the program opens it: with sound.
eng::SdlRuntimeOptions PhoneWindow() {
    eng::SdlRuntimeOptions options;
    options.windowWidth = kPhoneWidth;
    options.windowHeight = kPhoneHeight;
    return options;
}

// False, with the reason given to the benchmark, when the store's folder or the window is missing.
bool Ready(benchmark::State& state, const GameBenchScratch& scratch, const eng::SdlRuntime& runtime) {
    if (scratch.ok() && runtime.ok()) return true;
    state.SkipWithError(scratch.ok() ? runtime.error().c_str() : "no folder for the store");
    return false;
}

// The same in a window of that size, shown each frame: the renderer SDL picks for the machine
// (without a GPU, its software renderer). As the game has it, with sound and with the store on
// a disk (a temporary folder may be in memory, where saving a battle costs nothing). Needs a
// display; skipped without one.
void BattleFrameInWindow(benchmark::State& state) {
    GameBenchScratch scratch(GameBenchScratch::Where::OnDisk);
    eng::SdlRuntime runtime(PhoneWindow());
    if (Ready(state, scratch, runtime)) PlayBattleFrames(state);
}

// The game's start in a window as the program runs it, sound and all: each iteration launches
// it and times its first frames one by one (first_ms, second_ms, third_ms). The audio device
// opens after the first frame is on the screen.
void GameStartInWindow(benchmark::State& state) {
    GameBenchScratch scratch(GameBenchScratch::Where::OnDisk);
    double frames[3] = {};
    for (auto _ : state) {
        eng::SdlRuntime runtime(PhoneWindow());
        if (!Ready(state, scratch, runtime)) return;
        haAppDelegate application;
        if (!runtime.launch(application)) {
            state.SkipWithError("the game did not start");
            return;
        }
        for (double& frame : frames) {
            const double start = eng::Clock::monotonicSeconds();
            runtime.frame(application);
            frame += eng::Clock::monotonicSeconds() - start;
        }
        runtime.finish({});
    }
    const char* names[] = {"first_ms", "second_ms", "third_ms"};
    for (int i = 0; i < 3; ++i) state.counters[names[i]] = frames[i] * 1000 / static_cast<double>(state.iterations());
}

// Easy and Medium: a harder player's search would take cores from the drawing here, and in a
// build without threads it runs inside the frame: either would measure the search, not the drawing.
BENCHMARK(BattleFrame)
    ->Arg(static_cast<int>(haSettingsManager::Player::Easy))
    ->Arg(static_cast<int>(haSettingsManager::Player::Medium))
    ->Iterations(3600)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BattleFrameInWindow)
    ->Arg(static_cast<int>(haSettingsManager::Player::Easy))
    ->Iterations(3600)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(GameStartInWindow)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
