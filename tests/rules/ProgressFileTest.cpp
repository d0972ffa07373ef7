/*
 * Checks that a player's progress can be exported to a text file and imported on another device,
 * whole or not at all. The fixture points the shared key-value store at a scratch path, and the
 * tests change progress through the profile, settings and localization singletons. Wiping the
 * store and setting the content up again plays the part of a new device, while the exported file
 * survives beside it. One test follows a good file through that trip and a restart; the other
 * feeds in bad files and compares both the store's bytes and the live objects with their earlier
 * state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/KeyValueStore.h"
#include "haBattleSave.h"
#include "haLocalizationManager.h"
#include "haLogCapture.h"
#include "haPlayerProfile.h"
#include "haProgressFile.h"
#include "haSettingsManager.h"
#include "haTestContent.h"

namespace {

using Outcome = haProgressFile::Outcome;
using Language = haLocalizationManager::Language;

class ProgressFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        haTest::UseContent("localization");
        // Leftovers of an aborted run would pass for progress; removing a file that does not exist
        // is no error.
        std::filesystem::remove(haTest::ScratchStorePath());
        eng::KeyValueStore::shared().setPath(haTest::ScratchStorePath());
        file = (std::filesystem::path(haTest::ScratchStorePath()).parent_path() / "progress.txt").string();
        std::filesystem::remove(file);
    }
    void TearDown() override {
        haPlayerProfile::Discard();
        std::filesystem::remove(haTest::ScratchStorePath());
        std::filesystem::remove(file);
    }
    // Binary mode keeps the bytes exact, so two results can be compared for equality. A file that
    // cannot be opened reads as an empty string.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void Write(const std::string& path, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the whole text is on
        // disk before an import reads it. Earlier content is replaced.
        std::ofstream(path, std::ios::binary) << text;
    }
    // Progress of a player well into the campaign.
    static void PlayAWhile() {
        haPlayerProfile* profile = haPlayerProfile::Instance();
        profile->AddOpenedMission(2);
        profile->AddOpenedMission(3);
        profile->AddWonMission(1, haPlayerProfile::CampaignLevel::Normal);
        profile->AddWonMission(2, haPlayerProfile::CampaignLevel::Heroic);
        profile->SetCampaignLevel(haPlayerProfile::CampaignLevel::Veteran);
        haSettingsManager::Instance()->SetMusicOn(false);
        haSettingsManager::Instance()->SetAfoul(haSettingsManager::Player::Hard);
        haLocalizationManager::Instance()->SetCurrentLanguage(Language::By);
    }
    // Lies in the store's directory but is a separate file, so deleting the store leaves the
    // export intact.
    std::string file;
};

TEST_F(ProgressFileTest, ExportedProgressComesBackWholeOnAFreshDevice) {
    PlayAWhile();
    ASSERT_EQ(haProgressFile::Export(file), Outcome::Done);
    // Searching backwards from position 0 can match only at the very start. The newline after the
    // 1 rules out a version such as 10.
    EXPECT_EQ(Read(file).rfind(std::string(haProgressFile::kFormat) + " 1\n", 0), 0u) << Read(file);

    // Another device: an empty store, a game that has just been installed.
    haTest::UseContent("localization");
    std::filesystem::remove(haTest::ScratchStorePath());
    eng::KeyValueStore::shared().setPath(haTest::ScratchStorePath());
    // Without these two checks, values left over from the first device could make the import look
    // successful.
    ASSERT_FALSE(haPlayerProfile::Instance()->IsMissionWon(1));
    ASSERT_TRUE(haSettingsManager::Instance()->musicOn);

    ASSERT_EQ(haProgressFile::Import(file), Outcome::Done);
    const haPlayerProfile* profile = haPlayerProfile::Instance();
    // Mission 1 was not opened by PlayAWhile; it is open from the start, so the import must
    // neither lose nor repeat it.
    EXPECT_EQ(profile->openedMissions, (std::vector<int>{1, 2, 3}));
    using Level = haPlayerProfile::CampaignLevel;
    EXPECT_EQ(profile->wonMissions, (std::map<int, Level>{{1, Level::Normal}, {2, Level::Heroic}}));
    EXPECT_EQ(profile->campaignLevel, haPlayerProfile::CampaignLevel::Veteran);
    EXPECT_FALSE(haSettingsManager::Instance()->musicOn);
    EXPECT_EQ(haSettingsManager::Instance()->afoul, haSettingsManager::Player::Hard);
    EXPECT_EQ(haLocalizationManager::Instance()->currentLanguage, Language::By);
    // And it stays after a restart: the store itself holds it.
    haTest::UseContent("localization");
    EXPECT_EQ(haPlayerProfile::Instance()->wonMissions,
              (std::map<int, haPlayerProfile::CampaignLevel>{{1, haPlayerProfile::CampaignLevel::Normal},
                                                             {2, haPlayerProfile::CampaignLevel::Heroic}}));
}

TEST_F(ProgressFileTest, AFileThatIsNotGoodIsRefusedAndNothingChanges) {
    PlayAWhile();
    ASSERT_EQ(haProgressFile::Export(file), Outcome::Done);
    const std::string good = Read(file);
    // What this device has meanwhile: less, but its own.
    haTest::UseContent("localization");
    std::filesystem::remove(haTest::ScratchStorePath());
    eng::KeyValueStore::shared().setPath(haTest::ScratchStorePath());
    haLocalizationManager::Instance()->SetCurrentLanguage(Language::En);
    haPlayerProfile::Instance()->AddOpenedMission(5);
    // Taken after the last change to this device, so any later difference comes from an import.
    const std::string storeBefore = Read(haTest::ScratchStorePath());

    std::string flipped = good;
    // The key with its equals sign is 15 characters long, so the offset lands on the first
    // character of the value. A t becomes f and anything else becomes t: the text differs while
    // its length stays the same.
    flipped[flipped.find("mission_won_01=") + 15] = flipped[flipped.find("mission_won_01=") + 15] == 't' ? 'f' : 't';
    // Sealed like a proper file, so that the version 2 in its header decides the outcome.
    const std::string newer = haBattleSave::Sealed(std::string(haProgressFile::kFormat) + " 2\nlanguage=2\n");
    struct Case {
        const char* name;
        std::string text;
        Outcome outcome;
    };
    const Case cases[] = {
        {"another program's text", "humans_player=3\nlanguage=2\n", Outcome::Foreign},
        {"an empty file", "", Outcome::Foreign},
        {"a picture", std::string("\x89PNG\r\n\x1a\n", 8), Outcome::Foreign},
        {"cut short", good.substr(0, good.size() / 2), Outcome::Damaged},
        {"a value changed", flipped, Outcome::Damaged},
        {"no checksum", good.substr(0, good.rfind("checksum ")), Outcome::Damaged},
        {"no version", std::string(haProgressFile::kFormat) + " x\nlanguage=2\n", Outcome::Damaged},
        {"a newer version", newer, Outcome::Newer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(file, c.text);
        // A new capture for each case, so the count of one belongs to this import alone.
        haLogCapture log;
        EXPECT_EQ(haProgressFile::Import(file), c.outcome);
        EXPECT_EQ(log.CountContaining("nothing changed"), 1);
        EXPECT_EQ(Read(haTest::ScratchStorePath()), storeBefore);
        // The store's bytes alone would not show a change made only in memory, so the live objects
        // are checked too.
        EXPECT_EQ(haPlayerProfile::Instance()->openedMissions, (std::vector<int>{1, 5}));
        EXPECT_TRUE(haSettingsManager::Instance()->musicOn);
        EXPECT_EQ(haLocalizationManager::Instance()->currentLanguage, Language::En);
    }
    // The last case left its text here. A missing file has its own outcome, unlike an empty one,
    // which counts as foreign.
    std::filesystem::remove(file);
    EXPECT_EQ(haProgressFile::Import(file), Outcome::NoFile);
    EXPECT_EQ(Read(haTest::ScratchStorePath()), storeBefore);
}

}  // namespace
