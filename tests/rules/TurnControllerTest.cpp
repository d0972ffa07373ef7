/*
 * Drives a small battle through its controller, frame by frame and touch by touch, and checks what
 * it reports. haTurnTestBattle lays out the beings, passes frame times on and keeps the reported
 * events as text; Take() hands over those since the last Take() and empties the list. The tests
 * play the board's part: after a turn passes, nothing goes on until SetEffectsDone() is called,
 * and just over half a second later the next being is selected or the winner is written. The
 * rhythm of turns and the computer's play come first, then the victory rules, then selection, taps
 * and side attacks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "haBattleSave.h"
#include "haTurnTestBattle.h"

namespace {

using Events = std::vector<std::string>;
using Mode = haSettingsManager::Mode;
using Player = haSettingsManager::Player;
using Side = haBeing::Side;
using State = haGameController::State;

// No side wins: the driver leaves the settings alone.
constexpr Side kNoWinner = static_cast<Side>(7);

// The first humans' being has runtime id 0 and the first afoul being id 7, which is how they
// appear in the events throughout.
TEST(FrameDriverTest, SelectsHalfASecondAfterTheEffectsThenOpensInputForAPerson) {
    haTurnTestBattle battle;
    battle.Build({100}, {128});
    battle.Begin();
    // Exactly half a second is not enough: the wait has to be exceeded, so it is the next 0.01
    // that selects.
    battle.Frame(0.5f);
    EXPECT_EQ(battle.Take(), Events{});
    battle.Frame(0.01f);
    EXPECT_EQ(battle.Take(), Events{"OnSelected(0,1,0)"});
    // Selecting a being and opening input take two separate frames; between them the being is
    // selected but touches are still blocked.
    EXPECT_TRUE(battle.Controller().IsInputBlocked());
    battle.Frame(0.01f);
    EXPECT_EQ(battle.Take(), (Events{"OnMoveable(1)", "OnShadow(0,0)", "OnShadow(7,1)", "OnBlockInput(0)"}));
    EXPECT_FALSE(battle.Controller().IsInputBlocked());
    // Input is opened once: further frames while the person thinks repeat none of these events.
    battle.Frame(0.01f);
    EXPECT_EQ(battle.Take(), Events{});

    // The next button: the turn passes, and nothing moves on until the board has played the effects.
    battle.Controller().SwitchMove();
    EXPECT_FALSE(battle.Controller().IsEffectsDone());
    // Time that passes while the effects play does not count towards the wait. After these two
    // seconds it still starts from zero at SetEffectsDone(), and 0.5 is again just too short.
    battle.Frames(2.0f);
    EXPECT_EQ(battle.Count("OnSelected(7,1,0)"), 0);
    battle.Controller().SetEffectsDone();
    battle.Frame(0.5f);
    EXPECT_EQ(battle.Count("OnSelected(7,1,0)"), 0);
    battle.Frame(0.01f);
    EXPECT_EQ(battle.Count("OnSelected(7,1,0)"), 1);
}

TEST(FrameDriverTest, PlaysTheComputersMoveHalfASecondAfterItsSearch) {
    haTurnTestBattle battle;
    battle.Build({100}, {128}, Mode::KillAll, Player::Easy, Player::Person);
    battle.Begin();
    battle.Frames(0.6f);
    // The last argument is 1 for the computer's being, where the person's being in the test above
    // had 0.
    ASSERT_EQ(battle.Count("OnSelected(0,1,1)"), 1);
    battle.Frame(0.016f);  // the search
    // The pause starts after the search frame: were that frame's 0.016 counted, this one would
    // reach 0.516 and play the move already.
    battle.Frame(0.5f);
    EXPECT_EQ(battle.Count("OnSwitchMove()"), 0);
    battle.Frame(0.01f);
    EXPECT_EQ(battle.Count("OnSwitchMove()"), 1);
    // Input stays closed through the whole computer's turn, even though a person plays the other
    // side.
    EXPECT_EQ(battle.Count("OnBlockInput(0)"), 0);
    EXPECT_EQ(battle.model->queue.GetBeingFromQueue()->runtimeId, 7);
}

TEST(FrameDriverTest, TwoComputersPlayTheBattleToItsEndWithoutInput) {
    haTurnTestBattle battle;
    battle.Build({100, 101}, {128, 129}, Mode::KillAll, Player::Easy, Player::Easy);
    battle.Begin();
    int switches = 0;
    bool ended = false;
    // The limit makes a battle that does not end fail the check below instead of hanging the run;
    // 40000 frames of 0.1 are 4000 seconds of play.
    for (int frame = 0; frame < 40000 && !ended; ++frame) {
        battle.Frame(0.1f);
        // Effects not done means that a turn was just played. There is no board to finish them, so
        // the test does it at once; without this the controller would wait for ever.
        if (!battle.Controller().IsEffectsDone()) {
            ++switches;
            battle.Controller().SetEffectsDone();
        }
        // Take() empties the list, so each event is looked at once. Neither computer may open
        // input, and once the end was heard a later event does not clear the flag.
        for (const std::string& event : battle.Take()) {
            ASSERT_NE(event, "OnBlockInput(0)");
            ended = ended || event == "OnGameEnd()";
        }
    }
    EXPECT_TRUE(ended) << "after " << switches << " turns";
    EXPECT_TRUE(battle.model->humans.IsDead() || battle.model->afoul.IsDead());
}

// Two devices of one battle are given one seed: whatever each drew before, they play it alike.
TEST(FrameDriverTest, TwoBattlesBegunWithOneSeedArePlayedAlike) {
    // One fingerprint of the model for each turn, joined in order, so that two battles which part
    // midway are told apart even if they end alike.
    std::string played[2];
    for (int device = 0; device < 2; ++device) {
        haTurnTestBattle battle;
        // Not the fixture's scripted rolls: the battle's own draws are under test.
        haRandom::Reset();
        // Device 0 draws nothing beforehand and device 1 draws five numbers, so their generators
        // stand at different places until Begin() is given the common seed.
        for (int i = 0; i < device * 5; ++i) GetRandom();
        battle.Build({100, 101}, {128, 129}, Mode::KillAll, Player::Easy, Player::Easy);
        battle.Begin(0xC0FFEE);
        bool ended = false;
        for (int frame = 0; frame < 40000 && !ended; ++frame) {
            battle.Frame(0.1f);
            if (!battle.Controller().IsEffectsDone()) {
                // Taken after the turn was played and before the effects are released.
                // SetEffectsDone() then makes the condition false until the next turn, so each
                // turn is written once.
                played[device] += std::to_string(haBattleSave::Fingerprint(*battle.model)) + " ";
                battle.Controller().SetEffectsDone();
            }
            // The events are not taken in this loop, so they pile up and the count stays above
            // zero once the end has been announced.
            ended = battle.Count("OnGameEnd()") > 0;
        }
        EXPECT_TRUE(ended);
    }
    EXPECT_EQ(played[1], played[0]);
}

TEST(FrameDriverTest, AfterTheLastBlowWritesTheWinnerAndAnnouncesTheEndFromThreeSeconds) {
    haTurnTestBattle battle;
    battle.Build({104}, {130});
    battle.Begin();
    // A value that belongs to neither side shows whether, and in which frame, the controller
    // writes the winner.
    haSettingsManager::Instance()->winner = kNoWinner;
    battle.BeginNextTurn();
    battle.Controller().AbilityTouch(1);  // a deadly spell
    battle.Controller().PositionTouchBegin(0, 8);
    battle.Controller().PositionTouchEnd(0, 8);
    ASSERT_EQ(battle.Being(7).health, 0.0f);
    battle.Controller().SetEffectsDone();
    // Drops the events of the spell, so that the checks below see just those of the ending.
    battle.Take();

    battle.Frame(0.5f);
    EXPECT_EQ(haSettingsManager::Instance()->winner, kNoWinner);
    battle.Frame(0.01f);
    EXPECT_EQ(haSettingsManager::Instance()->winner, Side::Humans);
    // This makes 2.99 seconds since the effects were done: still silent, although the winner has
    // been known since 0.51.
    battle.Frames(2.48f);
    EXPECT_EQ(battle.Take(), Events{});
    battle.Frame(0.02f);
    battle.Frame(0.02f);
    // At 3.01 and 3.03 seconds the end is announced in both frames, so a listener has to bear
    // repeated calls.
    EXPECT_EQ(battle.Take(), (Events{"OnGameEnd()", "OnGameEnd()"}));
    EXPECT_EQ(battle.Controller().GetSelectedBeing(), nullptr);
    EXPECT_TRUE(battle.Controller().IsInputBlocked());
}

// The layout's lists are, in order, the humans, the afoul, placements as runtime id, x and y,
// effects as runtime id and effect number, and the runtime ids of the dead. Kings are given as
// being ids such as 100 and not as runtime ids, with -1 for none.
struct VictoryCase {
    const char* name;
    Mode mode;
    haTurnTestLayout layout;
    int humansKing;
    int afoulKing;
    int flagHolder;  // runtime id put on the flag (3, 4), -1 for none
    int captureCounter;
    Side winner;
};

class VictoryTest : public ::testing::TestWithParam<VictoryCase> {};

TEST_P(VictoryTest, DecidesByTheGameMode) {
    const VictoryCase& victory = GetParam();
    haTurnTestBattle battle;
    // The parameter is const and the flag holder is one more placement, so the layout is copied
    // before it is added.
    haTurnTestLayout layout = victory.layout;
    if (victory.flagHolder >= 0) layout.placements.push_back({victory.flagHolder, 3, 4});
    // The flag modes need a map of their own: 509 is among those drawn for CaptureFlag, 500 among
    // those for the other modes.
    const int map = victory.mode == Mode::CaptureFlag ? 509 : 500;
    haGameModel& model = battle.Lay(layout, victory.mode, map, victory.humansKing, victory.afoulKing);
    // Set after Lay(), which returns the model it prepared. A count of 14 lets the battle go on
    // and 15 decides it for the holder's side, unless that side is wiped out.
    model.map.captureCounter = victory.captureCounter;
    haSettingsManager::Instance()->winner = kNoWinner;
    // Long enough to pass the half-second wait after which the winner is decided, and well short
    // of the three seconds at which the end is announced.
    battle.Frames(0.6f);
    EXPECT_EQ(haSettingsManager::Instance()->winner, victory.winner);
    // Once decided, nobody is selected any more and input stays closed.
    if (victory.winner != kNoWinner) {
        EXPECT_EQ(battle.Controller().GetSelectedBeing(), nullptr);
        EXPECT_TRUE(battle.Controller().IsInputBlocked());
    }
}

// Humans 100, 101 are ids 0, 1; afoul 128, 129 are ids 7, 8. 213 turns a being to the other side.
INSTANTIATE_TEST_SUITE_P(
    Modes, VictoryTest,
    ::testing::Values(
        VictoryCase{"KillAllPlaysOn", Mode::KillAll, {{100, 101}, {128, 129}}, -1, -1, -1, 0, kNoWinner},
        VictoryCase{"KillAllAfoulWipedOut", Mode::KillAll, {{100, 101}, {128, 129}, {}, {}, {7, 8}}, -1, -1, -1, 0,
                    Side::Humans},
        // The humans' check comes first.
        VictoryCase{"KillAllBothWipedOut", Mode::KillAll, {{100, 101}, {128, 129}, {}, {}, {0, 1, 7, 8}}, -1, -1, -1,
                    0, Side::Afoul},
        VictoryCase{"KillKingHumansKingDead", Mode::KillKing, {{100, 101}, {128, 129}, {}, {}, {0}}, 100, 128, -1, 0,
                    Side::Afoul},
        VictoryCase{"KillKingAfoulKingDead", Mode::KillKing, {{100, 101}, {128, 129}, {}, {}, {7}}, 100, 128, -1, 0,
                    Side::Humans},
        VictoryCase{"KillKingWithoutAHumansKing", Mode::KillKing, {{100, 101}, {128, 129}, {}, {}, {0, 1}}, -1, 128,
                    -1, 0, kNoWinner},
        VictoryCase{"CaptureAt14PlaysOn", Mode::CaptureFlag, {{100, 101}, {128, 129}}, -1, -1, 0, 14, kNoWinner},
        VictoryCase{"CaptureAt15", Mode::CaptureFlag, {{100, 101}, {128, 129}}, -1, -1, 0, 15, Side::Humans},
        VictoryCase{"CaptureAt15ByTheAfoul", Mode::CaptureFlag, {{100, 101}, {128, 129}}, -1, -1, 7, 15, Side::Afoul},
        VictoryCase{"CaptureHumansWipedOutNobodyOnTheFlag", Mode::CaptureFlag,
                    {{100, 101}, {128, 129}, {}, {}, {0, 1}}, -1, -1, -1, 0, Side::Afoul},
        VictoryCase{"CaptureHumansWipedOutAfoulHolder", Mode::CaptureFlag, {{100, 101}, {128, 129}, {}, {}, {0, 1}},
                    -1, -1, 7, 3, Side::Afoul},
        // A wiped-out army never wins, not even through a turned being on the flag.
        VictoryCase{"CaptureAfoulWipedOutTurnedHolder", Mode::CaptureFlag,
                    {{100, 101}, {128, 129}, {}, {{0, 213}}, {7, 8}}, -1, -1, 0, 15, Side::Humans}),
    [](const auto& info) { return std::string(info.param.name); });

// Humans 100 (id 0) on (0, 0) with a near blow (200) and a ranged shot (201); afoul 128 (id 7)
// on (1, 1), next to it. Both sides are persons; the humans act first.
class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The foe stands next to the humans' being, which puts it within the near blow's reach and
        // leaves the ranged shot without a target.
        battle.Lay({{100}, {128}, {{7, 1, 1}}});
        battle.BeginNextTurn();
        // The events of the selection itself are dropped, so each test starts with id 0 selected
        // and an empty list.
        battle.Take();
    }

    // What the selection and the turn switch show; the effects of resolution are left out.
    Events Shown() {
        // Keeps the named events in the order they came. A new kind of selection event has to be
        // added here, or the comparisons will not notice it.
        return battle.Take({"OnSelected", "OnAbilitySelected", "OnShadow", "OnTarget", "OnMove", "OnMoveable",
                            "OnSwitchMove", "OnBlockInput", "OnAttackSideMode", "OnHealthChanged"});
    }
    // Both halves of the touch are needed: the begin may open a side attack, and the end carries
    // out the move or the blow.
    void Tap(int x, int y) {
        battle.Controller().PositionTouchBegin(x, y);
        battle.Controller().PositionTouchEnd(x, y);
    }

    haTurnTestBattle battle;
};

// The mover's cell and the target's health belong to each case, so a touch that should change just
// the selection also has to show that it moved and hurt nobody.
struct TransitionCase {
    const char* name;
    int armedSlot;  // -1: only the being is selected
    std::function<void(haGameController&)> touch;
    State after;
    Events shown;
    int moverX;
    int moverY;
    float targetHealth;
};

// SelectionTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class TransitionTest : public SelectionTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(TransitionTest, ChangesTheStateAndShowsIt) {
    const TransitionCase& transition = GetParam();
    // Arming the ability is preparation: its events are taken away before the touch under test.
    if (transition.armedSlot >= 0) battle.Controller().AbilityTouch(transition.armedSlot);
    battle.Take();
    transition.touch(battle.Controller());
    EXPECT_EQ(battle.Controller().GetState(), transition.after);
    EXPECT_EQ(Shown(), transition.shown);
    // A being's position is a pointer to its cell on the map, so addresses are compared and not
    // coordinates.
    EXPECT_EQ(battle.Being(0).position, &battle.At(transition.moverX, transition.moverY));
    EXPECT_EQ(battle.Being(7).health, transition.targetHealth);
}

// The slot is captured by value, because the returned function is stored in a case and called long
// after this one has returned.
auto AbilityButton(int slot) {
    return [slot](haGameController& controller) { controller.AbilityTouch(slot); };
}
auto TapAt(int x, int y) {
    return [x, y](haGameController& controller) {
        controller.PositionTouchBegin(x, y);
        controller.PositionTouchEnd(x, y);
    };
}

// A move or a blow first takes the selection down, ending with the being itself, then shows its
// steps or the damage, and then passes the turn with OnSwitchMove and OnBlockInput(1). Moving to
// (0, 2) takes two steps, (0, 1) and (0, 2). The closing OnAttackSideMode(0) comes from the end of
// the touch, so taps send it even when they do nothing, while ability buttons do not. A health of
// 50 means untouched; 40 is what the blow's -10 leaves.
INSTANTIATE_TEST_SUITE_P(
    Transitions, TransitionTest,
    ::testing::Values(
        TransitionCase{"BeingToAbility", -1, AbilityButton(0), State::AbilitySelected,
                       {"OnAbilitySelected(200,1)", "OnShadow(0,0)", "OnShadow(7,0)", "OnTarget(1,1,7,1,-10,-10,200)"},
                       0, 0, 50.0f},
        TransitionCase{"AbilityToBeing", 0, AbilityButton(0), State::BeingSelected,
                       {"OnTarget(1,1,7,0,-10,-10,200)", "OnShadow(7,0)", "OnShadow(0,0)", "OnShadow(7,1)",
                        "OnAbilitySelected(200,0)"},
                       0, 0, 50.0f},
        // The ranged shot has no target with an enemy adjacent, so the enemy is dimmed.
        TransitionCase{"AbilityToAbility", 0, AbilityButton(1), State::AbilitySelected,
                       {"OnTarget(1,1,7,0,-10,-10,200)", "OnShadow(7,0)", "OnAbilitySelected(200,0)",
                        "OnAbilitySelected(201,1)", "OnShadow(7,1)"},
                       0, 0, 50.0f},
        TransitionCase{"OwnCellDoesNothing", -1, TapAt(0, 0), State::BeingSelected, {"OnAttackSideMode(0)"}, 0, 0,
                       50.0f},
        TransitionCase{"LivingNonTargetDoesNothing", 1, TapAt(1, 1), State::AbilitySelected,
                       {"OnAttackSideMode(0)"}, 0, 0, 50.0f},
        TransitionCase{"BeingToMove", -1, TapAt(0, 2), State::NoSelection,
                       {"OnShadow(0,0)", "OnShadow(7,0)", "OnSelected(0,0,0)", "OnMove(0,1,0,0.1)", "OnMove(0,2,0,0.1)",
                        "OnMoveable(0)", "OnSwitchMove()", "OnBlockInput(1)", "OnAttackSideMode(0)"},
                       0, 2, 50.0f},
        TransitionCase{"AbilityToMove", 0, TapAt(0, 2), State::NoSelection,
                       {"OnTarget(1,1,7,0,-10,-10,200)", "OnShadow(7,0)", "OnShadow(0,0)", "OnShadow(7,0)",
                        "OnAbilitySelected(200,0)", "OnSelected(0,0,0)", "OnMove(0,1,0,0.1)", "OnMove(0,2,0,0.1)",
                        "OnMoveable(0)", "OnSwitchMove()", "OnBlockInput(1)", "OnAttackSideMode(0)"},
                       0, 2, 50.0f},
        // A touch on a near target always opens the side attack; released in place it is a plain blow.
        TransitionCase{"AbilityToAction", 0, TapAt(1, 1), State::NoSelection,
                       {"OnAttackSideMode(1)", "OnShadow(0,0)", "OnShadow(7,0)", "OnTarget(1,1,7,0,-10,-10,200)", "OnShadow(7,0)",
                        "OnAbilitySelected(200,0)", "OnSelected(0,0,0)", "OnHealthChanged(7,-10,0,200)",
                        "OnMoveable(0)", "OnSwitchMove()", "OnBlockInput(1)", "OnAttackSideMode(0)"},
                       0, 0, 40.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The health is that of the being on the tapped cell, whether foe or ally, once both taps are
// over.
struct FoeTapCase {
    const char* name;
    haTurnTestLayout layout;
    int tappedX;
    int tappedY;
    int armedSlot;  // -1: nothing is armed and a second tap does nothing either
    float healthAfterSecondTap;
};

// Humans 100 (id 0) on (0, 0) with a near blow (200, -10) and a ranged shot (201, -5), no
// ability armed; afoul 128 (id 7) and 129 (id 8) on their home row, (0, 8) and (1, 8), unless placed.
class FoeTapTest : public ::testing::TestWithParam<FoeTapCase> {};

TEST_P(FoeTapTest, TheFirstAbilityThatReachesTheFoeIsArmedAndASecondTapStrikes) {
    const FoeTapCase& tap = GetParam();
    haTurnTestBattle battle;
    battle.Lay(tap.layout);
    battle.BeginNextTurn();
    haGameController& controller = battle.Controller();
    ASSERT_EQ(controller.GetSelectedBeing(), &battle.Being(0));
    for (int touch = 0; touch < 2; ++touch) {
        controller.PositionTouchBegin(tap.tappedX, tap.tappedY);
        controller.PositionTouchEnd(tap.tappedX, tap.tappedY);
        // A second tap that strikes also ends the turn, so the selection is not looked at again;
        // the health below tells what happened.
        if (touch == 1) break;
        if (tap.armedSlot < 0) {
            EXPECT_EQ(controller.GetState(), State::BeingSelected);
            EXPECT_EQ(controller.GetSelectedAbility(), nullptr);
        } else {
            EXPECT_EQ(controller.GetState(), State::AbilitySelected);
            ASSERT_EQ(controller.GetSelectedAbility(), &battle.Being(0).abilities[tap.armedSlot]);
            EXPECT_TRUE(battle.At(tap.tappedX, tap.tappedY).target) << "its targets are shown";
            EXPECT_EQ(battle.At(tap.tappedX, tap.tappedY).GetBeing()->health, 50.0f) << "arming strikes nothing";
        }
    }
    const haBeing* tapped = battle.At(tap.tappedX, tap.tappedY).GetBeing();
    ASSERT_NE(tapped, nullptr);
    EXPECT_EQ(tapped->health, tap.healthAfterSecondTap);
    // Each tap ended on the cell it began on, so even the near blow is struck from where the being
    // stood.
    EXPECT_EQ(battle.Being(0).position, &battle.At(0, 0));
}

// The slots are tried in order and the first that has the foe among its targets is armed. Beside
// the foe that is the blow: 50 - 10 = 40. From (0, 0) to (0, 8) the blow does not reach, so the
// shot is armed, and 5 and half again is 7.5, leaving 42.5. In the last two cases both taps leave
// the health at 50.
INSTANTIATE_TEST_SUITE_P(
    Taps, FoeTapTest,
    ::testing::Values(
        // Beside it both would do in principle, but the ranged shot has no target next to a foe.
        FoeTapCase{"AdjacentFoeArmsTheBlow", {{100}, {128}, {{7, 1, 1}}}, 1, 1, 0, 40.0f},
        // The shot, strong against a fighter of blows: -5 and half again.
        FoeTapCase{"DistantFoeArmsTheShot", {{100}, {128}}, 0, 8, 1, 42.5f},
        // The second foe is beyond the blow's reach, and the one beside stops the shot.
        FoeTapCase{"FoeNothingReachesArmsNothing", {{100}, {128, 129}, {{7, 1, 1}}}, 1, 8, -1, 50.0f},
        FoeTapCase{"AnAllyArmsNothing", {{100, 101}, {128}, {{7, 1, 1}}}, 1, 0, -1, 50.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectionTest, TouchesWhileInputIsBlockedAreIgnored) {
    battle.Controller().SwitchMove();
    battle.Take();
    Tap(1, 2);
    battle.Controller().AbilityTouch(0);
    // Blocked input sends nothing at all, not even the OnAttackSideMode(0) with which a tap
    // otherwise ends.
    EXPECT_EQ(battle.Take(), Events{});
    EXPECT_EQ(battle.Controller().GetState(), State::NoSelection);
}

TEST_F(SelectionTest, TheNextButtonDropsTheSelectionBeforeTheQueueAdvances) {
    battle.Controller().AbilityTouch(0);
    battle.Take();
    battle.Controller().SwitchMove();
    // The target mark goes first, then the shadows, the ability and the being, and after them
    // comes OnSwitchMove, so the marks of the old turn are gone when the switch is announced.
    EXPECT_EQ(Shown(), (Events{"OnTarget(1,1,7,0,-10,-10,200)", "OnShadow(7,0)", "OnShadow(0,0)", "OnShadow(7,0)",
                               "OnAbilitySelected(200,0)", "OnSelected(0,0,0)", "OnMoveable(0)", "OnSwitchMove()",
                               "OnBlockInput(1)"}));
    // The cell's own flag has to be cleared along with the shown mark, or the next being's turn
    // would begin with a stale target.
    EXPECT_FALSE(battle.At(1, 1).target);
    EXPECT_EQ(battle.Controller().GetSelectedAbility(), nullptr);
    battle.BeginNextTurn();
    EXPECT_EQ(battle.Controller().GetSelectedBeing(), &battle.Being(7));
}

// The end cell is where the drag is released. The mover is expected to stand there afterwards in
// both cases, and the health tells whether it also struck.
struct SideAttackCase {
    const char* name;
    int endX;
    int endY;
    int moverX;
    int moverY;
    float targetHealth;
};

class SideAttackTest : public ::testing::TestWithParam<SideAttackCase> {};

// The humans' being on (2, 2) with its near blow armed; the target on (3, 3).
TEST_P(SideAttackTest, StrikesFromTheCellTheDragEndsOnUnlessItWentTooFar) {
    const SideAttackCase& drag = GetParam();
    haTurnTestBattle battle;
    battle.Lay({{100}, {128}, {{0, 2, 2}, {7, 3, 3}}});
    battle.BeginNextTurn();
    battle.Controller().AbilityTouch(0);
    battle.Take();
    // Touching a near target just opens the mode; nothing moves or strikes until the end of the
    // touch says from which cell.
    battle.Controller().PositionTouchBegin(3, 3);
    EXPECT_TRUE(battle.Controller().IsSideAttack());
    EXPECT_EQ(battle.Take(), Events{"OnAttackSideMode(1)"});
    battle.Controller().PositionTouchEnd(drag.endX, drag.endY);
    EXPECT_FALSE(battle.Controller().IsSideAttack());
    EXPECT_EQ(battle.Being(0).position, &battle.At(drag.moverX, drag.moverY));
    EXPECT_EQ(battle.Being(7).health, drag.targetHealth);
    // Either way the turn is spent and the foe heads the queue, whether or not a blow was struck.
    EXPECT_EQ(battle.model->queue.GetBeingFromQueue(), &battle.Being(7));
}

// The being starts on (2, 2) and the target is on (3, 3). Released on (2, 3), one column away, it
// steps there and its blow of 10 leaves 40. Released on (1, 3), it still goes there but the target
// keeps its 50.
INSTANTIATE_TEST_SUITE_P(Drags, SideAttackTest,
                         ::testing::Values(SideAttackCase{"NextToTheTarget", 2, 3, 2, 3, 40.0f},
                                           // Two columns away the drag is a plain move.
                                           SideAttackCase{"TwoCellsAway", 1, 3, 1, 3, 50.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectionTest, ALongPressLeavesNoSideAttackForTheNextTouch) {
    battle.Controller().AbilityTouch(0);
    battle.Controller().PositionTouchBegin(1, 1);  // the board keeps a long press to itself
    ASSERT_TRUE(battle.Controller().IsSideAttack());
    battle.Take();
    // The first touch got no end, so the mode is still on here and this begin, on a cell without a
    // target, has to clear it. Otherwise the release on (0, 1), which is next to the foe on (1,
    // 1), could be taken for a side attack instead of a plain move.
    battle.Controller().PositionTouchBegin(0, 1);
    EXPECT_FALSE(battle.Controller().IsSideAttack());
    EXPECT_EQ(battle.Take(), Events{"OnAttackSideMode(0)"});
    battle.Controller().PositionTouchEnd(0, 1);
    EXPECT_EQ(battle.Being(0).position, &battle.At(0, 1));
}

}  // namespace
