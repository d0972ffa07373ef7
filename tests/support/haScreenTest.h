#pragma once
// A headless game for screen tests: the director on SDL's software renderer (so pictures have
// their sizes and touches hit buttons), the game's assets, a key-value store in a fresh
// temporary folder, the log captured, and helpers that play like a person: tap and drag at
// design coordinates (origin bottom left, y up), the back key, frames with a fixed dt.
//
//     class MyScreenTest : public haScreenTest {};
//     TEST_F(MyScreenTest, NextGoesOn) {
//         Launch();                                      // as the game starts: main menu
//         haScreenManager::Instance()->SetScene(haScreenManager::Scenes::SettingsScene);
//         Settle();                                      // the 0.4 s fade holds input back
//         TapButton(haButtons::kNextCaption);            // by its caption, wherever it stands
//         EXPECT_EQ(haScreenManager::Instance()->current, ...);
//     }
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Assets.h"
#include "core/KeyValueStore.h"
#include "haAIController.h"
#include "haAbilityController.h"
#include "haAligmentManager.h"
#include "haAppDelegate.h"
#include "haButtons.h"
#include "haGameController.h"
#include "haGameModel.h"
#include "haHistoryManager.h"
#include "haLocalizationManager.h"
#include "haLogCapture.h"
#include "haPathManager.h"
#include "haPlayerProfile.h"
#include "haResourceManager.h"
#include "haScreenManager.h"
#include "haSettingsManager.h"
#include "haSoundManager.h"
#include "scene/AudioEngine.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/MenuItem.h"
#include "scene/Scene.h"
#include "sdl/SdlRuntime.h"

class haScreenTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;
    // String ids of the captions that tests tap.
    static constexpr int kSkirmishCaption = 1;
    static constexpr int kRandomCaption = 34;
    static constexpr int kResumeCaption = 39;
    static constexpr int kQuitCaption = 40;
    static constexpr int kCreditsCaption = 55;
    static constexpr int kPlayCaption = 60;
    static constexpr int kContinueCaption = 1500;

    // The headless surface: a fixture of another screen's shape sets it before SetUp.
    int surfaceWidth = 640;
    int surfaceHeight = 960;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "ha-screen-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dataDir = pattern;
        setenv("HA_DATA_DIR", dataDir.c_str(), 1);
        eng::KeyValueStore::shared().setPath(StorePath());
        eng::Assets::setRoot(HA_GAME_ASSETS);

        eng::SdlRuntimeOptions options;
        options.headless = true;
        options.audio = false;
        options.headlessWidth = surfaceWidth;
        options.headlessHeight = surfaceHeight;
        runtime = std::make_unique<eng::SdlRuntime>(options);
        ASSERT_TRUE(runtime->ok()) << runtime->error();
        eng::AudioEngine::shared().clearRecord();
    }

    // As the program ends: the application and every manager go, the store file stays, so a
    // following Launch() starts as the game does after a restart.
    void ShutDown() {
        application.reset();
        haScreenManager::Discard();
        haSoundManager::Discard();
        haSettingsManager::Discard();
        haLocalizationManager::Discard();
        haResourceManager::Discard();
        haPlayerProfile::Discard();
        eng::Director::shared().purge();
    }

    void TearDown() override {
        application.reset();
        haGameController::DiscardBattle();
        ShutDown();
        haAligmentManager::Discard();
        eng::AudioEngine::shared().end();
        eng::AudioEngine::shared().clearRecord();
        runtime.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    // Starts the game as the platform does: the delegate launches and the main menu runs.
    void Launch() {
        application = std::make_unique<haAppDelegate>();
        ASSERT_TRUE(application->applicationDidFinishLaunching());
        Step();
    }

    // The point at fractions of the design size.
    static eng::Vec2 At(float widthFraction, float heightFraction) {
        return haAligmentManager::Instance()->At(widthFraction, heightFraction);
    }

    static void Step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) eng::Director::shared().step(dt);
    }
    // A coarser dt runs long stretches (timers of several seconds) in fewer drawn frames.
    static void StepSeconds(float seconds, float dt = kFrame) { Step(static_cast<int>(seconds / dt + 0.5f), dt); }
    // Steps until a scene fade is over (a fade holds touches and the back key back).
    static void Settle() {
        for (int i = 0; i < 120 && eng::Director::shared().isInTransition(); ++i) Step();
        Step();
    }

    // How often the sound was asked for since the record was last cleared.
    static int TimesPlayed(const std::string& sound) {
        int times = 0;
        for (const std::string& effect : eng::AudioEngine::shared().getPlayedEffects())
            if (effect == sound) ++times;
        return times;
    }

    static void Tap(const eng::Vec2& point, int touchId = 0) {
        eng::Director& director = eng::Director::shared();
        director.sendTouch(eng::TouchPhase::Began, touchId, point);
        director.sendTouch(eng::TouchPhase::Ended, touchId, point);
        Step();
    }
    // Taps the button of the running screen whose caption reads `caption`, as a player finds it
    // by what it says. A test fails when no shown button, or more than one, carries it.
    static void TapButton(const std::string& caption) {
        std::vector<const eng::MenuItem*> found;
        CollectButtons(eng::Director::shared().getRunningScene(), caption, found);
        ASSERT_EQ(found.size(), 1u) << "buttons reading \"" << caption << "\" on the running screen";
        Tap(CentreOnScreen(found.front()));
    }
    // The caption as the string of that id in the current language.
    static void TapButton(int stringId) { TapButton(haLocalizationManager::Instance()->GetString(stringId)); }

    // The centre of a node's box in design coordinates.
    static eng::Vec2 CentreOnScreen(const eng::Node* node) {
        const eng::Size& size = node->getContentSize();
        const eng::Rect box = node->nodeToWorldTransform().applyToRect(eng::Rect(0, 0, size.width, size.height));
        return {box.getMidX(), box.getMidY()};
    }

    // Press at `from`, move in `moves` steps with a frame between each, release at `to`.
    static void Drag(const eng::Vec2& from, const eng::Vec2& to, int moves = 10, int touchId = 0) {
        eng::Director& director = eng::Director::shared();
        director.sendTouch(eng::TouchPhase::Began, touchId, from);
        Step();
        for (int i = 1; i <= moves; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(moves);
            director.sendTouch(eng::TouchPhase::Moved, touchId, from + (to - from) * t);
            Step();
        }
        director.sendTouch(eng::TouchPhase::Ended, touchId, to);
        Step();
    }
    static void Back() {
        eng::Director::shared().sendBackKey();
        Step();
    }

    // The layer of a scene as its screen class, or null.
    template <typename Screen>
    static Screen* ScreenOf(haScreenManager::Scenes id) {
        return dynamic_cast<Screen*>(haScreenManager::Instance()->GetLayer(id));
    }

    // The shown buttons under `node` whose caption is `caption`; hidden branches are skipped.
    static void CollectButtons(const eng::Node* node, const std::string& caption,
                               std::vector<const eng::MenuItem*>& found) {
        if (!node || !node->isVisible()) return;
        if (const auto* button = dynamic_cast<const eng::MenuItem*>(node)) {
            const auto* label = dynamic_cast<const eng::Label*>(button->getCaption());
            if (label && label->getString() == caption) found.push_back(button);
        }
        for (const eng::Node* child : node->getChildren()) CollectButtons(child, caption, found);
    }

    std::string StorePath() const { return dataDir + "/store.txt"; }
    // What the store file holds now (empty when it was never written).
    std::string StoreFile() const {
        std::FILE* file = std::fopen(StorePath().c_str(), "r");
        if (!file) return "";
        std::string text;
        char buffer[512];
        for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, read);
        std::fclose(file);
        return text;
    }

    std::string dataDir;
    // Everything logged during the test.
    haLogCapture log;
    std::unique_ptr<eng::SdlRuntime> runtime;
    std::unique_ptr<haAppDelegate> application;
};
