// Frame times of a real battle, two computer players, seven beings a side, drawn by SDL's
// software renderer at 720 x 1080 (a phone's portrait screen without a GPU), on a surface and
// in a window. Each iteration is
// one frame; a battle that ends is set up again between frames. Besides the mean, worst_ms is
// the longest frame and p99_ms the 99th percentile: a dropped frame is what a player sees.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "BenchSetup.h"
#include "core/Clock.h"
#include "haAppDelegate.h"
#include "haScreenManager.h"
#include "haSettingsManager.h"
#include "scene/Director.h"
#include "sdl/SdlRenderBackend.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1080;
constexpr float kFrame = 1.0f / 60;

using Scenes = haScreenManager::Scenes;

void SetUpBattle(haSettingsManager::Player level) {
    haSettingsManager* settings = haSettingsManager::Instance();
    settings->SetMission(-1);
    settings->SetGameMode(haSettingsManager::Mode::KillAll);
    settings->SetHumans(level);
    settings->SetAfoul(level);
    settings->ClearBeings();
    for (int being = 100; being < 107; ++being) settings->AddHumansBeing(being);
    for (int being = 128; being < 135; ++being) settings->AddAfoulBeing(being);
    settings->SetHumansKing(100);
    settings->SetAfoulKing(128);
    settings->map = 501;
    haScreenManager* screens = haScreenManager::Instance();
    screens->RenewScene(Scenes::GameScene);
    screens->SetScene(Scenes::GameScene);
}

// Steps the battle one frame an iteration, on whatever renderer the director has.
void PlayBattleFrames(benchmark::State& state) {
    eng::Director& director = eng::Director::shared();
    std::vector<double> frames;
    {
        haAppDelegate application;
        application.applicationDidFinishLaunching();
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
    GameBenchScratch scratch;
    eng::SdlRuntime runtime(HeadlessOptions());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!scratch.ok() || !runtime.ok() || !renderer) {
        state.SkipWithError(!scratch.ok() ? "no temporary folder for the store"
                            : runtime.ok() ? SDL_GetError() : runtime.error().c_str());
        return;
    }
    {
        eng::SdlRenderBackend backend(renderer);
        eng::Director::shared().setRenderBackend(&backend);
        PlayBattleFrames(state);
        eng::Director::shared().setRenderBackend(nullptr);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// The same in a window of that size, shown each frame: the renderer SDL picks for the machine
// (without a GPU, its software renderer). Needs a display; skipped without one.
void BattleFrameInWindow(benchmark::State& state) {
    GameBenchScratch scratch;
    eng::SdlRuntimeOptions options;
    options.windowWidth = kWidth;
    options.windowHeight = kHeight;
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
