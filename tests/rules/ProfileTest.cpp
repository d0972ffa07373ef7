/*
 * Checks what the player profile keeps between runs: settings, opened missions, won missions with
 * their hardest level, and the campaign level. The profile, the settings manager and the
 * localization manager are process-wide and share one key-value store, which the fixture points at
 * a scratch file. A test changes live values or plants raw keys, then reads the file through a
 * separate store or drops the managers so that a new profile reads it. Dropping a profile also
 * saves it, so the order of discarding, planting and flushing matters. The last fixture forks two
 * processes to check that their saves merge.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/KeyValueStore.h"
#include "haLogCapture.h"
#include "haLocalizationManager.h"
#include "haPlayerProfile.h"
#include "haSettingsManager.h"
#include "haTestContent.h"

namespace {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        haTest::UseContent("localization");
        StartFresh();
    }
    // Drops every manager (which saves) and then the file, so the next profile meets an empty store.
    void StartFresh() {
        haTest::UseContent("localization");
        // Removed after the managers are gone, because a profile saves when destroyed and would
        // otherwise bring the file back. TearDown keeps the same order.
        std::filesystem::remove(haTest::ScratchStorePath());
        eng::KeyValueStore::shared().setPath(haTest::ScratchStorePath());
    }
    // Nothing stored here reaches the tests that follow: the profile saves as it goes.
    void TearDown() override {
        haPlayerProfile::Discard();
        std::filesystem::remove(haTest::ScratchStorePath());
    }
    // What a later run of the game would read.
    static eng::KeyValueStore OnDisk() { return eng::KeyValueStore(haTest::ScratchStorePath()); }
    // Shuts the managers down the way the game does at exit and starts them again.
    static void Restart() { haTest::UseContent("localization"); }
};

TEST_F(ProfileTest, FreshStoreGivesTheDefaults) {
    // With no stored language the profile asks the environment, so it is pinned before the first
    // Instance call. German is not among the game's languages and gives 1, the same as English.
    setenv("LANG", "de_DE.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    const haPlayerProfile* profile = haPlayerProfile::Instance();
    EXPECT_EQ(profile->humansPlayer, 0);
    EXPECT_EQ(profile->afoulPlayer, 0);
    EXPECT_EQ(profile->gameMode, 0);
    EXPECT_TRUE(profile->sound);
    EXPECT_TRUE(profile->music);
    EXPECT_EQ(profile->language, 1);
    EXPECT_EQ(profile->openedMissions, std::vector<int>{1});
    EXPECT_TRUE(profile->IsMissionOpened(1));
    EXPECT_FALSE(profile->IsMissionOpened(2));
}

// A first start speaks the device's language: the browser build passes the browser's as LANG.
TEST_F(ProfileTest, FirstStartTakesTheDeviceLanguage) {
    struct Case {
        const char* lcAll;
        const char* lang;
        int language;
    };
    // LC_ALL outranks LANG, so Belarusian over Russian gives 2. An empty LC_ALL counts as not set
    // and lets LANG decide; with both empty the result is 1.
    const Case cases[] = {
        {"", "ru_RU.UTF-8", 0}, {"", "be_BY.UTF-8", 2}, {"", "en_GB.UTF-8", 1},
        {"", "de_DE.UTF-8", 1}, {"be_BY.UTF-8", "ru_RU.UTF-8", 2}, {"", "", 1},
    };
    // By the POSIX order LC_MESSAGES stands between LC_ALL and LANG, so a value from the machine
    // running the test could override the LANG cases.
    unsetenv("LC_MESSAGES");
    for (const Case& c : cases) {
        setenv("LC_ALL", c.lcAll, 1);
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(haPlayerProfile::DeviceLanguage(), c.language) << "LC_ALL=" << c.lcAll << " LANG=" << c.lang;
    }
    setenv("LC_ALL", "", 1);
    setenv("LANG", "be_BY.UTF-8", 1);
    EXPECT_EQ(haPlayerProfile::Instance()->language, 2);
}

TEST_F(ProfileTest, SaveWritesTheLiveSettingsUnderTheirKeys) {
    haSettingsManager* settings = haSettingsManager::Instance();
    settings->SetHumans(haSettingsManager::Player::Medium);
    settings->SetAfoul(haSettingsManager::Player::Hard);
    settings->SetGameMode(haSettingsManager::Mode::CaptureFlag);
    settings->SetMusicOn(false);
    haLocalizationManager::Instance()->SetCurrentLanguage(haLocalizationManager::Language::By);
    haPlayerProfile::Instance()->openedMissions = {1, 2, 10};
    // Save collects the settings from the live managers, not from the profile's own fields; the
    // opened missions come from the profile itself.
    haPlayerProfile::Instance()->Save();

    eng::KeyValueStore stored = OnDisk();
    EXPECT_EQ(stored.getInt("humans_player", -1), 2);
    EXPECT_EQ(stored.getInt("afoul_player", -1), 3);
    EXPECT_EQ(stored.getInt("game_mode", -1), 30);
    EXPECT_TRUE(stored.getBool("sound", false));
    EXPECT_FALSE(stored.getBool("music", true));
    EXPECT_EQ(stored.getInt("language", -1), 2);
    for (int n = 1; n <= 16; ++n) {
        char key[32];
        std::snprintf(key, sizeof key, "mission_opened_%02d", n);
        // Each key is read with both defaults. A missing key would return the default and fail one
        // of the two checks, so this proves that closed missions are written as false, not left
        // out.
        EXPECT_EQ(stored.getBool(key, false), n == 1 || n == 2 || n == 10) << key;
        EXPECT_EQ(stored.getBool(key, true), n == 1 || n == 2 || n == 10) << key;
    }
}

TEST_F(ProfileTest, ValuesSurviveARestart) {
    haSettingsManager::Instance()->SetAfoul(haSettingsManager::Player::Easy);
    haSettingsManager::Instance()->SetSoundOn(false);
    // Opening a mission saves the whole profile, so the opponent and sound changes above reach the
    // disk without a Save call.
    haPlayerProfile::Instance()->AddOpenedMission(2);
    Restart();

    const haPlayerProfile* profile = haPlayerProfile::Instance();
    EXPECT_EQ(profile->openedMissions, (std::vector<int>{1, 2}));
    EXPECT_EQ(haSettingsManager::Instance()->afoul, haSettingsManager::Player::Easy);
    EXPECT_FALSE(haSettingsManager::Instance()->soundOn);
    EXPECT_TRUE(haSettingsManager::Instance()->musicOn);
}

TEST_F(ProfileTest, StoredClosedFirstMissionStaysClosed) {
    // Mission 1 is open by default just where its key is absent. A stored false is respected, so
    // the result is {5} and not {1, 5}.
    eng::KeyValueStore::shared().setBool("mission_opened_01", false);
    eng::KeyValueStore::shared().setBool("mission_opened_05", true);
    eng::KeyValueStore::shared().flush();
    haPlayerProfile::Discard();
    EXPECT_EQ(haPlayerProfile::Instance()->openedMissions, std::vector<int>{5});
}

TEST_F(ProfileTest, OpeningAMissionTwiceSavesOnce) {
    haPlayerProfile* profile = haPlayerProfile::Instance();
    profile->AddOpenedMission(4);
    EXPECT_TRUE(OnDisk().getBool("mission_opened_04", false));

    // A second save would carry the switched-off sound to the disk.
    haSettingsManager::Instance()->SetSoundOn(false);
    profile->AddOpenedMission(4);
    // The first save stored the sound as on. The fallback is false, so a true here can come only
    // from that save.
    EXPECT_TRUE(OnDisk().getBool("sound", false));
    EXPECT_EQ(profile->openedMissions, (std::vector<int>{1, 4}));
}

TEST_F(ProfileTest, MissionSeventeenIsKeptInMemoryOnlyAndGoneAfterARestart) {
    // The stored mission keys run from 01 to 16, so 17 has nowhere to be written and lives as long
    // as the profile object does.
    haPlayerProfile::Instance()->AddOpenedMission(17);
    EXPECT_TRUE(haPlayerProfile::Instance()->IsMissionOpened(17));
    Restart();
    EXPECT_FALSE(haPlayerProfile::Instance()->IsMissionOpened(17));
}

TEST_F(ProfileTest, DestroyingTheProfileSavesIt) {
    haSettingsManager::Instance()->SetMusicOn(false);
    haPlayerProfile::Discard();
    // The fallback is true and the fixture removed the file, so false proves that Discard wrote
    // the setting.
    EXPECT_FALSE(OnDisk().getBool("music", true));
}

TEST_F(ProfileTest, CampaignLevelAndWonMissionsWithTheirHardestLevelAreStoredAtOnceAndSurviveARestart) {
    using Level = haPlayerProfile::CampaignLevel;
    haPlayerProfile* profile = haPlayerProfile::Instance();
    EXPECT_EQ(profile->campaignLevel, Level::Normal);
    EXPECT_FALSE(profile->IsMissionWon(1));

    profile->SetCampaignLevel(Level::Heroic);
    // Read straight after the setter, with no Save between, so the setter itself must write.
    // Heroic is stored as 2, Veteran as 1 and Normal as 0.
    EXPECT_EQ(OnDisk().getInt("campaign_level", -1), 2);
    // A harder win raises the mark; an easier one after it keeps it.
    const std::pair<int, Level> wins[] = {
        {3, Level::Normal}, {16, Level::Heroic}, {3, Level::Veteran}, {16, Level::Normal}, {3, Level::Veteran}};
    // Mission 3 goes Normal, Veteran, Veteran and ends at 1. Mission 16 goes Heroic, Normal and
    // stays at 2.
    for (const auto& [mission, level] : wins) profile->AddWonMission(mission, level);
    const std::map<int, Level> won = {{3, Level::Veteran}, {16, Level::Heroic}};
    EXPECT_TRUE(OnDisk().getBool("mission_won_03", false));
    EXPECT_EQ(OnDisk().getInt("mission_won_level_03", -1), 1);
    EXPECT_TRUE(OnDisk().getBool("mission_won_16", false));
    EXPECT_EQ(OnDisk().getInt("mission_won_level_16", -1), 2);
    // The fallback is true, so false shows that a mission not won is written out as such.
    EXPECT_FALSE(OnDisk().getBool("mission_won_04", true));
    EXPECT_EQ(profile->wonMissions, won);
    Restart();

    // Restart destroyed the earlier profile, so the pointer has to be fetched again.
    profile = haPlayerProfile::Instance();
    EXPECT_EQ(profile->campaignLevel, Level::Heroic);
    EXPECT_EQ(profile->wonMissions, won);
    EXPECT_EQ(profile->WonLevel(16), Level::Heroic);
    EXPECT_FALSE(profile->IsMissionOpened(3)) << "winning marks a mission; opening the next is the board's";
}

TEST_F(ProfileTest, AWonMissionWithoutAStoredLevelCountsAsNormalAndAnUnknownLevelIsLogged) {
    // Gone first: a profile saves its own marks as it goes.
    haPlayerProfile::Discard();
    eng::KeyValueStore& store = eng::KeyValueStore::shared();
    store.setBool("mission_won_02", true);
    store.setBool("mission_won_05", true);
    store.setInt("mission_won_level_05", 7);
    store.flush();
    // The capture must be in place before Instance builds the profile, since the stored levels are
    // read, and the complaint logged, during that call.
    haLogCapture log;
    const haPlayerProfile* profile = haPlayerProfile::Instance();
    using Level = haPlayerProfile::CampaignLevel;
    // Mission 2 has no level key and mission 5 holds 7, outside the known 0 to 2. Both keep their
    // win and count as Normal.
    EXPECT_EQ(profile->wonMissions, (std::map<int, Level>{{2, Level::Normal}, {5, Level::Normal}}));
    EXPECT_EQ(log.CountContaining("level 7 of won mission 5"), 1);
}

TEST_F(ProfileTest, AnOlderStoreWithoutTheCampaignKeysReadsAsBefore) {
    eng::KeyValueStore::shared().setBool("mission_opened_02", true);
    eng::KeyValueStore::shared().setInt("afoul_player", 2);
    eng::KeyValueStore::shared().flush();
    haPlayerProfile::Discard();
    const haPlayerProfile* profile = haPlayerProfile::Instance();
    // Mission 1 has no key in this store, so its open default joins the stored mission 2.
    EXPECT_EQ(profile->openedMissions, (std::vector<int>{1, 2}));
    EXPECT_EQ(profile->afoulPlayer, 2);
    EXPECT_TRUE(profile->wonMissions.empty());
    EXPECT_EQ(profile->campaignLevel, haPlayerProfile::CampaignLevel::Normal);
}

TEST_F(ProfileTest, AnUnknownCampaignLevelReadsAsNormalWithALogLine) {
    // The value 3 is the first past Heroic, -1 lies below Normal and 77 is far outside.
    for (int stored : {3, -1, 77}) {
        // Gone first: a profile saves its own level as it goes.
        haPlayerProfile::Discard();
        eng::KeyValueStore::shared().setInt("campaign_level", stored);
        eng::KeyValueStore::shared().flush();
        haLogCapture log;
        EXPECT_EQ(haPlayerProfile::Instance()->campaignLevel, haPlayerProfile::CampaignLevel::Normal) << stored;
        EXPECT_EQ(log.CountContaining("campaign level " + std::to_string(stored)), 1) << stored;
    }
}

// Two copies of the game on one data folder, each its own process: both read the store, then
// one plays and quits, then the other quits, saving its whole, older picture of the profile.
class TwoCopiesTest : public ProfileTest {
protected:
    using Play = std::function<void(haPlayerProfile&)>;
    // Forces a fixed order on two processes through three pipes. Each copy reads the store and
    // reports on the shared ready pipe, then blocks on its own go pipe. The parent waits for both
    // reports, so neither copy can see the other's changes when it loads.
    void RunTwoCopies(const Play& quitsFirst, const Play& quitsLast) {
        int ready[2], goFirst[2], goLast[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(goFirst), 0);
        ASSERT_EQ(::pipe(goLast), 0);
        // The scratch folder is named after the process that asks for it.
        const std::string store = haTest::ScratchStorePath();
        const auto start = [&](int go, const Play& play) {
            const pid_t copy = ::fork();
            // The parent leaves here with the child's id, or with -1 if the fork failed, which the
            // ASSERT_GT checks catch.
            if (copy != 0) return copy;
            eng::KeyValueStore::shared().setPath(store);
            // Built directly and before the ready byte is sent, so the store has been read by the
            // time the parent counts this copy as ready. It is never deleted, and _exit runs no
            // destructors, so the explicit Save below stands in for the one at destruction.
            // Leaving through _exit also keeps the child from running the rest of the test
            // program.
            auto* profile = new haPlayerProfile;
            char byte = 1;
            if (::write(ready[1], &byte, 1) != 1 || ::read(go, &byte, 1) != 1) ::_exit(1);
            play(*profile);
            profile->Save();  // as the game does at exit
            ::_exit(0);
        };
        const pid_t first = start(goFirst[0], quitsFirst);
        const pid_t last = start(goLast[0], quitsLast);
        ASSERT_GT(first, 0);
        ASSERT_GT(last, 0);
        char byte = 0;
        for (int copy = 0; copy < 2; ++copy) ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        int status = -1;
        // The first copy is released and waited for until it has exited, and only then is the
        // second released, so the second save surely meets the first one's file. A copy whose pipe
        // failed exits with 1 and fails the status check.
        for (auto [go, copy] : {std::pair{goFirst[1], first}, std::pair{goLast[1], last}}) {
            ASSERT_EQ(::write(go, &byte, 1), 1);
            ASSERT_EQ(::waitpid(copy, &status, 0), copy);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        for (int fd : {ready[0], ready[1], goFirst[0], goFirst[1], goLast[0], goLast[1]}) ::close(fd);
    }
    // Changes two marks and one setting, none of which ChooseVeteran touches, so a loss can be
    // blamed on the other copy's save.
    static void WinMissionThree(haPlayerProfile& profile) {
        profile.AddWonMission(3, haPlayerProfile::CampaignLevel::Normal);
        profile.AddOpenedMission(4);
        profile.SetAnimationSpeed(haPlayerProfile::AnimationSpeed::Fast);
    }
    static void ChooseVeteran(haPlayerProfile& profile) {
        profile.SetCampaignLevel(haPlayerProfile::CampaignLevel::Veteran);
    }
};

TEST_F(TwoCopiesTest, TheCopyThatQuitsLastUndoesNothingTheOtherDid) {
    for (const bool firstRun : {false, true}) {
        SCOPED_TRACE(firstRun ? "on a folder neither had used" : "on a store an earlier run left whole");
        StartFresh();
        // Saving a default profile gives both copies a file to start from; on the first run they
        // start with none.
        if (!firstRun) {
            haPlayerProfile::Instance()->Save();
            haPlayerProfile::Discard();
        }
        RunTwoCopies(WinMissionThree, ChooseVeteran);
        eng::KeyValueStore stored = OnDisk();
        // The last copy loaded its profile before mission 3 was won, so in its memory the mission
        // is not won and mission 4 is closed. Writing that picture out as it stands would erase
        // both marks; its save has to keep what the file gained meanwhile.
        EXPECT_TRUE(stored.getBool("mission_won_03", false));
        EXPECT_TRUE(stored.getBool("mission_opened_04", false));
        EXPECT_TRUE(stored.getBool("mission_opened_01", false));
        EXPECT_EQ(stored.getInt("campaign_level", -1), static_cast<int>(haPlayerProfile::CampaignLevel::Veteran));
        // A setting is the last changer's; the copy that quit last never changed this one.
        if (!firstRun) {
            EXPECT_EQ(stored.getInt("animation_speed", -1), static_cast<int>(haPlayerProfile::AnimationSpeed::Fast));
        }
    }
}

// A mission won at Heroic in one copy stays so when the other, which won it at Normal, quits last.
TEST_F(TwoCopiesTest, TheLevelAMissionWasWonAtOnlyRises) {
    StartFresh();
    RunTwoCopies([](haPlayerProfile& p) { p.AddWonMission(3, haPlayerProfile::CampaignLevel::Heroic); },
                 [](haPlayerProfile& p) { p.AddWonMission(3, haPlayerProfile::CampaignLevel::Normal); });
    // The first copy stores 2. The last one knows only its own Normal win, 0, so the higher level
    // must be taken from the file when it saves.
    EXPECT_EQ(OnDisk().getInt("mission_won_level_03", -1), static_cast<int>(haPlayerProfile::CampaignLevel::Heroic));
}

TEST_F(ProfileTest, OutOfRangeStoredValuesFallBackToDefaults) {
    eng::KeyValueStore::shared().setInt("humans_player", 9);
    eng::KeyValueStore::shared().setInt("game_mode", 77);
    eng::KeyValueStore::shared().setInt("language", 5);
    eng::KeyValueStore::shared().flush();
    haPlayerProfile::Discard();
    // The settings manager holds live values of its own, so it is dropped along with the profile;
    // the next Instance call then starts from the planted keys. The stored 9, 77 and 5 match no
    // player, mode or language and read as Person, KillAll and En.
    haSettingsManager::Discard();
    EXPECT_EQ(haSettingsManager::Instance()->humans, haSettingsManager::Player::Person);
    EXPECT_EQ(haSettingsManager::Instance()->gameMode, haSettingsManager::Mode::KillAll);
    EXPECT_EQ(haLocalizationManager::Instance()->currentLanguage, haLocalizationManager::Language::En);
}

}  // namespace
