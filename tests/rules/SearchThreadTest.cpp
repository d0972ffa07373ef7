// The computer's search on its worker thread: the live battle goes on meanwhile, and whatever
// ends the turn under way (the next button, a take-back, a pause, the battle's end, leaving
// the battle) stops the search, joins its thread and never plays its move.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "haAIController.h"
#include "haTurnTestBattle.h"

namespace {

using Mode = haSettingsManager::Mode;
using Player = haSettingsManager::Player;

struct BeingState {
    int x;
    int y;
    float health;
    bool operator==(const BeingState& other) const = default;
};

class SearchThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        threadedBefore = haAIController::IsThreaded();
        haAIController::SetThreaded(true);
        if (!haAIController::IsThreaded()) GTEST_SKIP() << "built without threads: the search runs inline";
        // The search holds on its first roll until the test lets it go, so each test knows the
        // search is under way when it acts.
        haAIController::SetStreamMaker([this](int) {
            searchStarted = true;
            while (!searchReleased) std::this_thread::yield();
            return haRandom::Source([] { return haRandom::RollFor(0.99f); });
        });
        battle.Build({100, 101, 102}, {128, 129, 130}, Mode::KillAll, Player::Person, Player::Hard);
        battle.Begin();
    }
    void TearDown() override {
        searchReleased = true;
        haAIController::SetStreamMaker(nullptr);
        haAIController::SetThreaded(threadedBefore);
    }

    haGameController& Controller() { return battle.Controller(); }
    haAIController& Ai() { return *haAIController::Instance(); }

    // Passes the person's turns (the next button) until a computer's being is selected, then
    // lets one frame start its search on the worker, which waits on its first roll.
    void StartComputerSearch() {
        for (int turn = 0; turn < 6; ++turn) {
            Controller().SetEffectsDone();
            Controller().update(0.6f);
            if (ComputersTurn()) break;
            Controller().SwitchMove();
        }
        ASSERT_TRUE(ComputersTurn());
        searchStarted = false;
        searchReleased = false;
        const long searchesBefore = Ai().GetSearches();
        Controller().update(0.016f);
        ASSERT_EQ(Ai().GetSearches(), searchesBefore + 1);
        while (!searchStarted) std::this_thread::yield();
        ASSERT_EQ(haAIController::GetSearchThreads(), 1);
        before = States();
        battle.Take();
    }
    bool ComputersTurn() {
        const haBeing* selected = Controller().GetSelectedBeing();
        return selected && selected->GetSide() == haBeing::Side::Afoul;
    }
    std::vector<BeingState> States() {
        std::vector<BeingState> states;
        for (int id = 0; id < haGameModel::kBeings; ++id) {
            const haBeing* being = battle.model->GetBeing(id);
            if (!being || !being->info) continue;
            states.push_back({being->position ? being->position->x : -1, being->position ? being->position->y : -1,
                              being->health});
        }
        return states;
    }
    // Lets the waiting search go on, so that what the test does next meets it mid-way.
    void Release() { searchReleased = true; }
    // The search finishes and its move is played after the pause.
    void PlayComputerMove() {
        Release();
        Ai().WaitForSearch();
        Controller().update(0.6f);
    }

    haTurnTestBattle battle;
    std::atomic<bool> searchStarted{false};
    std::atomic<bool> searchReleased{true};
    std::vector<BeingState> before;
    bool threadedBefore = true;
};

TEST_F(SearchThreadTest, FramesGoOnWhileTheComputerThinksAndItsMoveWaitsForThePause) {
    StartComputerSearch();
    // Frames pass the pause while the search still waits: nothing is played.
    for (int frame = 0; frame < 40; ++frame) Controller().update(0.016f);
    EXPECT_FALSE(Ai().IsSearchDone());
    EXPECT_EQ(States(), before);
    PlayComputerMove();
    EXPECT_EQ(battle.Count("OnSwitchMove()"), 1);
    EXPECT_EQ(haAIController::GetSearchThreads(), 0);
}

TEST_F(SearchThreadTest, TheNextButtonDropsTheSearchAndItsMoveIsNeverPlayed) {
    StartComputerSearch();
    Release();
    Controller().SwitchMove();
    EXPECT_EQ(haAIController::GetSearchThreads(), 0);
    EXPECT_FALSE(Ai().bestMove.valid);
    EXPECT_EQ(States(), before);
    // The next being, a person's, is selected without any move of the dropped search.
    battle.BeginNextTurn();
    EXPECT_EQ(Controller().GetSelectedBeing()->GetSide(), haBeing::Side::Humans);
    EXPECT_EQ(States(), before);
}

TEST_F(SearchThreadTest, ATakeBackDropsTheSearch) {
    // Two person's turns behind: the computer plays once, the persons pass, the computer thinks.
    StartComputerSearch();
    PlayComputerMove();
    StartComputerSearch();
    ASSERT_EQ(haHistoryManager::Instance()->GetLayerCount(), 2);
    Release();
    haHistoryManager::Instance()->RollBack();
    EXPECT_EQ(haAIController::GetSearchThreads(), 0);
    EXPECT_FALSE(Ai().bestMove.valid);
    EXPECT_EQ(Controller().GetSelectedBeing()->GetSide(), haBeing::Side::Humans);
    EXPECT_EQ(battle.Count("OnSwitchMove()"), 0);
}

TEST_F(SearchThreadTest, APauseDropsTheSearchAndTheComputerSearchesAfreshAfterIt) {
    StartComputerSearch();
    Release();
    Controller().CancelComputerMove();
    EXPECT_EQ(haAIController::GetSearchThreads(), 0);
    const long searches = Ai().GetSearches();
    // Back from the pause: a new search, and its move only after a full pause of its own.
    battle.Frame(0.6f);
    EXPECT_EQ(Ai().GetSearches(), searches + 1);
    EXPECT_EQ(battle.Count("OnSwitchMove()"), 0);
    battle.Frame(0.6f);
    EXPECT_EQ(battle.Count("OnSwitchMove()"), 1);
}

TEST_F(SearchThreadTest, TheBattlesEndDropsTheSearch) {
    StartComputerSearch();
    for (int id = 0; id < 3; ++id) battle.Kill(id);
    before = States();
    Release();
    Controller().update(0.6f);
    EXPECT_EQ(haAIController::GetSearchThreads(), 0);
    EXPECT_EQ(haSettingsManager::Instance()->winner, haBeing::Side::Afoul);
    EXPECT_EQ(battle.Count("OnSwitchMove()"), 0);
    EXPECT_EQ(States(), before);
}

TEST_F(SearchThreadTest, LeavingTheBattleJoinsTheSearchBeforeTheModelGoes) {
    StartComputerSearch();
    Release();
    haGameController::DiscardBattle();
    EXPECT_EQ(haAIController::GetSearchThreads(), 0);
    EXPECT_FALSE(haAIController::Exists());
    EXPECT_FALSE(haGameModel::Exists());
}

}  // namespace
