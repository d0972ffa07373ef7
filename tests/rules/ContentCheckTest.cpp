/*
 * Runs haContentCheck over a content folder and compares the problem lines it returns with what
 * the tests expect. CheckContentUnder prepares the content, sets the asset root and hands back the
 * lines. One test runs it on the game's own assets and wants none; two run it on the
 * content-broken fixture, one for faults that must be told, one for records that must not be. The
 * last test watches a side effect instead: the settings singleton must come out of a run as it
 * went in. Root and managers are shared by the whole process, so each test sets its root before
 * checking.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Assets.h"
#include "haContentCheck.h"
#include "haLocalizationManager.h"
#include "haResourceManager.h"
#include "haSettingsManager.h"
#include "haTestContent.h"

namespace {

using ::testing::Contains;
using ::testing::IsEmpty;

// The root is set after UseContent, so the folder passed in is the one in force when Run reads,
// whatever UseContent does to the root.
std::vector<std::string> CheckContentUnder(const std::string& root) {
    haTest::UseContent("content-broken");
    eng::Assets::setRoot(root);
    haContentCheck check(*haResourceManager::Instance(), haLocalizationManager::Instance()->strings);
    return check.Run();
}

std::vector<std::string> CheckBrokenFixture() {
    return CheckContentUnder(std::string(HA_TEST_DATA) + "/content-broken");
}

TEST(ContentCheckTest, TheGameContentHasNoProblems) {
    EXPECT_THAT(CheckContentUnder(HA_GAME_ASSETS), IsEmpty());
}

TEST(ContentCheckTest, ReportsEachFaultOfTheBrokenFixture) {
    const std::vector<std::string> problems = CheckBrokenFixture();
    // One broken record can owe several lines. Being 130 has an afoul id but belongs to the
    // humans, so it is told in the roster and again where mission 3 fields it; map 504 is told as
    // missing and again by mission 4. Changing a fixture record can therefore touch more than one
    // entry. nan needs its own line beside inf and 1e30: it compares false with both limits, so a
    // plain too-low or too-high test would let it through.
    const char* const expected[] = {
        // what only the raw files show
        "settings/beings.xml: a being element has 16 attributes instead of 17",
        "settings/beings.xml: being id 200 is outside 100..199",
        "settings/maps.xml: map 501 lists 62 of its 63 cells",
        "settings/beings.xml: being 106 has health inf, which is no number within -10000..10000",
        "settings/beings.xml: being 107 has luck nan, which is no number within -1000..1000",
        "settings/beings.xml: being 107 has speed 1e30, which is no number within -1000..1000",
        "settings/abilities.xml: ability 203 has duration 1e30, which is no number within -1000..1000",
        // rosters and references
        "being 105 is missing: ids 100..127 are the 28 beings of the humans",
        "being 101 belongs to the afoul, but ids 100..127 are for the humans",
        "being 130 belongs to the humans, but ids 128..155 are for the afoul",
        "being 104 shares display number 1 with another humans being",
        "being 156, the one that calling summons, is missing",
        "being 102: its second ability 250 is no ability",
        "being 129 has defense 120, outside 0..99",
        "no being has an ability of type 37",
        "ability 321, the luck marker, is missing",
        "ability 322 is a marker and must have type effect",
        "ability 202 has chance 1.5, outside 0..1",
        "position kind 603 applies ability 299, which does not exist",
        // maps and flags
        "map 502: cell (3,3) has position kind 605, which does not exist",
        "map 503 is no capture-the-flag map but has 1 flag cells",
        "map 504 is missing",
        "map 509 is for capturing the flag but has 2 flag cells instead of one",
        "map 510 is for capturing the flag but has 0 flag cells instead of one",
        "map 511: its flag at (3,0) lies on a home row",
        // missions at every level, and the beings only missions field
        "mission 1: humans slot 2 holds being 101 of the afoul",
        "mission 1: afoul slot 3 holds being 131, which does not exist",
        "settings/missions.xml: mission 2 at veteran changes nothing; it plays as the mission element says",
        "mission 2 at heroic: afoul slot 3 holds being 160, which does not exist",
        "mission 3: afoul slot 5 holds being 130 of the humans",
        "mission 3 at heroic has briefing note 2199, which is not a text in all three languages",
        "mission 4 is fought on map 504, which does not exist",
        "mission 4: the afoul army has no king: slot 3 is empty",
        "settings/missions.xml: mission 5 is not in it and cannot be played",
        "being 161 is in no side's roster, and no mission fields it",
        // texts
        "string 0 (interface) has no Belarusian text",
        "string 1 (interface) is missing",
        "string 1408 (interface) is missing",
        "string 101 (being name) is missing",
        "string 1201 (ability description) is missing",
    };
    // Contains wants the whole line but at any place in the list, so order is free and further
    // problems do not fail the test. A reworded message must be changed here too.
    for (const char* line : expected) EXPECT_THAT(problems, Contains(std::string(line)));
}

TEST(ContentCheckTest, SoundRecordsOfTheBrokenFixtureAreNotReported) {
    const std::vector<std::string> problems = CheckBrokenFixture();
    // These are searched for as parts of lines. The blank after a number keeps longer numbers out:
    // "string 100 " does not match string 1001. In the last entry the colon does that work: the
    // faults of mission 2 at veteran and heroic read "mission 2 at", so only a line about the
    // mission itself matches.
    const char* const sound[] = {"being 100 ", "being 128 ", "map 500", "string 100 ", "string 1200 ",
                                 "ability 200 ", "ability 201 ", "position kind 602", "mission 1: humans slot 1 ",
                                 "mission 2 at heroic: afoul slot 2 ", "mission 2: "};
    for (const char* start : sound) {
        EXPECT_TRUE(std::none_of(problems.begin(), problems.end(),
                                 [&](const std::string& line) { return line.find(start) != std::string::npos; }))
            << "reported although sound: " << start;
    }
}

TEST(ContentCheckTest, LeavesTheMatchSettingsAsTheyWere) {
    haTest::UseContent("content-broken");
    eng::Assets::setRoot(HA_GAME_ASSETS);
    haSettingsManager* settings = haSettingsManager::Instance();
    // With the lists cleared, the first being added to a side takes slot 0 and the slots behind it
    // hold -1; the expectations on slots 0 and 3 rest on that.
    settings->ClearBeings();
    settings->AddHumansBeing(110);
    settings->AddAfoulBeing(150);
    settings->humansKing = 110;
    settings->afoulKing = 150;
    settings->gameMode = haSettingsManager::Mode::CaptureFlag;
    settings->map = 510;
    settings->humans = haSettingsManager::Player::Hard;

    haContentCheck check(*haResourceManager::Instance(), haLocalizationManager::Instance()->strings);
    check.Run();

    // Nothing above sets the mission, so -1 must already be its value before the run. A check that
    // tried missions on the shared settings and left one there would show here.
    EXPECT_EQ(settings->mission, -1);
    EXPECT_EQ(settings->humansBeings[0], 110);
    EXPECT_EQ(settings->humansBeings[3], -1);
    EXPECT_EQ(settings->afoulBeings[0], 150);
    EXPECT_EQ(settings->humansKing, 110);
    EXPECT_EQ(settings->afoulKing, 150);
    EXPECT_EQ(settings->gameMode, haSettingsManager::Mode::CaptureFlag);
    EXPECT_EQ(settings->map, 510);
    EXPECT_EQ(settings->humans, haSettingsManager::Player::Hard);
}

}  // namespace
