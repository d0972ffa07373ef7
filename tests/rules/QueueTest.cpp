#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "haBattleCheck.h"
#include "haResourceManager.h"
#include "haTurnTestBattle.h"

namespace {

// Humans 100 (morale 8), 101 (5), 102 (8); afoul 128 (8), 129 (4), 130 (0): ids 0, 1, 2 and 7, 8, 9.
class QueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        battle.Build({100, 101, 102}, {128, 129, 130});
        battle.Begin();
    }

    haQueue& Queue() { return battle.model->queue; }
    std::vector<int> Ids() {
        std::vector<int> ids;
        for (int i = 0; i < Queue().GetCount(); ++i) ids.push_back(Queue().GetId(i));
        return ids;
    }
    // The order read from the cursor: the acting being first.
    std::vector<int> Cycle() {
        std::vector<int> cycle;
        const int count = Queue().GetCount();
        for (int k = 0; k < count; ++k) cycle.push_back(Queue().GetId((Queue().GetCurrent() + k) % count));
        return cycle;
    }
    int Head() { return Queue().GetBeingFromQueue()->runtimeId; }

    haTurnTestBattle battle;
};

TEST_F(QueueTest, OrdersByMoraleKeepingTheCollectionOrderAmongEquals) {
    // Morale 8: humans slot 0, afoul slot 0, then humans slot 2 (slot 0 and 1 are collected first).
    EXPECT_EQ(Ids(), (std::vector<int>{0, 7, 2, 1, 8, 9}));
    EXPECT_EQ(Queue().GetCurrent(), 0);
    EXPECT_EQ(Queue().GetId(6), -1);
    // The first being's turn start ran: its reach is on the map and the controller knows its side.
    EXPECT_TRUE(battle.At(0, 0).moveable);
    EXPECT_GT(battle.model->map.moveableCount, 1);
    EXPECT_EQ(battle.Controller().GetSide(), static_cast<int>(haBeing::Side::Humans));
}

TEST_F(QueueTest, MoveQueueRunsTheTurnStartOfEveryLivingBeingAndSkipsThoseThatCannotAct) {
    battle.Kill(7);
    battle.AddEffect(2, 215);  // Pass for two turn starts
    ASSERT_TRUE(Queue().MoveQueue());
    EXPECT_EQ(Head(), 1);
    // Passed over, but its effect was counted down on the way.
    ASSERT_EQ(battle.Being(2).postEffectCount, 1);
    EXPECT_EQ(battle.Being(2).postEffects[0].duration, 1);
    // The reach on the map is the new head's: speed 2 from (1, 0) reaches (2, 1) but not (3, 0).
    EXPECT_TRUE(battle.At(2, 1).moveable);
    EXPECT_FALSE(battle.At(3, 0).moveable);

    ASSERT_TRUE(Queue().MoveQueue());
    ASSERT_TRUE(Queue().MoveQueue());
    ASSERT_TRUE(Queue().MoveQueue());
    // Past the end of the round the cursor wraps to the first entry.
    EXPECT_EQ(Head(), 0);
}

TEST_F(QueueTest, MoveQueueWithNobodyAbleToActStopsAfterOneRoundAndLeavesTheQueueAsItWas) {
    Queue().MoveQueue();
    Queue().MoveQueue();
    for (int id : {0, 1, 2, 7, 8, 9}) battle.Kill(id);
    const std::vector<int> before = Ids();
    EXPECT_FALSE(Queue().MoveQueue());
    EXPECT_EQ(Ids(), before);
    EXPECT_EQ(Queue().GetCurrent(), 2);
    EXPECT_FALSE(Queue().IsCurrentRemoved());
}

struct RemovalCase {
    const char* name;
    std::vector<int> removed;  // runtime ids, in order
    std::vector<int> ids;
    int current;
    int headAfterNextMove;
};

class QueueRemovalTest : public QueueTest, public ::testing::WithParamInterface<RemovalCase> {};

// The cursor stands on id 2 (index 2) of 0, 7, 2, 1, 8, 9.
TEST_P(QueueRemovalTest, KeepsTheCursorOnTheRightBeing) {
    const RemovalCase& removal = GetParam();
    Queue().MoveQueue();
    Queue().MoveQueue();
    ASSERT_EQ(Head(), 2);
    for (int id : removal.removed) Queue().RemoveFromQueue(battle.model->GetBeing(id));
    EXPECT_EQ(Ids(), removal.ids);
    EXPECT_EQ(Queue().GetCurrent(), removal.current);
    ASSERT_TRUE(Queue().MoveQueue());
    EXPECT_EQ(Head(), removal.headAfterNextMove);
}

INSTANTIATE_TEST_SUITE_P(
    Removals, QueueRemovalTest,
    ::testing::Values(
        RemovalCase{"BeforeTheCursor", {7}, {0, 2, 1, 8, 9}, 1, 1},
        RemovalCase{"AtTheCursor", {2}, {0, 7, 1, 8, 9}, 2, 1},
        RemovalCase{"AfterTheCursor", {8}, {0, 7, 2, 1, 9}, 2, 1},
        RemovalCase{"NotInTheQueue", {14}, {0, 7, 2, 1, 8, 9}, 2, 1},
        // A second removal elsewhere must not make the being that slid into the cursor lose its turn.
        RemovalCase{"AtTheCursorThenBeforeIt", {2, 0}, {7, 1, 8, 9}, 1, 1},
        RemovalCase{"SeveralAfterTheCursor", {9, 8, 1}, {0, 7, 2}, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueueTest, RemovingTheLastEntryAtTheCursorWrapsItToTheFirst) {
    for (int i = 0; i < 5; ++i) Queue().MoveQueue();
    ASSERT_EQ(Head(), 9);
    Queue().RemoveFromQueue(&battle.Being(9));
    EXPECT_EQ(Queue().GetCurrent(), 0);
    ASSERT_TRUE(Queue().MoveQueue());
    EXPECT_EQ(Head(), 0);
}

struct ReorderCase {
    const char* name;
    int runtimeId;  // -1: PutCurrentToPos
    int n;
    std::vector<int> cycle;
};

class QueueReorderTest : public QueueTest, public ::testing::WithParamInterface<ReorderCase> {};

// From the cursor on id 2 the cycle reads c = 2, s1 = 1, s2 = 8, s3 = 9, s4 = 0, s5 = 7.
TEST_P(QueueReorderTest, GivesTheBeingItsNewPlaceInTheCycle) {
    const ReorderCase& reorder = GetParam();
    Queue().MoveQueue();
    Queue().MoveQueue();
    const int current = Queue().GetCurrent();
    if (reorder.runtimeId < 0)
        Queue().PutCurrentToPos(reorder.n);
    else
        Queue().PutBeingToPos(reorder.runtimeId, reorder.n);
    EXPECT_EQ(Cycle(), reorder.cycle);
    EXPECT_EQ(Queue().GetCurrent(), current);
}

INSTANTIATE_TEST_SUITE_P(
    Reorders, QueueReorderTest,
    ::testing::Values(
        ReorderCase{"CurrentNextAgain", -1, 0, {7, 2, 1, 8, 9, 0}},
        ReorderCase{"CurrentAfterTwo", -1, 2, {7, 1, 8, 2, 9, 0}},
        ReorderCase{"CurrentAtTheEndOfTheRound", -1, 4, {7, 1, 8, 9, 0, 2}},
        ReorderCase{"CurrentBeyondTheRound", -1, 5, {2, 1, 8, 9, 0, 7}},
        ReorderCase{"BeingAlreadyNext", 1, 0, {2, 1, 8, 9, 0, 7}},
        ReorderCase{"BeingFromLaterToNext", 0, 0, {2, 0, 1, 8, 9, 7}},
        ReorderCase{"BeingFromLastToAfterOne", 7, 1, {2, 1, 7, 8, 9, 0}},
        // Moved later, it lets the next two go first and the acting being stays at the cursor.
        ReorderCase{"BeingFromNextToAfterTwo", 1, 2, {2, 8, 9, 1, 0, 7}},
        ReorderCase{"BeingNotInTheQueue", 14, 0, {2, 1, 8, 9, 0, 7}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TimerCase {
    const char* name;
    int runtimeId;
    std::vector<int> killed;
    float timer;
};

class QueueTimerTest : public QueueTest, public ::testing::WithParamInterface<TimerCase> {};

// Cursor on id 0 of 0, 7, 2, 1, 8, 9: six living beings.
TEST_P(QueueTimerTest, CountsTheLivingBeingsAhead) {
    const TimerCase& timer = GetParam();
    for (int id : timer.killed) battle.Kill(id);
    EXPECT_FLOAT_EQ(Queue().GetTimer(timer.runtimeId), timer.timer);
}

INSTANTIATE_TEST_SUITE_P(Timers, QueueTimerTest,
                         ::testing::Values(TimerCase{"Current", 0, {}, 100.0f},
                                           TimerCase{"ThreeAhead", 1, {}, 50.0f},
                                           TimerCase{"DeadAheadNotCounted", 1, {7}, 60.0f},
                                           TimerCase{"NotInTheQueue", 14, {}, 100.0f},
                                           TimerCase{"NobodyAlive", 0, {0, 1, 2, 7, 8, 9}, 100.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A saved order comes back only when it fits the model; a refused one leaves the queue untouched.
TEST_F(QueueTest, RestoreTakesAnOrderThatFitsAndRefusesOneThatDoesNot) {
    const struct {
        const char* name;
        std::vector<int> ids;
        int cursor;
        bool fits;
    } cases[] = {
        {"a reordered queue", {9, 8, 7, 2, 1, 0}, 4, true},
        {"an empty queue", {}, 0, true},
        {"a being twice", {0, 7, 2, 1, 8, 0}, 0, false},
        {"an empty slot, which has no kind", {0, 7, 2, 1, 8, 9, 3}, 0, false},
        {"an id of no being", {0, 7, 2, 1, 8, 99}, 0, false},
        {"a cursor past the end", {0, 7, 2}, 3, false},
    };
    const std::vector<int> before = Ids();
    for (const auto& order : cases) {
        SCOPED_TRACE(order.name);
        battle.model->queue.InitQueue();
        const bool restored =
            Queue().Restore(order.ids.data(), static_cast<int>(order.ids.size()), order.cursor, false);
        EXPECT_EQ(restored, order.fits);
        EXPECT_EQ(Ids(), order.fits ? order.ids : before);
        EXPECT_EQ(Queue().GetCurrent(), order.fits ? order.cursor : 0);
    }
}

TEST(QueueAddTest, AppendsAtTheEndAndIsCopiedWithTheModel) {
    haTurnTestBattle battle;
    battle.Build({100}, {128});
    battle.Begin();
    haQueue& queue = battle.model->queue;
    queue.AddToQueue(&battle.Being(14));
    ASSERT_EQ(queue.GetCount(), 3);
    EXPECT_EQ(queue.GetId(2), 14);

    queue.RemoveFromQueue(&battle.Being(0));
    ASSERT_TRUE(queue.IsCurrentRemoved());
    haGameModel copy(*battle.model);
    EXPECT_EQ(copy.queue.GetId(0), 7);
    EXPECT_EQ(copy.queue.GetCount(), 2);
    EXPECT_EQ(copy.queue.GetBeingFromQueue(), copy.GetBeing(7));
    // Only an assigned queue keeps the removed-cursor flag.
    EXPECT_FALSE(copy.queue.IsCurrentRemoved());
    copy = *battle.model;
    EXPECT_TRUE(copy.queue.IsCurrentRemoved());
}

}  // namespace

// The battle check that guards a save reads the cursor as the turn controller does: on a fallen
// being it is a fault only while someone could act, since after a round in which nobody could the
// cursor stays where the round began and the controller passes that turn on.
TEST_F(QueueTest, TheBattleCheckAllowsAFallenHeadOnlyAfterARoundInWhichNobodyCouldAct) {
    struct Case {
        const char* name;
        std::vector<int> passing;
        bool fault;
    };
    const Case cases[] = {
        {"the others can act", {}, true},
        {"one other cannot act", {7}, true},
        {"nobody can act", {7, 2, 1, 8, 9}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_EQ(Head(), 0);
        battle.Kill(0);
        for (int id : c.passing) battle.AddEffect(id, 215);
        const std::vector<std::string> problems = haBattleCheck(*haResourceManager::Instance()).Problems(*battle.model);
        const bool named = std::any_of(problems.begin(), problems.end(), [](const std::string& problem) {
            return problem.find("cursor is on being 0") != std::string::npos;
        });
        EXPECT_EQ(named, c.fault);
    }
}
