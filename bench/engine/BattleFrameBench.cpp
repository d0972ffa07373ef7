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

// The same in a window of that size, shown each frame: the renderer SDL picks for the machine
// (without a GPU, its software renderer). Needs a display; skipped without one.
void BattleFrameInWindow(benchmark::State& state) {
    GameBenchScratch scratch;
    eng::SdlRuntimeOptions options;
    options.windowWidth = kPhoneWidth;
    options.windowHeight = kPhoneHeight;
    options.audio = false;
    eng::SdlRuntime runtime(options);
    if (!scratch.ok() || !runtime.ok()) {
        state.SkipWithError(scratch.ok() ? runtime.error().c_str() : "no temporary folder for the store");
        return;
    }
    PlayBattleFrames(state);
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

}  // namespace
