#pragma once
// A running headless director for the engine's tests: SDL's software renderer on a 640 x 960
// surface, the assets root at tests/data/engine, one empty scene running, the log captured.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/Assets.h"
#include "haLogCapture.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "sdl/SdlRuntime.h"

class EngineTest : public ::testing::Test {
public:
    static constexpr float kFrame = 1.0f / 60;

protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        eng::Assets::setRoot(HA_TEST_DATA "/engine");
        eng::SdlRuntimeOptions options;
        options.headless = true;
        options.audio = false;
        runtime = std::make_unique<eng::SdlRuntime>(options);
        ASSERT_TRUE(runtime->ok()) << runtime->error();
        scene = eng::Scene::create();
        director().runWithScene(scene);
    }

    void TearDown() override {
        director().purge();
        runtime.reset();
    }

    static eng::Director& director() { return eng::Director::shared(); }
    static void Step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) director().step(dt);
    }

public:
    // The frame as the screenshot writes it, read back from the PNG.
    class Shot {
    public:
        explicit Shot(const std::string& path) : surface_(IMG_Load(path.c_str())) {
            if (surface_) converted_ = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_ARGB8888, 0);
        }
        ~Shot() {
            if (converted_) SDL_FreeSurface(converted_);
            if (surface_) SDL_FreeSurface(surface_);
        }
        bool ok() const { return converted_ != nullptr; }
        int width() const { return converted_->w; }
        int height() const { return converted_->h; }
        // At a design point (origin bottom left), as r, g, b.
        SDL_Color at(float x, float y) const {
            int px = static_cast<int>(x), py = converted_->h - 1 - static_cast<int>(y);
            Uint32 pixel = static_cast<const Uint32*>(converted_->pixels)[py * (converted_->pitch / 4) + px];
            return SDL_Color{static_cast<Uint8>(pixel >> 16), static_cast<Uint8>(pixel >> 8), static_cast<Uint8>(pixel), 255};
        }

    private:
        SDL_Surface* surface_;
        SDL_Surface* converted_ = nullptr;
    };

protected:
    std::unique_ptr<Shot> Screenshot() {
        std::string path = (std::filesystem::temp_directory_path() /
                            ("ha-engine-" + std::to_string(::getpid()) + ".png")).string();
        EXPECT_TRUE(director().saveScreenshot(path));
        auto shot = std::make_unique<Shot>(path);
        std::filesystem::remove(path);
        return shot;
    }

    haLogCapture log;
    std::unique_ptr<eng::SdlRuntime> runtime;
    eng::Scene* scene = nullptr;
};

// Compares colours with a little room for filtering at edges.
inline bool SameColour(const SDL_Color& actual, int r, int g, int b, int tolerance = 8) {
    return std::abs(actual.r - r) <= tolerance && std::abs(actual.g - g) <= tolerance && std::abs(actual.b - b) <= tolerance;
}
