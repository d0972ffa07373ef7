/*
 * Plays short battles through the game controller, takes turns back through haHistoryManager, and
 * checks both the state and the announcements. Each test builds its sides, begins, acts by taps or
 * by direct moves for the computer, and then rolls back. The history keeps its changes in layers,
 * and a roll back may cover the computer's turn as well as the person's before it. The later turn
 * is undone first, and the person's being ends up selected again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "haTurnTestBattle.h"

namespace {

using Events = std::vector<std::string>;
using Mode = haSettingsManager::Mode;
using Player = haSettingsManager::Player;

class HistoryTest : public ::testing::Test {
protected:
    haHistoryManager& History() { return *haHistoryManager::Instance(); }
    haGameController& Controller() { return battle.Controller(); }
    // A touch needs both its halves, press and release, here on the same cell.
    void Tap(int x, int y) {
        Controller().PositionTouchBegin(x, y);
        Controller().PositionTouchEnd(x, y);
    }
    // The computer's being is selected and plays, through the same rules, what a search might
    // have chosen.
    void ComputerMoves(int runtimeId, std::vector<std::pair<int, int>> steps) {
        Controller().SetEffectsDone();
        battle.Frames(0.6f);
        for (auto [x, y] : steps) battle.Being(runtimeId).Move(&battle.At(x, y), false);
        Controller().SwitchMove();
    }
    // The first Take throws away what the battle has announced so far, so that only the roll
    // back's own events are returned.
    Events RolledBack() {
        battle.Take();
        History().RollBack();
        return battle.Take({"OnRollBackMove", "OnRollBackValid", "OnRollBackTrap", "OnRollBackTransform",
                            "OnRollBackDead", "OnSelected", "OnRollBack"});
    }

    haTurnTestBattle battle;
};

TEST_F(HistoryTest, AKillIsTakenBackAndBackIsDisabledAfterwards) {
    // Runtime ids go by side: the humans count from 0 and the afoul from 7. Being 0 stands at
    // (0,0) and being 7 at (0,8), straight across the board.
    battle.Build({104}, {130, 130});
    battle.Begin();
    EXPECT_EQ(History().GetLayerCount(), 1);
    battle.BeginNextTurn();
    Controller().AbilityTouch(1);  // a deadly spell
    Tap(0, 8);
    ASSERT_EQ(battle.Being(7).health, 0.0f);
    EXPECT_EQ(History().GetLayerCount(), 2);

    // The turn that was taken back begins again with its being selected.
    EXPECT_EQ(RolledBack(), (Events{"OnRollBackDead(7)", "OnSelected(0,1,0)", "OnRollBack()"}));
    EXPECT_EQ(battle.Being(7).health, 50.0f);
    EXPECT_EQ(battle.At(0, 8).GetBeing(), &battle.Being(7));
    EXPECT_EQ(History().GetLayerCount(), 1);
    EXPECT_EQ(Controller().GetSelectedBeing(), &battle.Being(0));
    EXPECT_TRUE(battle.At(0, 1).moveable);

    // The first layer is never taken off: with only that one left, a roll back announces nothing
    // and changes nothing.
    EXPECT_EQ(RolledBack(), Events{});
    EXPECT_EQ(History().GetLayerCount(), 1);
}

TEST_F(HistoryTest, ASummonedBeingDisappears) {
    battle.Build({104}, {130});
    battle.Begin();
    battle.BeginNextTurn();
    Controller().AbilityTouch(0);  // call a skeleton
    Tap(3, 4);
    // Summoned beings have runtime ids of their own, here 14, above those of both sides.
    ASSERT_TRUE(battle.Being(14).valid);
    ASSERT_EQ(battle.model->queue.GetCount(), 3);

    // The event gives the cell (3,4), the being 14 and 0 for no longer valid. The being also has
    // to leave the queue, which goes from 3 back to 2.
    EXPECT_EQ(RolledBack(), (Events{"OnRollBackValid(3,4,14,0)", "OnSelected(0,1,0)", "OnRollBack()"}));
    EXPECT_FALSE(battle.Being(14).valid);
    EXPECT_EQ(battle.At(3, 4).GetBeing(), nullptr);
    EXPECT_EQ(battle.model->queue.GetCount(), 2);
}

TEST_F(HistoryTest, ATrapLaidAndFiredIsShownArmedAgainThenRemoved) {
    battle.Build({103}, {130}, Mode::KillAll, Player::Person, Player::Easy);
    battle.Begin();
    battle.BeginNextTurn();
    Controller().AbilityTouch(0);  // lay a trap in front of the afoul being
    Tap(0, 7);
    ComputerMoves(7, {{0, 7}});
    ASSERT_EQ(battle.Being(7).health, 0.0f);
    ASSERT_FALSE(battle.At(0, 7).trapValid);

    // The last number of a trap event is 1 for armed and 0 for gone. The computer's turn comes
    // first, which arms the fired trap again; then the person's turn is undone and the trap goes
    // for good.
    EXPECT_EQ(RolledBack(), (Events{"OnRollBackMove(0,8,7)", "OnRollBackTrap(203,0,7,1)", "OnRollBackDead(7)",
                                    "OnRollBackTrap(203,0,7,0)", "OnSelected(0,1,0)", "OnRollBack()"}));
    EXPECT_EQ(battle.Being(7).health, 50.0f);
    EXPECT_FALSE(battle.At(0, 7).trapValid);
}

TEST_F(HistoryTest, SeveralMovesOfOneBeingAreOnePush) {
    battle.Build({100}, {128}, Mode::KillAll, Player::Person, Player::Easy);
    battle.Begin();
    battle.BeginNextTurn();
    Tap(0, 2);
    ComputerMoves(7, {{0, 6}, {1, 6}});

    // Being 7 went from (0,8) by (0,6) to (1,6), yet only one event brings it back to (0,8), the
    // cell where its turn began.
    EXPECT_EQ(RolledBack(), (Events{"OnRollBackMove(0,8,7)", "OnRollBackMove(0,0,0)", "OnSelected(0,1,0)",
                                    "OnRollBack()"}));
    EXPECT_EQ(battle.Being(0).position, &battle.At(0, 0));
    EXPECT_EQ(battle.Being(7).position, &battle.At(0, 8));
}

TEST_F(HistoryTest, RestoresTheTurnAsItBeganWithoutRunningItsStartAgain) {
    battle.Build({100}, {128}, Mode::KillAll, Player::Person, Player::Easy);
    battle.AddEffect(0, 202);  // attack raised for three turn starts
    battle.Begin();
    // The effect lasts three turn starts, and the start of this turn has already used one.
    ASSERT_EQ(battle.Being(0).postEffects[0].duration, 2);
    battle.BeginNextTurn();
    Tap(0, 2);
    ComputerMoves(7, {{0, 7}});
    ASSERT_EQ(battle.Being(0).postEffects[0].duration, 1);

    History().RollBack();
    ASSERT_EQ(battle.Being(0).postEffectCount, 1);
    // The count returns to 2, its value just after the turn began. Running the turn's start again
    // would count it down once more and give 1.
    EXPECT_EQ(battle.Being(0).postEffects[0].duration, 2);
}

TEST_F(HistoryTest, ARollBackDuringTheComputersTurnDropsItsSearch) {
    battle.Build({100}, {128}, Mode::KillAll, Player::Person, Player::Easy);
    battle.Begin();
    battle.BeginNextTurn();
    Tap(0, 1);
    battle.BeginNextTurn();  // the computer searches
    battle.Frame(0.6f);      // and plays
    battle.BeginNextTurn();
    Controller().SwitchMove();
    battle.BeginNextTurn();  // the computer has searched again, its move waits
    ASSERT_EQ(History().GetLayerCount(), 2);
    // The computer's chosen move has not been played yet, and it was worked out for a position
    // that no longer holds after this.
    History().RollBack();
    ASSERT_EQ(Controller().GetSelectedBeing(), &battle.Being(0));

    Controller().SwitchMove();
    Controller().SetEffectsDone();
    battle.Frames(0.6f);
    ASSERT_EQ(Controller().GetSelectedBeing(), &battle.Being(7));
    battle.Take();
    // A move left over from the old search would be played within this frame, as 0.6 is more than
    // the half second it waits.
    battle.Frame(0.6f);
    // A fresh search first; the move is played only half a second later.
    EXPECT_EQ(battle.Count("OnSwitchMove()"), 0);
    battle.Frame(0.6f);
    EXPECT_EQ(battle.Count("OnSwitchMove()"), 1);
}

}  // namespace
