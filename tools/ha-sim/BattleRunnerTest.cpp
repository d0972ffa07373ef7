// The simulator's runner: its invariant check must notice a broken model, and a battle it
// plays must end (or reach its cap) the same way for the same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "BattleRunner.h"
#include "haAbilityTestBoard.h"
#include "haLogCapture.h"
#include "core/Assets.h"
#include "haResourceManager.h"
#include "haTestContent.h"

namespace {

// One way to break a battle. The name becomes the test's suffix, so it may hold only letters and
// digits; apply damages a model that was sound until then; message is text the first reported
// violation must contain.
struct Corruption {
    const char* name;
    std::function<void(haGameModel&)> apply;
    const char* message;
};

// Serves both the plain TEST_F and the parameterised TEST_P. GetParam belongs to the TEST_P cases
// only, so shared set-up code must not call it.
class InvariantTest : public ::testing::TestWithParam<Corruption> {
protected:
    void SetUp() override {
        haTest::UseContent("opponent");
        // One battle is built per test, so a corruption cannot leak into the next case.
        model = haTest::StartBattle(500, {{100, 103}}, {{128, 130}});
        // The queue has to be filled before a test looks at it: the TwiceInTheQueue case adds
        // being 1 once and counts on its first entry being there already.
        model->queue.InitQueue();
    }
    // Set anew by SetUp. The fixture holds a plain pointer and does not delete it.
    haGameModel* model = nullptr;
};

TEST_F(InvariantTest, AFreshBattleKeepsThemAll) {
    std::vector<std::string> messages;
    // The counterpart of the broken cases: without it, a check that reported every battle as
    // broken would still pass all of them.
    EXPECT_EQ(BattleRunner::CheckInvariants(*model, &messages), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_P(InvariantTest, NoticesABrokenModel) {
    GetParam().apply(*model);
    std::vector<std::string> messages;
    // At least one rather than exactly one, because a single corruption may break several rules at
    // once.
    EXPECT_GE(BattleRunner::CheckInvariants(*model, &messages), 1);
    // This must stop the test, since front() on an empty vector is undefined.
    ASSERT_FALSE(messages.empty());
    // Only the first message is compared, so the order in which the checks report matters where
    // one corruption trips more than one of them.
    EXPECT_NE(messages.front().find(GetParam().message), std::string::npos) << messages.front();
}

// Each case damages one thing and leaves the rest alone. Being 0 is pushed onto a second stack
// while still standing on its first, hence "2 stacks"; being 7 is only marked invalid, so its one
// stack still holds it; the cell (2, 4) gets a count of 3 without any being moving, and its number
// 22 fits 2 * 9 + 4. The messages are matched literally, so rewording one in the runner means
// changing it here.
INSTANTIATE_TEST_SUITE_P(
    Corruptions, InvariantTest,
    ::testing::Values(Corruption{"OnTwoStacks",
                                 [](haGameModel& m) { m.map.GetPosition(3, 3)->PushBeing(m.GetBeing(0)); },
                                 "present being 0 stands on 2 stacks"},
                      Corruption{"PointsElsewhere",
                                 [](haGameModel& m) { m.GetBeing(0)->position = m.map.GetPosition(5, 5); },
                                 "present being 0 does not point at its stack"},
                      Corruption{"RemovedButOnAStack", [](haGameModel& m) { m.GetBeing(7)->valid = false; },
                                 "removed being 7 is still on 1 stacks"},
                      Corruption{"OverfullStack", [](haGameModel& m) { m.map.GetPosition(2, 4)->beingCount = 3; },
                                 "position 22 holds 3 beings"},
                      Corruption{"TwiceInTheQueue", [](haGameModel& m) { m.queue.AddToQueue(m.GetBeing(1)); },
                                 "being 1 is twice in the queue"}),
    [](const ::testing::TestParamInfo<Corruption>& info) { return std::string(info.param.name); });

// Base of the tests that play whole battles, among them the parameterised ElsewhereTest below.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The game's own content, read afresh.
        haTest::UseContent("");
        eng::Assets::setRoot(HA_GAME_ASSETS);
    }
    // Leaves everything else in BattleSetup at its default: no fixed armies or map, no forced
    // beings and no statistics. Tests that need those change the returned copy.
    static BattleSetup Setup(haSettingsManager::Mode mode, haSettingsManager::Player humans,
                             haSettingsManager::Player afoul, uint64_t seed) {
        BattleSetup setup;
        setup.mode = mode;
        setup.humans = humans;
        setup.afoul = afoul;
        setup.seed = seed;
        // The cap bounds the test's running time, which is why the tests accept TurnCap as a
        // proper end. Several of them lower it further.
        setup.maxTurns = 200;
        return setup;
    }
};

TEST_F(RunnerTest, APersonAgainstTheComputerPlaysTheSameBattleForTheSameSeed) {
    const BattleSetup setup =
        Setup(haSettingsManager::Mode::KillAll, haSettingsManager::Player::Person, haSettingsManager::Player::Easy, 5);
    // The same runner plays both battles, so state left behind by the first one would show up as a
    // difference in the second.
    BattleRunner runner;
    const BattleOutcome first = runner.Run(setup);
    const BattleOutcome second = runner.Run(setup);

    EXPECT_TRUE(first.end == BattleOutcome::End::Won || first.end == BattleOutcome::End::TurnCap);
    EXPECT_EQ(first.invariantViolations, 0);
    EXPECT_GT(first.turns, 0);
    // Needed before the loop below, which would pass without checking anything on an empty list.
    ASSERT_FALSE(first.decisions.empty());
    // Level 1 is Easy. The person's side records no decisions, so no other level may turn up.
    for (const Decision& decision : first.decisions) EXPECT_EQ(decision.level, 1);
    EXPECT_EQ(second.end, first.end);
    EXPECT_EQ(second.winner, first.winner);
    EXPECT_EQ(second.turns, first.turns);
    // End, winner and turns could agree by chance between two different battles; the fingerprint
    // is the stricter comparison.
    EXPECT_EQ(second.fingerprint, first.fingerprint);
}

TEST_F(RunnerTest, TwoPersonsOnOneDevicePlayByTouch) {
    BattleRunner runner;
    const BattleOutcome outcome = runner.Run(Setup(haSettingsManager::Mode::KillKing, haSettingsManager::Player::Person,
                                                   haSettingsManager::Player::Person, 8));
    EXPECT_TRUE(outcome.end == BattleOutcome::End::Won || outcome.end == BattleOutcome::End::TurnCap);
    // Guards against a battle that meets the other expectations simply by ending at once.
    EXPECT_GT(outcome.turns, 10);
    EXPECT_EQ(outcome.invariantViolations, 0);
    // Decisions are recorded for the computer's searches, and here neither side is played by it.
    EXPECT_TRUE(outcome.decisions.empty());
}

TEST_F(RunnerTest, FixedArmiesAndMapReplaceTheDraw) {
    BattleSetup setup =
        Setup(haSettingsManager::Mode::KillAll, haSettingsManager::Player::Easy, haSettingsManager::Player::Easy, 3);
    // The arrays are filled in below; these flags mark them as given, as ParseOptions in main.cpp
    // does for the two army flags.
    setup.humansArmyGiven = setup.afoulArmyGiven = true;
    // Seven ids by slot, with -1 for an empty one. Slot 3, counted from 0, is the king's, so 105
    // and 131 are the kings expected below.
    setup.humansArmy = {-1, 100, 101, 105, 102, 103, -1};
    setup.afoulArmy = {140, -1, 129, 131, -1, -1, 155};
    setup.map = 503;
    setup.maxTurns = 20;
    // Needed for the last expectation: outcome.stats stays empty unless statistics are asked for.
    setup.stats = true;
    BattleRunner runner;
    const BattleOutcome outcome = runner.Run(setup);

    // The settings are a single shared object that still holds the last battle's choices, so they
    // can be read once Run has returned.
    const haSettingsManager& settings = *haSettingsManager::Instance();
    EXPECT_TRUE(std::equal(setup.humansArmy.begin(), setup.humansArmy.end(), settings.humansBeings));
    EXPECT_TRUE(std::equal(setup.afoulArmy.begin(), setup.afoulArmy.end(), settings.afoulBeings));
    EXPECT_EQ(settings.humansKing, 105);
    EXPECT_EQ(settings.afoulKing, 131);
    EXPECT_EQ(settings.map, 503);
    // Matches key order and spacing exactly, not just the values, so a change to the format of the
    // statistics line shows here.
    EXPECT_NE(outcome.stats.find("\"humans\": [-1, 100, 101, 105, 102, 103, -1], \"afoul\": [140, -1, 129, 131, -1, "
                                 "-1, 155], \"humans_king\": 105, \"afoul_king\": 131, \"map\": 503"),
              std::string::npos)
        << outcome.stats;
}

TEST_F(RunnerTest, AForcedBeingTakesOneSlotOfTheDrawnArmy) {
    // Several seeds are tried because the forced being may be drawn anyway with some of them and
    // has to replace another being with others.
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        BattleSetup setup = Setup(haSettingsManager::Mode::KillKing, haSettingsManager::Player::Easy,
                                  haSettingsManager::Player::Easy, seed);
        // Only the drawn armies matter here, so a single turn is enough.
        setup.maxTurns = 1;
        BattleRunner runner;
        runner.Run(setup);
        // The draw must be copied out: the second Run writes its armies into the same shared
        // settings, and comparing through the reference would compare the new army with itself.
        BattleSetup::Army drawnHumans, drawnAfoul;
        const haSettingsManager& drawn = *haSettingsManager::Instance();
        std::copy(drawn.humansBeings, drawn.humansBeings + haSettingsManager::kArmySlots, drawnHumans.begin());
        std::copy(drawn.afoulBeings, drawn.afoulBeings + haSettingsManager::kArmySlots, drawnAfoul.begin());

        // The seed stays the same, so both runs start from the same draw and a difference comes
        // from the forced beings alone.
        setup.forceHumans = 119;
        setup.forceAfoul = 150;
        runner.Run(setup);
        const haSettingsManager& forced = *haSettingsManager::Instance();
        // One pass for each side: the copied draw, the army now in the settings, the king now in
        // the settings and the id that was forced.
        for (const auto& [before, after, king, id] :
             {std::tuple{drawnHumans.data(), forced.humansBeings, forced.humansKing, 119},
              std::tuple{drawnAfoul.data(), forced.afoulBeings, forced.afoulKing, 150}}) {
            int changed = 0;
            // Counts the slots that differ: 0 when the draw already held the forced being, 1 when
            // it displaced another.
            for (int slot = 0; slot < haSettingsManager::kArmySlots; ++slot) changed += before[slot] != after[slot];
            // Exactly one, so a being that was drawn anyway must not be put in a second time.
            const bool present = std::count(after, after + haSettingsManager::kArmySlots, id) == 1;
            EXPECT_TRUE(present) << "seed " << seed << ", being " << id;
            EXPECT_LE(changed, 1) << "seed " << seed << ", being " << id;
            // If the forced being took the king's slot, the king's id has to follow it; otherwise
            // the settings would name a king who is not in the army.
            EXPECT_EQ(std::count(after, after + haSettingsManager::kArmySlots, king), 1)
                << "the king must stand in his army, seed " << seed;
        }
    }
}

TEST_F(RunnerTest, StatisticsNameEveryUseWithoutChangingTheBattle) {
    BattleSetup setup =
        Setup(haSettingsManager::Mode::KillAll, haSettingsManager::Player::Person, haSettingsManager::Player::Easy, 12);
    setup.maxTurns = 80;
    BattleRunner runner;
    // Played first with statistics off, as the reference the counted battle has to match.
    const BattleOutcome plain = runner.Run(setup);
    setup.stats = true;
    const BattleOutcome counted = runner.Run(setup);
    EXPECT_EQ(counted.fingerprint, plain.fingerprint);
    EXPECT_EQ(counted.turns, plain.turns);
    EXPECT_TRUE(plain.stats.empty());

    // The counted battle ran last, so the settings still hold the armies its statistics speak of.
    const haSettingsManager& settings = *haSettingsManager::Instance();
    const haResourceManager& content = *haResourceManager::Instance();
    // Picks out the use entries by their exact form; the three groups are the being's id, the
    // ability's id and the number of beings reached.
    const std::regex use(R"(\{"being": (\d+), "ability": (\d+), "targets": (\d+)\})");
    int uses = 0;
    bool humansUsed = false, afoulUsed = false;
    for (auto it = std::sregex_iterator(counted.stats.begin(), counted.stats.end(), use); it != std::sregex_iterator();
         ++it) {
        ++uses;
        const int being = std::stoi((*it)[1]);
        const int ability = std::stoi((*it)[2]);
        const haBeing::Info* record = content.GetBeingInfo(being);
        // Must stop the test here, because the record is read on the next line.
        ASSERT_NE(record, nullptr) << being;
        // A being can use only the two abilities its own record names, so any other pair means a
        // use was credited to the wrong being.
        EXPECT_TRUE(ability == record->firstAbilityId || ability == record->secondAbilityId) << being << " " << ability;
        EXPECT_LE(std::stoi((*it)[3]), 21);
        (settings.ContainsHumansBeing(being) ? humansUsed : afoulUsed) = true;
    }
    // Also shows that the pattern still matches the format; with no match, the checks inside the
    // loop would never run.
    EXPECT_GT(uses, 5) << counted.stats;
    EXPECT_LT(uses, counted.turns);
    // The person's touches count as well as the computer's searches.
    EXPECT_TRUE(humansUsed);
    EXPECT_TRUE(afoulUsed);
}

TEST_F(RunnerTest, ContentWithoutTheChosenBeingsIsReported) {
    // Replaces the content that SetUp chose with a set that lacks beings this battle needs.
    haTest::UseContent("opponent");
    BattleRunner runner;
    const BattleOutcome outcome = runner.Run(
        Setup(haSettingsManager::Mode::KillAll, haSettingsManager::Player::Easy, haSettingsManager::Player::Easy, 1));
    EXPECT_EQ(outcome.end, BattleOutcome::End::BadContent);
    // rfind with position 0 looks only at the start, so this tests a prefix. The problem has to
    // read on from "the content has no" in main.cpp's message.
    EXPECT_EQ(outcome.problem.rfind("being ", 0), 0u) << outcome.problem;
}

// The statistics count what a use reaches: an explosion aimed at an empty cell still hits the
// square around it, friend and foe alike, and one aimed at a corner stays on the board.
class ReachTest : public haAbilityTestBoard {};

TEST_F(ReachTest, AUseCountsTheLivingBeingsItReaches) {
    using namespace haAbilityTest;
    // The caster Human(0) is moved away to (0, 8), while the two foes and Human(1) stand within
    // one step of (3, 4). An explosion there therefore reaches 3 although the cell itself is
    // empty, and a strike at the same cell reaches 0.
    Start({{Squire, Scout}}, {{Brute, Grunt}});
    haAbility* explosion = Arm(Human(0), OfTypeId(haAbility::Type::Explosion));
    haAbility* strike = Arm(Human(1), Strike);
    Place(Afoul(0), 2, 4);
    Place(Afoul(1), 4, 5);
    Place(Human(1), 2, 3);
    Place(Human(0), 0, 8);
    struct Case {
        const haAbility* ability;
        int x, y;
        int reached;
    } cases[] = {
        {explosion, 3, 4, 3},  // an empty centre: both foes and the ally beside them
        {explosion, 0, 0, 0},  // a corner with nobody near, and no cell off the board
        {explosion, 1, 7, 1},  // the caster itself stands in the square
        {strike, 2, 4, 1},     // a single target
        {strike, 3, 4, 0},
    };
    // The beings stay where they were placed: ReachedBeings is only asked for a count, so the
    // order of the cases does not matter.
    for (const Case& c : cases)
        EXPECT_EQ(BattleRunner::ReachedBeings(model->map, *c.ability, At(c.x, c.y)), c.reached)
            << c.ability->info->id << " at " << c.x << "," << c.y;
}

}  // namespace

// The browser hands each search to a worker: a request describes the decision and the battle,
// the worker rebuilds the battle and answers with the move. Here the same request and answer
// pass through Answer in this process, and the battle must be the one searched here, decision by
// decision. An answer lost on the way, or none, is searched here with the same result.
enum class Delivery { Answered, Garbled, Refused };

// maxTurns is kept short by default because each case plays its battle twice; the turned-being
// case raises it to 150 so that the battle gets far enough.
struct ElsewhereCase {
    const char* name;
    haSettingsManager::Mode mode;
    haSettingsManager::Player level;
    uint64_t seed;
    Delivery delivery;
    int maxTurns = 24;
};

// RunnerTest is not parameterised itself, so the parameter comes from WithParamInterface instead
// of TestWithParam.
class ElsewhereTest : public RunnerTest, public ::testing::WithParamInterface<ElsewhereCase> {
protected:
    // The callbacks capture this fixture and the controller keeps them beyond the test, so they
    // must be taken back before the fixture is destroyed.
    void TearDown() override { haAIController::SetElsewhere({}); }
    // Installs three callbacks in order: post a request, fetch an answer if one is waiting, and
    // drop the waiting one. The answer is worked out while posting and handed over at the next
    // fetch.
    void HandSearchesElsewhere(Delivery delivery) {
        haAIController::SetElsewhere({[this, delivery](const std::string& request) {
                                          // Returns before counting, so posted stays 0 for refused
                                          // requests.
                                          if (delivery == Delivery::Refused) return false;
                                          ++posted;
                                          answer = haAIController::Answer(request);
                                          if (!answer.empty()) ++answered;
                                          // Replaced only after answered was counted, so answered
                                          // equals posted in the garbled case too.
                                          if (delivery == Delivery::Garbled) answer = "move 1 0 2 40 7 0 0 0 0 1";
                                          waiting = true;
                                          return true;
                                      },
                                      [this](std::string& out) {
                                          // An answer is given out once; later fetches find
                                          // nothing until the next request is posted.
                                          if (!waiting) return false;
                                          waiting = false;
                                          out = answer;
                                          return true;
                                      },
                                      [this] { waiting = false; }});
    }
    std::string answer;
    bool waiting = false;
    int posted = 0;
    int answered = 0;
};

TEST_P(ElsewhereTest, ASearchHandedElsewhereDecidesAsOneSearchedHere) {
    const ElsewhereCase& c = GetParam();
    // Both sides play at the same level, so the decisions of both go through the callbacks.
    BattleSetup setup = Setup(c.mode, c.level, c.level, c.seed);
    setup.maxTurns = c.maxTurns;
    BattleRunner runner;
    // This has to run before the callbacks are installed, so that its searches happen here.
    const BattleOutcome here = runner.Run(setup);
    HandSearchesElsewhere(c.delivery);
    // Opened after the first battle, so it counts only messages from the second.
    haLogCapture log;
    const BattleOutcome elsewhere = runner.Run(setup);

    ASSERT_FALSE(here.decisions.empty());
    // One request per decision: none skipped and none sent twice.
    EXPECT_EQ(posted, c.delivery == Delivery::Refused ? 0 : static_cast<int>(here.decisions.size()));
    EXPECT_EQ(answered, posted);
    // Every answer that came whole was taken; a garbled one was searched here.
    EXPECT_EQ(log.CountContaining("the search elsewhere failed"), c.delivery == Delivery::Garbled ? posted : 0);
    EXPECT_EQ(elsewhere.fingerprint, here.fingerprint);
    EXPECT_EQ(elsewhere.turns, here.turns);
    // Must stop the test on a mismatch, because the loop indexes both lists by the length of the
    // first.
    ASSERT_EQ(elsewhere.decisions.size(), here.decisions.size());
    for (size_t i = 0; i < here.decisions.size(); ++i) {
        // Node count and spent budget must match as well, not only the move. Milliseconds are left
        // out, since they differ from run to run.
        EXPECT_EQ(elsewhere.decisions[i].nodes, here.decisions[i].nodes) << "decision " << i;
        EXPECT_EQ(elsewhere.decisions[i].budgetSpent, here.decisions[i].budgetSpent) << "decision " << i;
    }
}

// The three Hard cases cover one mode each; the last two take the ways an answer can fail to
// arrive, where the battle must still come out the same.
INSTANTIATE_TEST_SUITE_P(
    Searches, ElsewhereTest,
    ::testing::Values(
        ElsewhereCase{"HardKillAll", haSettingsManager::Mode::KillAll, haSettingsManager::Player::Hard, 3,
                      Delivery::Answered},
        ElsewhereCase{"HardKillKing", haSettingsManager::Mode::KillKing, haSettingsManager::Player::Hard, 4,
                      Delivery::Answered},
        ElsewhereCase{"HardCaptureFlag", haSettingsManager::Mode::CaptureFlag, haSettingsManager::Player::Hard, 6,
                      Delivery::Answered},
        // A being turned to the other side comes up: the best move passes its level and plays nothing.
        ElsewhereCase{"MediumKillAllTurnedBeing", haSettingsManager::Mode::KillAll, haSettingsManager::Player::Medium, 17,
                      Delivery::Answered, 150},
        ElsewhereCase{"MediumGarbledAnswer", haSettingsManager::Mode::KillAll, haSettingsManager::Player::Medium, 7,
                      Delivery::Garbled},
        ElsewhereCase{"EasyRefused", haSettingsManager::Mode::KillKing, haSettingsManager::Player::Easy, 8,
                      Delivery::Refused}),
    [](const ::testing::TestParamInfo<ElsewhereCase>& info) { return std::string(info.param.name); });
