#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "haLogCapture.h"
#include "haMissionTable.h"
#include "haPlayerProfile.h"
#include "haResourceManager.h"
#include "haSettingsManager.h"
#include "haTestContent.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using Level = haPlayerProfile::CampaignLevel;
using Player = haSettingsManager::Player;

class MissionTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        haTest::UseContent("missions");
        settings = haSettingsManager::Instance();
    }
    void TearDown() override { haPlayerProfile::Instance()->campaignLevel = Level::Normal; }
    std::vector<int> Afoul() const { return {std::begin(settings->afoulBeings), std::end(settings->afoulBeings)}; }
    void PlayAt(Level level, int mission) {
        haPlayerProfile::Instance()->campaignLevel = level;
        settings->SetMission(mission);
    }

    haSettingsManager* settings = nullptr;
};

TEST_F(MissionTableTest, NamesEachFaultOfTheFileOnce) {
    haLogCapture log;
    const std::vector<std::string>& problems = settings->Missions().Problems();
    const char* const expected[] = {
        "settings/missions.xml: mission 2 at veteran changes nothing; it plays as the mission element says",
        "settings/missions.xml: mission 2 has a level entry that names no level (normal, veteran or heroic); it is "
        "ignored",
        "settings/missions.xml: mission 3 has humans=\"-1,100,101,-1,-1,-1\", which cannot be read",
        "settings/missions.xml: mission 3 is left out",
        "settings/missions.xml: mission 4 at heroic has map=\"999\", which cannot be read",
        "settings/missions.xml: mission 5 names no player side (humans or afoul) and is left out",
        "settings/missions.xml: mission 6 is not in it and cannot be played",
    };
    for (const char* line : expected) EXPECT_THAT(problems, Contains(std::string(line)));
    EXPECT_EQ(log.lines, problems);
    // Read once: asking again reads and logs nothing more.
    settings->Missions();
    EXPECT_EQ(log.lines.size(), problems.size());
}

// Whatever the file lost, each mission plays what it can and the rest stays shut.
TEST_F(MissionTableTest, BadEntriesFallBackToWhatStillPlays) {
    haLogCapture log;
    // A being the content lacks leaves its slot empty; the mission's own being stays.
    PlayAt(Level::Normal, 1);
    EXPECT_EQ(Afoul(), (std::vector<int>{-1, -1, 128, 160, -1, -1, -1}));
    EXPECT_EQ(settings->afoulKing, 160);
    EXPECT_EQ(log.CountContaining("mission 1 at normal: being 170 is not in the content; slot 4 stays empty"), 1);

    // A level entry that changes nothing, or names no level, plays as the mission element says.
    PlayAt(Level::Veteran, 2);
    EXPECT_EQ(settings->map, 500);
    EXPECT_EQ(settings->afoul, Player::Medium);

    // A level's unreadable attribute is dropped alone: its other changes still apply.
    PlayAt(Level::Heroic, 4);
    EXPECT_EQ(Afoul(), (std::vector<int>{-1, -1, 129, 128, -1, -1, -1}));
    EXPECT_EQ(settings->map, 500);
    EXPECT_EQ(settings->humans, Player::Hard);
    EXPECT_EQ(settings->afoul, Player::Person);

    // A mission left out is no mission: the campaign offers it not, and asking sets nothing up.
    for (int number : {3, 5, 6, 16}) {
        SCOPED_TRACE(number);
        EXPECT_FALSE(settings->HasMission(number));
        PlayAt(Level::Normal, number);
        EXPECT_EQ(settings->mission, number);
        EXPECT_EQ(Afoul(), (std::vector<int>{-1, -1, 129, 128, -1, -1, -1}));
    }
    EXPECT_TRUE(settings->HasMission(1));
}

TEST_F(MissionTableTest, AMissingFileLeavesTheCampaignShut) {
    haTest::UseContent("loader-keywords");
    haLogCapture log;
    settings = haSettingsManager::Instance();
    for (int number = 1; number <= haSettingsManager::kMissions; ++number) EXPECT_FALSE(settings->HasMission(number));
    EXPECT_THAT(settings->Missions().Problems(),
                Contains(HasSubstr("settings/missions.xml cannot be read: the campaign has no missions")));
}

// A mission's own being must not reach a quick game by the armies a mission leaves behind when
// the player goes on to one: the army screens would not show it, yet it would fight.
TEST_F(MissionTableTest, OwnBeingsStayInTheirMission) {
    EXPECT_TRUE(haResourceManager::IsOwnBeing(160));
    EXPECT_FALSE(haResourceManager::IsOwnBeing(155));
    EXPECT_FALSE(haResourceManager::IsOwnBeing(156));
    PlayAt(Level::Normal, 1);
    settings->SetMission(-1);
    EXPECT_EQ(Afoul(), (std::vector<int>{-1, -1, 128, -1, -1, -1, -1}));
    EXPECT_EQ(settings->afoulKing, -1);
    EXPECT_EQ(settings->humansKing, 101);

}

}  // namespace
