/*
 * Plays whole battles through haLockstep without a network and checks that two runs of the same
 * setup stay in step. PlayHere records the actions one run sends, Lines turns them into text, and
 * Replay feeds that text to a second run, so a test can repeat, reorder or alter actions in
 * between. Both runs need the same mode, mission and seed, or comparing their final fingerprints
 * means nothing. The last test leaves the runner aside and drives the turn clock by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BattleRunner.h"
#include "haGameController.h"
#include "haGameModel.h"
#include "haLockstep.h"
#include "core/Assets.h"
#include "haBattleSave.h"
#include "haTestContent.h"
#include "haTurnTestBattle.h"

namespace {

using Player = haSettingsManager::Player;
using Mode = haSettingsManager::Mode;

// One side of a battle that two devices play: the other device's lines are fed in as they
// would come from the room, the first device's lines are what it sent.
struct Played {
    BattleOutcome outcome;
    std::vector<haOnlineAction> sent;
    // PlayHere leaves this and `problem` at their defaults; only Replay copies them from its
    // lockstep.
    haLockstep::Status status = haLockstep::Status::Playing;
    std::string problem;
};

// Holds everything the two runs of a comparison must share. PlayHere and Replay take the result by
// value and add only their own callbacks, so neither changes the other's setup.
BattleSetup OnlineBattle(Mode mode, int mission, uint64_t seed) {
    BattleSetup setup;
    setup.mode = mode;
    setup.mission = mission;
    setup.seed = seed;
    setup.maxTurns = 400;
    setup.overrideHumans = setup.overrideAfoul = true;
    setup.humans = setup.afoul = Player::Person;
    setup.takeBacks = false;
    return setup;
}

// Both sides played by simulated persons on this device, every action sent.
Played PlayHere(BattleSetup setup) {
    Played played;
    // The callbacks capture `played` and `lockstep` by reference, so both must live until Run
    // returns. The side given is -1, which matches neither side 0 nor side 1.
    haLockstep lockstep(-1, [&](const haOnlineAction& a) { played.sent.push_back(a); });
    // Both sides are this device's: neither is remote.
    setup.onBattleBegun = [&](haGameController& controller) {
        lockstep.Attach(controller);
        // Made after Attach, so that these values stand whatever Attach has set for the two sides.
        controller.SetRemote(0, false);
        controller.SetRemote(1, false);
    };
    played.outcome = BattleRunner().Run(setup);
    return played;
}

// The same battle on a device where both sides come from afar, fed `lines`.
Played Replay(BattleSetup setup, const std::vector<std::string>& lines) {
    Played played;
    haLockstep lockstep(-1, [&](const haOnlineAction& a) { played.sent.push_back(a); });
    setup.onBattleBegun = [&](haGameController& controller) {
        lockstep.Attach(controller);
        // The whole record is handed over before the first frame, so the lockstep has to hold each
        // line back until its turn in the battle comes.
        for (const std::string& line : lines) lockstep.Receive(line);
    };
    // Update is called once a frame with the runner's own frame length, so the lockstep's time
    // follows the simulated battle and not the wall clock. The controller and model are looked up
    // anew on each call.
    setup.onFrame = [&] { lockstep.Update(*haGameController::Instance(), *haGameModel::Instance(), BattleRunner::kFrame); };
    played.outcome = BattleRunner().Run(setup);
    played.status = lockstep.GetStatus();
    played.problem = lockstep.Problem();
    return played;
}

// Going through Encode makes the replay cover the text form as well: a field lost in encoding
// would show up as a battle out of step.
std::vector<std::string> Lines(const std::vector<haOnlineAction>& actions) {
    std::vector<std::string> lines;
    for (const haOnlineAction& a : actions) lines.push_back(a.Encode());
    return lines;
}

class LockstepTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The game's own content, read afresh.
        haTest::UseContent("");
        eng::Assets::setRoot(HA_GAME_ASSETS);
    }
};

TEST_F(LockstepTest, AnotherDeviceFedTheLinesPlaysTheSameBattle) {
    const struct {
        Mode mode;
        int mission;
        uint64_t seed;
    } battles[] = {
        {Mode::KillAll, -1, 71}, {Mode::KillKing, -1, 72}, {Mode::CaptureFlag, -1, 73}, {Mode::KillAll, 5, 74},
    };
    for (const auto& b : battles) {
        SCOPED_TRACE("mode " + std::to_string(static_cast<int>(b.mode)) + " mission " + std::to_string(b.mission));
        const Played here = PlayHere(OnlineBattle(b.mode, b.mission, b.seed));
        // These two checks keep the comparison from passing on a battle that broke off or hardly
        // sent anything.
        ASSERT_EQ(here.outcome.end, BattleOutcome::End::Won);
        ASSERT_GT(here.sent.size(), 10u);
        // Indexed by the numeric value of the action's kind, so those values must stay below 4.
        // Only entries 0 and 1 are required below; the other kinds may be absent from a battle.
        bool everyKind[4] = {};
        for (const haOnlineAction& a : here.sent) everyKind[static_cast<int>(a.kind)] = true;
        EXPECT_TRUE(everyKind[0] && everyKind[1]) << "walks and abilities both travelled";

        const Played there = Replay(OnlineBattle(b.mode, b.mission, b.seed), Lines(here.sent));
        EXPECT_EQ(there.status, haLockstep::Status::Playing) << there.problem;
        EXPECT_EQ(there.outcome.end, BattleOutcome::End::Won);
        EXPECT_EQ(there.outcome.winner, here.outcome.winner);
        EXPECT_EQ(there.outcome.turns, here.outcome.turns);
        // The strictest of the comparisons: the same winner after the same number of turns could
        // still hide a different final state.
        EXPECT_EQ(there.outcome.fingerprint, here.outcome.fingerprint);
        EXPECT_TRUE(there.sent.empty()) << "a device sends none of the other device's actions";
    }
}

TEST_F(LockstepTest, LinesThatComeTwiceOrOutOfOrderArePlayedOnceInOrder) {
    const Played here = PlayHere(OnlineBattle(Mode::KillAll, -1, 75));
    std::vector<std::string> lines = Lines(here.sent);
    ASSERT_GT(lines.size(), 8u);
    // A reconnect delivers some again; each side's lines may arrive out of turn order.
    std::vector<std::string> scrambled;
    // Swaps each pair and repeats its earlier line: A B C D E becomes B A A D C C, and the odd E
    // is appended afterwards. Testing `i + 1 < size` keeps the pair's second index in range.
    for (size_t i = 0; i + 1 < lines.size(); i += 2) scrambled.insert(scrambled.end(), {lines[i + 1], lines[i], lines[i]});
    if (lines.size() % 2) scrambled.push_back(lines.back());
    const Played there = Replay(OnlineBattle(Mode::KillAll, -1, 75), scrambled);
    EXPECT_EQ(there.status, haLockstep::Status::Playing) << there.problem;
    EXPECT_EQ(there.outcome.fingerprint, here.outcome.fingerprint);
}

TEST_F(LockstepTest, AForgedOrDivergedActionStopsTheBattleWithItsReason) {
    const Played here = PlayHere(OnlineBattle(Mode::KillAll, -1, 76));
    ASSERT_GT(here.sent.size(), 6u);
    size_t walk = 0;
    while (walk < here.sent.size() && here.sent[walk].kind != haOnlineAction::Kind::Walk) ++walk;
    // Every case below indexes the record with `walk`, so a battle without a walk has to stop
    // here.
    ASSERT_LT(walk, here.sent.size());

    // Each case alters one field or target of the first walk and names the status and words
    // expected. The loop in the first case has no break, so the last ability of the other side
    // supplies the cell. Flipping the lowest bit with `^= 1` guarantees a different fingerprint.
    const struct {
        const char* what;
        std::function<void(haOnlineAction&)> change;
        haLockstep::Status status;
        const char* reason;
    } cases[] = {
        // Onto a cell that holds a living being: no walk of the rules ends there.
        {"walk onto a being", [&](haOnlineAction& a) {
             for (const haOnlineAction& other : here.sent)
                 if (other.kind == haOnlineAction::Kind::Ability && other.side != a.side) a.ax = other.ax, a.ay = other.ay;
         }, haLockstep::Status::Refused, "is not one the rules allow"},
        {"another outcome", [](haOnlineAction& a) { a.fingerprintAfter ^= 1; }, haLockstep::Status::OutOfStep,
         "the battles differ after it"},
        {"another start", [](haOnlineAction& a) { a.fingerprintBefore ^= 1; }, haLockstep::Status::OutOfStep,
         "the battles differed before it"},
        {"another turn", [](haOnlineAction& a) { a.turn += 1; }, haLockstep::Status::OutOfStep, "arrived at turn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that one alteration does not carry over into the next.
        std::vector<haOnlineAction> sent = here.sent;
        c.change(sent[walk]);
        const Played there = Replay(OnlineBattle(Mode::KillAll, -1, 76), Lines(sent));
        EXPECT_EQ(there.status, c.status);
        EXPECT_NE(there.problem.find(c.reason), std::string::npos) << there.problem;
        // The sequence number ties the stop to the altered action itself; stopping at a later one
        // would fail here.
        EXPECT_NE(there.problem.find("action " + std::to_string(sent[walk].sequence)), std::string::npos) << there.problem;
        EXPECT_NE(there.outcome.end, BattleOutcome::End::Won) << "the battle stopped there";
    }
}

}  // namespace

namespace {

// A person here who does nothing: the turn's last seconds are told, then it passes by itself.
TEST(LockstepClock, AnIdlePersonsTurnPassesWhenItsTimeIsOut) {
    haTurnTestBattle battle;
    battle.Build({100}, {128});
    std::vector<haOnlineAction> sent;
    haLockstep lockstep(0, [&](const haOnlineAction& a) { sent.push_back(a); });
    battle.Begin();
    // Attached before BeginNextTurn, so the lockstep is already in place when that turn starts.
    lockstep.Attach(battle.Controller());
    battle.BeginNextTurn();
    // Whoever came first, the humans' turn is found within a few turns of the other side passing.
    for (int turn = 0; turn < 4 && battle.Controller().GetSide() != 0; ++turn) {
        haOnlineAction pass;
        pass.side = 1;
        pass.sequence = static_cast<uint32_t>(turn + 1);
        pass.turn = static_cast<uint32_t>(battle.model->turn);
        // Taken from the model just before the action is played, because each pass changes the
        // state the next one starts from.
        pass.fingerprintBefore = haBattleSave::Fingerprint(*battle.model);
        ASSERT_TRUE(battle.Controller().PlayAction(pass));
        battle.BeginNextTurn();
    }
    ASSERT_EQ(battle.Controller().GetSide(), 0);
    const int turn = battle.model->turn;
    float seconds = 0.0f;
    bool warned = false;
    // Time here is simulated in steps of 0.1, so no real waiting happens. The bound of 120 ends
    // the loop if the turn never passes.
    while (sent.empty() && seconds < 120.0f) {
        lockstep.Update(battle.Controller(), *battle.model, 0.1f);
        seconds += 0.1f;
        if (lockstep.IsTimeRunningOut() && !warned) {
            warned = true;
            // Checked only on the first step that warns. The tolerance of 0.15 covers one step of
            // 0.1 plus the rounding that builds up in the float sum.
            EXPECT_NEAR(seconds, haLockstep::kTurnSeconds - haLockstep::kWarningSeconds, 0.15f);
        }
    }
    EXPECT_TRUE(warned);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NEAR(seconds, haLockstep::kTurnSeconds, 0.15f);
    EXPECT_EQ(sent[0].kind, haOnlineAction::Kind::Pass);
    EXPECT_EQ(static_cast<int>(sent[0].turn), turn);
    EXPECT_EQ(battle.model->turn, turn + 1) << "the turn passed";
    // A negative value means that no clock is running for this device's side.
    EXPECT_LT(lockstep.SecondsLeft(), 0.0f) << "the other side's turn now";
}

}  // namespace
