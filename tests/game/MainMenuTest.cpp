/*
 * Drives the main menu as a player would, with taps, the back key and elapsed time, and checks the
 * outcome through the scene manager, the audio record, the log and the menu's own nodes. A test
 * launches the application first and only then asks for the menu, because the screen is looked up
 * in the running scene manager. Whatever the launch has to see, such as the sound setting or the
 * banner unit, is set before it. The fixture keeps the banner's environment variable out of tests
 * that do not set it themselves.
 */
#include <stdlib.h>

#include <string>

#include "haMainMenuScreen.h"
#include "haScreenTest.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

namespace {

using Scenes = haScreenManager::Scenes;

class MainMenuTest : public haScreenTest {
protected:
    void SetUp() override {
        haScreenTest::SetUp();
        // A value inherited from the shell that runs the tests would otherwise decide the banner
        // unit.
        unsetenv("HA_BANNER_UNIT");
    }
    void TearDown() override {
        // Environment variables belong to the whole process, so a unit set by one test would still
        // be there for the next.
        unsetenv("HA_BANNER_UNIT");
        haScreenTest::TearDown();
    }
    haMainMenuScreen* Menu() { return ScreenOf<haMainMenuScreen>(Scenes::MainMenuScene); }
    // Counts the entries of the audio record that match the click's path and ignores other
    // effects. To count the clicks of a single action, clear the record just before it.
    static int Clicks() {
        int clicks = 0;
        for (const std::string& effect : eng::AudioEngine::shared().getPlayedEffects())
            if (effect == haSoundManager::SoundPath(haSoundManager::kClickSound)) ++clicks;
        return clicks;
    }
    static constexpr float kCoarse = 0.05f;
    // Runs until the next background swap has just begun.
    void StepToNextSwap() {
        bool before = Menu()->showingHumans;
        // 400 steps of 0.05 s make 20 seconds, twice the swap period, so a swap that never comes
        // ends the loop and fails the caller's checks instead of hanging the run.
        for (int i = 0; i < 400 && Menu()->showingHumans == before; ++i) Step(1, kCoarse);
    }
};

struct ButtonCase {
    float height;
    Scenes scene;
    const char* name;
};

// The menu sits at the middle, its items at (-0.23 W, y) from there: button centres at 0.27 W.
// Taps land off the centres, on the pictures, so they hit only buttons of the picture's size.
constexpr float kTapWidth = 0.37f;
// Heights are fractions of the screen height, 0.16 apart. A tap at 0.37 W lands 0.10 W to the
// right of the button centres.
const ButtonCase kButtons[] = {
    {0.78f, Scenes::CampaignScene, "campaign"},
    {0.62f, Scenes::GameSettingsScene, "quick game"},
    {0.46f, Scenes::OnlineScene, "online"},
    {0.30f, Scenes::SettingsScene, "settings"},
    {0.14f, Scenes::RulesScene, "rules"},
};

TEST_F(MainMenuTest, EachButtonClicksAndOpensItsScreen) {
    for (const ButtonCase& button : kButtons) {
        SCOPED_TRACE(button.name);
        Launch();
        // Cleared after the launch, so that the one click expected below can only come from the
        // tap.
        eng::AudioEngine::shared().clearRecord();
        Tap(At(kTapWidth, button.height));
        EXPECT_EQ(haScreenManager::Instance()->current, button.scene);
        EXPECT_EQ(Clicks(), 1);
        // The tap has left the menu, so the next button needs a new launch. The application is
        // destroyed before the director is purged; keep this order when ending a run inside a
        // test.
        application.reset();
        eng::Director::shared().purge();
    }
}

TEST_F(MainMenuTest, TouchesBesideTheButtonsDoNothing) {
    Launch();
    Tap(At(0.8f, 0.55f));
    // In the column of the button centres, but 0.55 falls into the gap between the buttons at 0.62
    // and 0.46.
    Tap(At(0.27f, 0.55f));
    EXPECT_EQ(haScreenManager::Instance()->current, Scenes::MainMenuScene);
    // The record was not cleared here, so this also shows that the launch itself plays no click.
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(MainMenuTest, WithSoundOffTheButtonsStillLeadOnSilently) {
    haSettingsManager::Instance()->SetSoundOn(false);
    Launch();
    Tap(At(kTapWidth, 0.14f));
    EXPECT_EQ(haScreenManager::Instance()->current, Scenes::RulesScene);
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(MainMenuTest, LayoutPutsTitleBackgroundsAndButtonsInPlace) {
    Launch();
    haMainMenuScreen* menu = Menu();
    EXPECT_EQ(menu->afoulBackground->getPosition(), At(0.5f, 0.5f));
    EXPECT_EQ(menu->humansBackground->getPosition(), At(0.5f, 0.5f));
    EXPECT_GT(menu->afoulBackground->getContentSize().width, 0) << "the background picture did not load";

    eng::Label* title = nullptr;
    eng::Menu* buttons = nullptr;
    // The title and the button menu are found by type among the direct children. The loop does not
    // stop at a match, so a second label or menu would replace the first.
    for (eng::Node* child : menu->getChildren()) {
        if (auto* label = dynamic_cast<eng::Label*>(child)) title = label;
        if (auto* found = dynamic_cast<eng::Menu*>(child)) buttons = found;
    }
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), haLocalizationManager::Instance()->GetString(0));
    EXPECT_EQ(title->getFontPath(), "fonts/Lombardina Initial One.ttf");
    EXPECT_FLOAT_EQ(title->getFontSize(), 100);
    EXPECT_EQ(title->getPosition(), At(0.5f, 0.91f));
    EXPECT_EQ(title->getZOrder(), 2);

    ASSERT_NE(buttons, nullptr);
    // Continue comes first, hidden while there is no battle to resume.
    ASSERT_EQ(buttons->getChildrenCount(), 6u);
    EXPECT_EQ(buttons->getChildren()[0], menu->continueButton);
    EXPECT_FALSE(menu->continueButton->isVisible());
    // String ids in child order: 1500 is the caption of the hidden Continue button at index 0,
    // which is laid out and counted like the visible ones.
    const int captions[] = {1500, 2, 1, 2000, 3, 4};
    for (int i = 0; i < 6; ++i) {
        auto* item = dynamic_cast<eng::MenuItem*>(buttons->getChildren()[i]);
        ASSERT_NE(item, nullptr);
        auto* caption = dynamic_cast<eng::Label*>(item->getCaption());
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->getString(), haLocalizationManager::Instance()->GetString(captions[i]));
        EXPECT_EQ(caption->getFontPath(), "fonts/conkordia.ttf");
        EXPECT_FLOAT_EQ(caption->getFontSize(), 68);
    }
}

TEST_F(MainMenuTest, BackgroundsCrossFadeEveryTenSeconds) {
    Launch();
    haMainMenuScreen* menu = Menu();
    EXPECT_EQ(menu->afoulBackground->getOpacity(), 255);
    EXPECT_EQ(menu->humansBackground->getOpacity(), 0);
    EXPECT_EQ(menu->afoulBackground->getZOrder(), 1);

    // Just short of the ten seconds, so a swap that comes too early is caught before the next one
    // is awaited.
    StepSeconds(9.9f, kCoarse);
    EXPECT_FALSE(menu->showingHumans);
    StepToNextSwap();
    EXPECT_TRUE(menu->showingHumans);
    EXPECT_EQ(menu->humansBackground->getZOrder(), 1);
    EXPECT_EQ(menu->afoulBackground->getZOrder(), 0);
    StepSeconds(0.5f, kCoarse);
    // Half of 255 is 127.5, so halfway through a one-second linear fade both pictures stand near
    // 128. The tolerance of 10 is less than the 12.75 that one 0.05 s step changes.
    EXPECT_NEAR(menu->humansBackground->getOpacity(), 128, 10);
    EXPECT_NEAR(menu->afoulBackground->getOpacity(), 128, 10);
    StepSeconds(0.6f, kCoarse);
    EXPECT_EQ(menu->humansBackground->getOpacity(), 255);
    EXPECT_EQ(menu->afoulBackground->getOpacity(), 0);

    // With the 0.5 and 0.6 seconds above, 9.6 seconds have now passed since the swap began, still
    // short of ten.
    StepSeconds(8.5f, kCoarse);
    EXPECT_TRUE(menu->showingHumans) << "the humans picture stays its ten seconds";
    StepToNextSwap();
    EXPECT_FALSE(menu->showingHumans);
    StepSeconds(1.1f, kCoarse);
    EXPECT_EQ(menu->afoulBackground->getOpacity(), 255);
    EXPECT_EQ(menu->afoulBackground->getZOrder(), 1);
}

TEST_F(MainMenuTest, ComingBackRestartsTheCycleWithTheAfoulInFront) {
    Launch();
    StepToNextSwap();
    // Leaves the menu in the middle of a fade, the hardest state to restart from.
    StepSeconds(0.3f);
    haScreenManager::Instance()->SetScene(Scenes::PauseScene);
    Settle();
    haScreenManager::Instance()->SetScene(Scenes::MainMenuScene);
    haMainMenuScreen* menu = Menu();
    // Checked before any further step: the change of scene itself must reset the cycle, not a
    // later update.
    EXPECT_FALSE(menu->showingHumans);
    EXPECT_FLOAT_EQ(menu->elapsed, 0);
    // Gives a leftover fade the time to spoil the opacities if it were still running.
    Settle();
    EXPECT_EQ(menu->afoulBackground->getOpacity(), 255);
    EXPECT_EQ(menu->humansBackground->getOpacity(), 0);
    EXPECT_EQ(menu->afoulBackground->getZOrder(), 1);
}

TEST_F(MainMenuTest, TheBackKeyClicksAndClosesTheApplication) {
    Launch();
    Back();
    EXPECT_TRUE(eng::Director::shared().hasEnded());
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(MainMenuTest, TheBannerIsShownWithTheMenuAndTakesItsUnitFromTheEnvironment) {
    setenv("HA_BANNER_UNIT", "unit-from-environment", 1);
    // Both sources hold a unit, so the check below shows that the environment wins over the store.
    eng::KeyValueStore::shared().setInt("banner_unit", 4321);
    Launch();
    const haBanner& banner = Menu()->GetAdView();
    EXPECT_TRUE(banner.IsCreated());
    EXPECT_TRUE(banner.IsVisible());
    EXPECT_TRUE(banner.UsesLocation());
    EXPECT_EQ(banner.LoadRequests(), 1);
    EXPECT_EQ(banner.Unit(), "unit-from-environment");
}

TEST_F(MainMenuTest, TheBannerUnitComesFromTheStoreWhenTheEnvironmentHasNone) {
    eng::KeyValueStore::shared().setInt("banner_unit", 4321);
    Launch();
    EXPECT_EQ(Menu()->GetAdView().Unit(), "4321");
}

TEST_F(MainMenuTest, WithoutAUnitTheBannerSaysSoOnce) {
    Launch();
    haScreenManager::Instance()->SetScene(Scenes::SettingsScene);
    haScreenManager::Instance()->SetScene(Scenes::MainMenuScene);
    EXPECT_EQ(Menu()->GetAdView().Unit(), "");
    // After the launch and two changes of scene the count stands at three, yet the missing unit is
    // logged a single time.
    EXPECT_EQ(Menu()->GetAdView().LoadRequests(), 3);
    EXPECT_EQ(log.CountContaining("no unit configured"), 1);
}

}  // namespace
