// The computer's search on its worker thread, or posted elsewhere as the browser posts it to its
// worker: the live battle goes on meanwhile, and whatever ends the turn under way (the next
// button, a take-back, a pause, the battle's end, leaving the battle) stops the search, joins
// its thread and never plays its move.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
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

// A person against the computer at Hard, up to the frame in which the computer starts to think.
class ComputerTurnTest : public ::testing::Test {
protected:
    void StartBattle() {
        battle.Build({100, 101, 102}, {128, 129, 130}, Mode::KillAll, Player::Person, Player::Hard);
        battle.Begin();
    }
    haGameController& Controller() { return battle.Controller(); }
    haAIController& Ai() { return *haAIController::Instance(); }

    // Passes the person's turns (the next button) until a computer's being is selected, then
    // lets one frame start its search.
    void StartThinking() {
        for (int turn = 0; turn < 6; ++turn) {
            Controller().SetEffectsDone();
            Controller().update(0.6f);
            if (ComputersTurn()) break;
            Controller().SwitchMove();
        }
        ASSERT_TRUE(ComputersTurn());
        const long searchesBefore = Ai().GetSearches();
        Controller().update(0.016f);
        ASSERT_EQ(Ai().GetSearches(), searchesBefore + 1);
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

    haTurnTestBattle battle;
    std::vector<BeingState> before;
};

class SearchThreadTest : public ComputerTurnTest {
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
        StartBattle();
    }
    void TearDown() override {
        searchReleased = true;
        haAIController::SetStreamMaker(nullptr);
        haAIController::SetThreaded(threadedBefore);
    }

    // The computer's search starts on the worker, which waits on its first roll.
    void StartComputerSearch() {
        searchStarted = false;
        searchReleased = false;
        StartThinking();
        while (!searchStarted) std::this_thread::yield();
        ASSERT_EQ(haAIController::GetSearchThreads(), 1);
        before = States();
        battle.Take();
    }
    // Lets the waiting search go on, so that what the test does next meets it mid-way.
    void Release() { searchReleased = true; }
    // The search finishes and its move is played after the pause.
    void PlayComputerMove() {
        Release();
        Ai().WaitForSearch();
        Controller().update(0.6f);
    }

    std::atomic<bool> searchStarted{false};
    std::atomic<bool> searchReleased{true};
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

// The browser's worker in the thread's place: the request is posted, frames go on until its
// answer comes, and whatever ends the turn drops it, so that a late answer is never played.
class SearchElsewhereTest : public ComputerTurnTest {
protected:
    void SetUp() override {
        haAIController::SetElsewhere({[this](const std::string& request) {
                                          posted = request;
                                          return true;
                                      },
                                      [this](std::string& answer) {
                                          if (reply.empty()) return false;
                                          answer = reply;
                                          reply.clear();
                                          ++taken;
                                          return true;
                                      },
                                      [this] { ++dropped; }});
        StartBattle();
        StartThinking();
        ASSERT_FALSE(posted.empty());
        before = States();
        battle.Take();
    }
    void TearDown() override { haAIController::SetElsewhere({}); }

    std::string posted;
    std::string reply;
    int taken = 0;
    int dropped = 0;
};

TEST_F(SearchElsewhereTest, FramesGoOnUntilTheAnswerComesAndThenItsMoveIsPlayed) {
    for (int frame = 0; frame < 40; ++frame) Controller().update(0.016f);
    EXPECT_EQ(States(), before);
    EXPECT_EQ(battle.Count("OnSwitchMove()"), 0);
    reply = haAIController::Answer(posted);
    ASSERT_FALSE(reply.empty());
    Controller().update(0.016f);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(battle.Count("OnSwitchMove()"), 1);
}

TEST_F(SearchElsewhereTest, TheNextButtonDropsThePostedSearchAndItsLateAnswerIsNeverTaken) {
    Controller().SwitchMove();
    EXPECT_EQ(dropped, 1);
    reply = haAIController::Answer(posted);
    battle.BeginNextTurn();
    EXPECT_EQ(taken, 0);
    EXPECT_EQ(Controller().GetSelectedBeing()->GetSide(), haBeing::Side::Humans);
    EXPECT_EQ(States(), before);
}

}  // namespace
