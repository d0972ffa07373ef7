#pragma once
// The battle the game's benchmarks play: two computer players of one level, seven beings a
// side, on a phone's portrait screen of 720 x 1080 drawn by SDL's software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "BenchSetup.h"
#include "haScreenManager.h"
#include "haSettingsManager.h"
#include "scene/Director.h"
#include "sdl/SdlRenderBackend.h"

constexpr int kPhoneWidth = 720;
constexpr int kPhoneHeight = 1080;

// The match settings of that battle.
inline void ChooseComputerBattle(haSettingsManager::Player level) {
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
}

// Builds the battle's screen anew and shows it, as the game does when a battle starts.
inline void EnterBattleScreen() {
    haScreenManager* screens = haScreenManager::Instance();
    screens->RenewScene(haScreenManager::Scenes::GameScene);
    screens->SetScene(haScreenManager::Scenes::GameScene);
}

// The software renderer drawing into a surface of the phone's size: the director's renderer
// while this lives, without a window.
class PhoneSurface {
public:
    PhoneSurface()
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, kPhoneWidth, kPhoneHeight, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {
        if (!renderer_) return;
        backend_ = std::make_unique<eng::SdlRenderBackend>(renderer_);
        eng::Director::shared().setRenderBackend(backend_.get());
    }
    ~PhoneSurface() {
        if (backend_) {
            eng::Director::shared().setRenderBackend(nullptr);
            backend_.reset();
        }
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    PhoneSurface(const PhoneSurface&) = delete;
    PhoneSurface& operator=(const PhoneSurface&) = delete;
    bool ok() const { return renderer_ != nullptr; }

private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::unique_ptr<eng::SdlRenderBackend> backend_;
};

// What a benchmark of the game's screens on that surface needs, in the order it needs them: the
// game's store and assets, SDL without a window, the surface. Skips the benchmark with the reason
// when any is missing.
class HeadlessPhone {
public:
    explicit HeadlessPhone(benchmark::State& state) : runtime_(HeadlessOptions()) {
        if (!scratch_.ok()) {
            state.SkipWithError("no temporary folder for the store");
        } else if (!runtime_.ok()) {
            state.SkipWithError(runtime_.error().c_str());
        } else {
            phone_.emplace();
            if (!phone_->ok()) state.SkipWithError(SDL_GetError());
        }
    }
    bool ok() const { return phone_ && phone_->ok(); }

private:
    GameBenchScratch scratch_;
    eng::SdlRuntime runtime_;
    std::optional<PhoneSurface> phone_;
};
