// The last turn told in one line: who acted, whether it walked, what each ability did to whom.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/KeyValueStore.h"
#include "haLocalizationManager.h"
#include "haTestContent.h"
#include "haTurnLog.h"

namespace {

constexpr int kSergeant = 100;
constexpr int kGoblin = 129;
constexpr int kSword = 200;
constexpr int kBash = 201;
constexpr int kKnife = 259;
constexpr int kPit = 260;
constexpr int kBog = 317;

class TurnLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        haTest::UseContent("turnlog");
        eng::KeyValueStore::shared().setInt("language", static_cast<int>(haLocalizationManager::Language::En));
    }
};

struct TurnCase {
    const char* name;
    // What the goblin's turn heard, after it began.
    std::function<void(haTurnLog&)> heard;
    const char* told;
};

class TurnLogCaseTest : public TurnLogTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnLogCaseTest, TellsTheTurnBeforeTheCurrentOne) {
    const TurnCase& turn = GetParam();
    haTurnLog log;
    log.BeginTurn(kGoblin, kKnife, kPit);
    turn.heard(log);
    EXPECT_EQ(log.LastTurn(), "No turn yet") << "the goblin's turn is still going";
    log.BeginTurn(kSergeant, kSword, kBash);
    EXPECT_EQ(log.LastTurn(), turn.told);
    // What the sergeant does belongs to its own turn, told only once the next one begins.
    log.Changed(kGoblin, -30, true, kSword);
    EXPECT_EQ(log.LastTurn(), turn.told);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, TurnLogCaseTest,
    ::testing::Values(
        TurnCase{"Waits", [](haTurnLog&) {}, "Goblin waits"},
        TurnCase{"Walks", [](haTurnLog& log) { log.Walked(); }, "Goblin walks"},
        TurnCase{"Strikes", [](haTurnLog& log) { log.Changed(kSergeant, -14.4f, false, kKnife); },
                 "Goblin, Knife: Sergeant -14"},
        // The goblin walks into the bog on its way: the bog is told after its own deeds.
        TurnCase{"WalksThroughTheBogAndStrikesTwice",
                 [](haTurnLog& log) {
                     log.Walked();
                     log.Changed(kGoblin, -10, false, kBog);
                     log.Changed(kSergeant, -6, false, kKnife);
                     log.Changed(kGoblin, -9, false, kBog);
                     log.Changed(kSergeant, -7, true, kPit);
                 },
                 "Goblin walks, Knife: Sergeant -6, Pit: Sergeant -7 (falls); Bog: Goblin -10, Goblin -9"},
        // A lasting effect changes no health: the being is named without a number.
        TurnCase{"PutsALastingEffect", [](haTurnLog& log) { log.Changed(kSergeant, 0, false, kPit); },
                 "Goblin, Pit: Sergeant"},
        TurnCase{"AChangeWithoutACauseIsLeftOut", [](haTurnLog& log) { log.Changed(kSergeant, -5, false, -1); },
                 "Goblin waits"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TurnLogTest, ATurnTakenBackLeavesNothingToTell) {
    haTurnLog log;
    log.BeginTurn(kGoblin, kKnife, kPit);
    log.Walked();
    log.BeginTurn(kSergeant, kSword, kBash);
    ASSERT_TRUE(log.HasLastTurn());
    log.Clear();
    EXPECT_FALSE(log.HasLastTurn());
    EXPECT_EQ(log.LastTurn(), "No turn yet");
    // The next turn is told afresh, with nothing of the one taken back.
    log.BeginTurn(kSergeant, kSword, kBash);
    log.Changed(kGoblin, -20, false, kSword);
    log.BeginTurn(kGoblin, kKnife, kPit);
    EXPECT_EQ(log.LastTurn(), "Sergeant, Sword: Goblin -20");
}

}  // namespace
