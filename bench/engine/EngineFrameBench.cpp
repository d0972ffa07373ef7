// Frame time of the headless director: one step (actions, updates, drawing on SDL's software
// renderer at 640 x 960) of a scene about as busy as a battle screen.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchSetup.h"
#include "core/Assets.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/ProgressTimer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "sdl/SdlRuntime.h"

namespace {

eng::Scene* BattleLikeScene() {
    eng::Scene* scene = eng::Scene::create();
    eng::Sprite* background = eng::Sprite::create("quadrants.png");
    background->setAnchorPoint({0, 0});
    background->setScale(40, 60);
    scene->addChild(background);
    for (int i = 0; i < 63; ++i) {  // one marker per cell
        eng::Sprite* marker = eng::Sprite::create("quadrants.png");
        marker->setPosition(40.0f + 88.0f * static_cast<float>(i % 7), 100.0f + 88.0f * static_cast<float>(i / 7));
        marker->setScale(5);
        scene->addChild(marker, 1);
    }
    for (int i = 0; i < 21; ++i) {  // beings with a health bar and a radial turn timer
        eng::Sprite* being = eng::Sprite::create("quadrants.png");
        being->setPosition(40.0f + 88.0f * static_cast<float>(i % 7), 120.0f + 250.0f * static_cast<float>(i / 7));
        being->setScale(5);
        auto* bar = eng::ProgressTimer::create(eng::Sprite::create("frames.png"));
        bar->setType(eng::ProgressTimer::Type::HorizontalBar);
        bar->setPercentage(60);
        being->addChild(bar, 19);
        auto* timer = eng::ProgressTimer::create(eng::Sprite::create("quadrants.png"));
        timer->setPercentage(70);
        being->addChild(timer, 17);
        scene->addChild(being, 4);
    }
    eng::Sprite* pointer = eng::Sprite::create("quadrants.png");  // the one turned picture, like the sword
    pointer->setPosition(320, 480);
    pointer->setScale(4);
    pointer->setRotation(135);
    scene->addChild(pointer, 26);
    for (int i = 0; i < 6; ++i) {
        eng::Label* label = eng::Label::create("Label number " + std::to_string(i), "fonts/DejaVuSansMono.ttf", 32);
        label->setPosition(320, 900.0f - 40.0f * static_cast<float>(i));
        scene->addChild(label, 5);
    }
    return scene;
}

void HeadlessFrame(benchmark::State& state) {
    eng::Assets::setRoot(HA_TEST_DATA "/engine");
    eng::SdlRuntime runtime(HeadlessOptions());
    if (!runtime.ok()) {
        state.SkipWithError(runtime.error().c_str());
        return;
    }
    eng::Director& director = eng::Director::shared();
    director.runWithScene(BattleLikeScene());
    director.step(1.0f / 60);
    for (auto _ : state) director.step(1.0f / 60);
    director.purge();
}
BENCHMARK(HeadlessFrame)->Unit(benchmark::kMillisecond);

}  // namespace
