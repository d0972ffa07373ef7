// Building the results screen after a battle between two computer players, as the game builds
// it anew at every battle's end: the frame that builds it pays for every picture and text it
// makes that the game has not made before. The game has built it once when the battle ended.
#include <benchmark/benchmark.h>

#include "BattleSetup.h"
#include "BenchSetup.h"
#include "core/Clock.h"
#include "haAppDelegate.h"
#include "haResultsScreen.h"
#include "haScreenManager.h"
#include "haSettingsManager.h"
#include "scene/Director.h"

namespace {

using Scenes = haScreenManager::Scenes;

void ResultsScreenBuild(benchmark::State& state) {
    GameBenchScratch scratch;
    eng::SdlRuntime runtime(HeadlessOptions());
    if (!scratch.ok() || !runtime.ok()) {
        state.SkipWithError(scratch.ok() ? runtime.error().c_str() : "no temporary folder for the store");
        return;
    }
    eng::Director& director = eng::Director::shared();
    {
        haAppDelegate application;
        application.applicationDidFinishLaunching();
        haSettingsManager* settings = haSettingsManager::Instance();
        settings->SetHumans(haSettingsManager::Player::Easy);
        settings->SetAfoul(haSettingsManager::Player::Easy);
        haScreenManager* screens = haScreenManager::Instance();
        screens->RenewScene(Scenes::GameScene);
        screens->SetScene(Scenes::GameScene);
        // Coarse steps: the battle plays itself to its end and the results screen.
        for (int i = 0; i < 20000 && screens->current == Scenes::GameScene; ++i) director.step(0.25f);
        for (auto _ : state) {
            benchmark::DoNotOptimize(haResultsScreen::create());
            state.PauseTiming();
            director.step(1.0f / 60);  // lets go of the screen just built
            state.ResumeTiming();
        }
        director.purge();
    }
}
BENCHMARK(ResultsScreenBuild)->Unit(benchmark::kMillisecond);

// Building the battle's screen as the game does when a battle starts, on a phone's screen drawn
// by the software renderer: the frame that builds it composes its backdrop and lays out its
// texts too. The first build also reads every picture of the battle (first_ms); the ones after
// find them cached, as the next battle does.
void BattleScreenBuild(benchmark::State& state) {
    HeadlessPhone phone(state);
    if (!phone.ok()) return;
    eng::Director& director = eng::Director::shared();
    double first = -1;
    {
        haAppDelegate application;
        application.applicationDidFinishLaunching();
        director.step(1.0f / 60);  // the menu, shown before any battle
        ChooseComputerBattle(haSettingsManager::Player::Easy);
        for (auto _ : state) {
            const double start = eng::Clock::monotonicSeconds();
            EnterBattleScreen();
            if (first < 0) first = eng::Clock::monotonicSeconds() - start;
            state.PauseTiming();
            director.step(1.0f / 60);  // lets go of what the build before left to release
            state.ResumeTiming();
        }
        director.purge();
    }
    state.counters["first_ms"] = first * 1000;
}
BENCHMARK(BattleScreenBuild)->Unit(benchmark::kMillisecond);

}  // namespace
