/*
 * Runs the application shell from launch to shutdown and checks what surrounds the battle: scene
 * changes, music, banner, late asset packs, language and the background callbacks. The screen
 * manager is at the centre: SetScene updates the current scene and the track at once, while the
 * fade needs frames, which the tests supply by stepping or settling. Settings may be changed
 * before Launch, but the tests touch the screens only after it.
 */
#include <string>
#include <vector>

#include <filesystem>

#include "core/NotificationCenter.h"
#include "haMainMenuScreen.h"
#include "haScreenTest.h"
#include "scene/Label.h"
#include "scene/Layer.h"

namespace {

using Scenes = haScreenManager::Scenes;

// Relative to the asset root, so the late-music test can append it to a folder of its own.
constexpr const char* kMenuMusic = "sound/Unpromised.mp3";
constexpr const char* kBattleMusic = "sound/Moorland.mp3";

class ShellTest : public haScreenTest {
protected:
    haScreenManager* Screens() { return haScreenManager::Instance(); }
    // The banner is reached through the main menu's screen even while another scene runs, so that
    // screen must still be in place.
    const haBanner& Banner() { return ScreenOf<haMainMenuScreen>(Scenes::MainMenuScene)->GetAdView(); }
    // Stands in for a screen that is built elsewhere, so a scene counts as filled.
    void Fill(Scenes id) { Screens()->GetScene(id)->addChild(eng::Layer::create(), 0, haScreenManager::kLayerTag); }
};

TEST_F(ShellTest, LaunchRunsTheMainMenuAtTheDesignResolutionWithMenuMusic) {
    Launch();
    eng::Director& director = eng::Director::shared();
    EXPECT_EQ(director.getWinSize(), eng::Size(640, 960));
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_EQ(director.getRunningScene(), Screens()->GetScene(Scenes::MainMenuScene));
    EXPECT_NE(ScreenOf<haMainMenuScreen>(Scenes::MainMenuScene), nullptr);
    EXPECT_EQ(Screens()->current, Scenes::MainMenuScene);
    EXPECT_FALSE(Screens()->inBattle);

    const eng::AudioEngine& audio = eng::AudioEngine::shared();
    EXPECT_EQ(audio.getBackgroundMusic(), kMenuMusic);
    EXPECT_TRUE(audio.isBackgroundMusicLooping());
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
}

TEST_F(ShellTest, ConstructionWritesTheQuickGameDefaults) {
    haSettingsManager* settings = haSettingsManager::Instance();
    // Values other than the defaults go in first; without them the checks below would pass even if
    // launching wrote nothing.
    settings->SetGameMode(haSettingsManager::Mode::CaptureFlag);
    settings->AddHumansBeing(110);
    settings->map = 505;
    Launch();
    // The mark -1 is an empty slot. The first being of each army is also its king.
    const int humans[] = {100, 101, 102, -1, -1, -1, -1};
    const int afoul[] = {128, 129, 130, -1, -1, -1, -1};
    for (int slot = 0; slot < haSettingsManager::kArmySlots; ++slot) {
        EXPECT_EQ(settings->humansBeings[slot], humans[slot]) << "humans slot " << slot;
        EXPECT_EQ(settings->afoulBeings[slot], afoul[slot]) << "afoul slot " << slot;
    }
    EXPECT_EQ(settings->humansKing, 100);
    EXPECT_EQ(settings->afoulKing, 128);
    EXPECT_EQ(settings->gameMode, haSettingsManager::Mode::KillAll);
    EXPECT_EQ(settings->map, 500);
}

TEST_F(ShellTest, SetSceneFadesToTheScreenAndRemembersWhereItCameFrom) {
    Launch();
    Screens()->SetScene(Scenes::RulesScene);
    eng::Director& director = eng::Director::shared();
    // Current and previous change inside the call, while the fade is still running. The running
    // scene is compared only after the fade's length plus a small margin.
    EXPECT_TRUE(director.isInTransition());
    EXPECT_EQ(Screens()->current, Scenes::RulesScene);
    EXPECT_EQ(Screens()->previous, Scenes::MainMenuScene);
    StepSeconds(eng::Director::kTransitionSeconds + 0.05f);
    EXPECT_EQ(director.getRunningScene(), Screens()->GetScene(Scenes::RulesScene));
}

TEST_F(ShellTest, AnIdOutsideTheScenesChangesNothing) {
    Launch();
    // Valid ids run from 0 to kSceneCount - 1, so the count itself is the first one outside. The
    // request is logged and dropped before any fade starts.
    Screens()->SetScene(static_cast<Scenes>(haScreenManager::kSceneCount));
    EXPECT_EQ(Screens()->current, Scenes::MainMenuScene);
    EXPECT_FALSE(eng::Director::shared().isInTransition());
    EXPECT_EQ(log.CountContaining("no scene 18"), 1);
}

// One change of screen and the state expected after it. The rows form a single walk and can't be
// reordered freely: inBattle carries over, staying true from the battle through pause, rules and
// results until the main menu clears it. The battle scene comes twice in a row to cover asking for
// the scene already shown.
struct SceneStep {
    Scenes to;
    const char* music;
    bool bannerVisible;
    bool inBattle;
};

// A whole quick game and a detour through the pause screen, its rules and settings.
const SceneStep kQuickGameWalk[] = {
    {Scenes::GameSettingsScene, kMenuMusic, true, false},
    {Scenes::HumansScene, kMenuMusic, true, false},
    {Scenes::AfoulScene, kMenuMusic, true, false},
    {Scenes::MapScene, kMenuMusic, true, false},
    {Scenes::RankingScene, kMenuMusic, false, false},
    {Scenes::GameScene, kBattleMusic, false, true},
    {Scenes::PauseScene, kMenuMusic, true, true},
    {Scenes::RulesScene, kMenuMusic, true, true},
    {Scenes::PauseScene, kMenuMusic, true, true},
    {Scenes::GameScene, kBattleMusic, false, true},
    {Scenes::GameScene, kBattleMusic, false, true},
    {Scenes::ResultsScene, kMenuMusic, true, true},
    {Scenes::MainMenuScene, kMenuMusic, true, false},
};

TEST_F(ShellTest, MusicBannerAndBattleFollowEveryChangeOfScreen) {
    Launch();
    const eng::AudioEngine& audio = eng::AudioEngine::shared();
    // Launching may already have requested an ad, so loads are counted from here.
    int loads = Banner().LoadRequests();
    for (const SceneStep& step : kQuickGameWalk) {
        SCOPED_TRACE(testing::Message() << "to scene " << static_cast<int>(step.to));
        Screens()->SetScene(step.to);
        Settle();
        EXPECT_EQ(audio.getBackgroundMusic(), step.music);
        EXPECT_TRUE(audio.isBackgroundMusicPlaying());
        EXPECT_EQ(Banner().IsVisible(), step.bannerVisible);
        // Each arrival with a visible banner adds exactly one load, nine over the whole walk. A
        // load made while the banner is hidden would show up as a wrong count at the next visible
        // step, and the walk ends on one.
        if (step.bannerVisible) {
            EXPECT_EQ(Banner().LoadRequests(), ++loads);
            EXPECT_TRUE(Banner().UsesLocation());
        }
        EXPECT_EQ(Screens()->inBattle, step.inBattle);
    }
}

TEST_F(ShellTest, WithMusicOffEveryTrackStartsPaused) {
    // Switched off before launching, so the very first track is affected too. Tracks are still
    // chosen and loaded into place, but held paused; the checks need no settling because SetScene
    // changes the track itself.
    haSettingsManager::Instance()->SetMusicOn(false);
    Launch();
    const eng::AudioEngine& audio = eng::AudioEngine::shared();
    EXPECT_EQ(audio.getBackgroundMusic(), kMenuMusic);
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    Screens()->SetScene(Scenes::GameScene);
    EXPECT_EQ(audio.getBackgroundMusic(), kBattleMusic);
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    Screens()->SetScene(Scenes::PauseScene);
    EXPECT_EQ(audio.getBackgroundMusic(), kMenuMusic);
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
}

// The browser build fetches the pictures of the later screens after the first frame: a tap on
// the way to one of them waits for them and then goes on; the first screens never wait.
TEST_F(ShellTest, ScreensPastTheFirstOnesWaitForTheirPictures) {
    Launch();
    int waits = 0;
    // The callback holds a reference to the local counter, so the observer has to be removed
    // before this test returns.
    eng::NotificationCenter::shared().addObserver(this, haScreenManager::kWaitingForPictures, [&waits] { ++waits; });
    eng::Assets::expectPack(haScreenManager::kScreensPack);
    eng::Assets::expectPack("music");
    // With the picture pack outstanding the request is kept, not carried out: the main menu stays
    // current and one notice goes out.
    Screens()->SetScene(Scenes::CampaignScene);
    Settle();
    EXPECT_EQ(Screens()->current, Scenes::MainMenuScene);
    EXPECT_EQ(waits, 1);
    // These three open although the pack is still missing. Reaching them also drops the pending
    // campaign request, which would otherwise pull the player away once the pictures arrive.
    for (Scenes first : {Scenes::SettingsScene, Scenes::AuthorsScene, Scenes::MainMenuScene}) {
        Screens()->SetScene(first);
        Settle();
        EXPECT_EQ(Screens()->current, first);
    }
    EXPECT_FALSE(Screens()->waitingFor) << "a screen reached meanwhile is where the player wants to be";
    // A second request waits in the same way. The music pack must not release it; the picture pack
    // must, and without posting another notice, so the total stays at two.
    Screens()->SetScene(Scenes::GameSettingsScene);
    eng::Assets::packArrived("music");
    EXPECT_EQ(Screens()->current, Scenes::MainMenuScene) << "the music is no picture";
    eng::Assets::packArrived(haScreenManager::kScreensPack);
    Settle();
    EXPECT_EQ(Screens()->current, Scenes::GameSettingsScene);
    EXPECT_EQ(waits, 2);
    eng::NotificationCenter::shared().removeAllObservers(this);
}

// The music comes later still: the track asked for starts when its file is in.
TEST_F(ShellTest, MusicStartsWhenItsFileArrives) {
    // mkdtemp replaces the six X in place, so afterwards the string holds the real folder name.
    std::string folder = (std::filesystem::temp_directory_path() / "ha-late-music-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    // The test works on a copy because it renames a track, and the real assets must stay whole for
    // other tests.
    std::filesystem::copy(HA_GAME_ASSETS, folder, std::filesystem::copy_options::recursive);
    const std::string track = folder + "/" + kMenuMusic;
    std::filesystem::rename(track, track + ".later");
    // Root and expected pack are set before launching, since launching already asks for the menu
    // track.
    eng::Assets::setRoot(folder);
    eng::Assets::expectPack("music");
    // Hides the fixture's log of the same name, so the count below reads this capture.
    haLogCapture log;
    Launch();
    const eng::AudioEngine& audio = eng::AudioEngine::shared();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // The file has to be back under its own name before the arrival is announced, because the
    // announcement is what starts the track.
    std::filesystem::rename(track + ".later", track);
    eng::Assets::packArrived("music");
    EXPECT_EQ(audio.getBackgroundMusic(), kMenuMusic);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(log.CountContaining("Unpromised"), 0) << "a track on its way is no missing file";
    // The application goes down first, while its files still exist; then the root is restored and
    // the copy deleted.
    ShutDown();
    eng::Assets::setRoot(HA_GAME_ASSETS);
    std::filesystem::remove_all(folder);
}

TEST_F(ShellTest, RulesAndSettingsReturnToThePauseScreenOnlyDuringABattle) {
    Launch();
    Screens()->SetScene(Scenes::RulesScene);
    EXPECT_EQ(Screens()->GetReturnScene(), Scenes::MainMenuScene);
    Screens()->SetScene(Screens()->GetReturnScene());
    // Passing through the battle scene is what changes the answer: from here on rules and settings
    // lead back to pause instead of the main menu.
    Screens()->SetScene(Scenes::GameScene);
    Screens()->SetScene(Scenes::PauseScene);
    Screens()->SetScene(Scenes::RulesScene);
    EXPECT_EQ(Screens()->GetReturnScene(), Scenes::PauseScene);
    Screens()->SetScene(Screens()->GetReturnScene());
    EXPECT_EQ(Screens()->current, Scenes::PauseScene);
    Screens()->SetScene(Scenes::SettingsScene);
    EXPECT_EQ(Screens()->GetReturnScene(), Scenes::PauseScene);
}

TEST_F(ShellTest, RenewSceneEmptiesOnlyThatScene) {
    Launch();
    Fill(Scenes::MapScene);
    Fill(Scenes::RankingScene);
    Screens()->RenewScene(Scenes::MapScene);
    EXPECT_FALSE(Screens()->IsFilled(Scenes::MapScene));
    EXPECT_TRUE(Screens()->IsFilled(Scenes::RankingScene));
    EXPECT_TRUE(Screens()->IsFilled(Scenes::MainMenuScene));
}

TEST_F(ShellTest, RenewScenesLeavesOnlyTheCurrentSceneFilledAndRebuilt) {
    Launch();
    for (Scenes id : {Scenes::SettingsScene, Scenes::RulesScene, Scenes::MapScene, Scenes::GameScene}) Fill(id);
    // Held, so the rebuilt screen cannot reuse the old one's address.
    eng::RefPtr<eng::Layer> before = Screens()->GetLayer(Scenes::MainMenuScene);
    Screens()->RenewScenes();
    // The checks come one frame after the renewal, when the shown scene has been filled again.
    Step();
    // Id 0 is the main menu, the scene on show; each other scene must be left empty, including the
    // four filled above.
    for (int id = 0; id < haScreenManager::kSceneCount; ++id)
        EXPECT_EQ(Screens()->IsFilled(static_cast<Scenes>(id)), id == 0) << "scene " << id;
    EXPECT_NE(Screens()->GetLayer(Scenes::MainMenuScene), before.get());
    EXPECT_EQ(before->getParent(), nullptr);
}

TEST_F(ShellTest, ChangingTheLanguageRebuildsTheShownScreenWithItsTexts) {
    Launch();
    haLocalizationManager* strings = haLocalizationManager::Instance();
    // Both languages are set in turn, so the switch to Russian is a real change whichever one the
    // launch picked.
    strings->SetCurrentLanguage(haLocalizationManager::Language::En);
    std::string english = strings->GetString(0);
    strings->SetCurrentLanguage(haLocalizationManager::Language::Ru);
    std::string russian = strings->GetString(0);
    // If both texts were equal, finding the label would not prove that the screen was rebuilt.
    ASSERT_NE(english, russian);

    Step();
    bool found = false;
    // Searches the layer's direct children; the cast gives null for nodes that are not labels, and
    // those are passed over.
    for (eng::Node* child : Screens()->GetLayer(Scenes::MainMenuScene)->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(child)) found = found || label->getString() == russian;
    EXPECT_TRUE(found) << "no label shows the Russian title";
}

// Adds nothing to the fixture; it gives the tests of the application's callbacks a suite name of
// their own.
class DelegateTest : public ShellTest {};

TEST_F(DelegateTest, BackgroundStopsFramesSavesTheProfileAndPausesMusic) {
    Launch();
    // An empty store here shows that launching saves nothing, so the text found later comes from
    // going to the background.
    ASSERT_EQ(StoreFile(), "");
    application->applicationDidEnterBackground();
    EXPECT_FALSE(eng::Director::shared().isAnimating());
    EXPECT_NE(StoreFile().find("music=true"), std::string::npos) << StoreFile();
    EXPECT_TRUE(eng::AudioEngine::shared().isBackgroundMusicPaused());
}

TEST_F(DelegateTest, ForegroundResumesMusicOnlyWhenMusicIsOn) {
    for (bool musicOn : {true, false}) {
        SCOPED_TRACE(musicOn ? "music on" : "music off");
        Launch();
        // Frames must resume in both passes, music only in the first.
        haSettingsManager::Instance()->SetMusicOn(musicOn);
        application->applicationDidEnterBackground();
        application->applicationWillEnterForeground();
        EXPECT_TRUE(eng::Director::shared().isAnimating());
        EXPECT_EQ(eng::AudioEngine::shared().isBackgroundMusicPlaying(), musicOn);
        // Tears down application and director so the second pass launches afresh.
        application.reset();
        eng::Director::shared().purge();
    }
}

TEST_F(DelegateTest, ShutdownDestroysTheScreenManagerEndsAudioAndSavesTheProfile) {
    Launch();
    haSettingsManager::Instance()->SetSoundOn(false);
    // The audio engine is shared, so its count may include earlier shutdowns; only the difference
    // matters.
    int ends = eng::AudioEngine::shared().getEndCount();
    application.reset();
    EXPECT_FALSE(haScreenManager::Exists());
    EXPECT_FALSE(haPlayerProfile::Exists());
    EXPECT_EQ(eng::AudioEngine::shared().getEndCount(), ends + 1);
    // The profile object is already gone, so its last change must have been written on the way
    // out.
    EXPECT_NE(StoreFile().find("sound=false"), std::string::npos) << StoreFile();
}

}  // namespace
