// The computer opponent: what its search chooses, how it scores and prunes, and what it plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "haAIController.h"
#include "haGameController.h"
#include "haGameModel.h"
#include "haLogCapture.h"
#include "haRandom.h"
#include "haRecordingListener.h"
#include "haResourceManager.h"
#include "haSettingsManager.h"
#include "haTestContent.h"

namespace {

using Mode = haSettingsManager::Mode;
using Player = haSettingsManager::Player;
using Side = haBeing::Side;

// Fixture kinds (tests/data/opponent): archers stand still and shoot for -10, brawlers walk and
// strike for -10.
constexpr int kHumansArcher = 100;      // 40 health
constexpr int kHumansWeakArcher = 101;  // 5 health
constexpr int kTurncoat = 102;          // acts first
constexpr int kAfoulArcher = 128;       // 40 health, acts before the humans archers
constexpr int kAfoulWeakArcher = 129;   // 5 health
constexpr int kAfoulBrawler = 130;      // acts first among the afoul
constexpr int kAfoulWarlock = 131;      // a massive blast in slot 0, a trap in slot 1
constexpr int kAfoulWarden = 134;       // freezes in slot 0, hardens itself in slot 1, walks
constexpr int kAfoulGambler = 135;      // a long shot for -14 (three in five land) in slot 0, a sure -10 in slot 1
constexpr int kHumansHerald = 106;      // hands the next turn to a being of its side, from both slots
constexpr int kAfoulShade = 136;        // fades off the board in slot 0, strikes its neighbours in slot 1
constexpr int kAfoulCharmer = 137;      // turns an enemy to its side in slot 0, shoots for -10 in slot 1
constexpr int kHumansMedic = 107;       // shoots for -10 in slot 0, heals 30 in slot 1
// Bombers aim both abilities at any of the 63 cells: 126 children at every ply.
constexpr int kHumansBomber = 105;
constexpr int kAfoulBomber = 133;
constexpr int kPlainMap = 500;
constexpr int kFlagMap = 509;
constexpr int kFreezing = 202;
constexpr int kSubmission = 203;

// What a search may change in a model: where every being is and how it fares.
struct BeingState {
    float health;
    bool valid;
    int x;
    int y;
    int effects;
    bool operator==(const BeingState&) const = default;
};

std::vector<BeingState> StateOf(haGameModel& model) {
    std::vector<BeingState> state;
    for (int id = 0; id < haGameModel::kBeings; ++id) {
        const haBeing* being = model.GetBeing(id);
        state.push_back({being->health, being->valid, being->position ? being->position->x : -1,
                         being->position ? being->position->y : -1, being->postEffectCount});
    }
    return state;
}

class AIControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        haTest::UseContent("opponent");
        // The search rolls the same as the game's rolls below.
        haAIController::SetStreamMaker([](int) { return [] { return haRandom::RollFor(0.99f); }; });
    }
    void TearDown() override {
        haAIController::SetStreamMaker(nullptr);
    }

    // Medium on both sides leaves the power of every ability as the content gives it.
    haGameModel& Start(int map, haTest::Army humans, haTest::Army afoul, Mode mode = Mode::KillAll,
                       Player humansPlayer = Player::Medium, Player afoulPlayer = Player::Medium) {
        haGameModel* model = haTest::StartBattle(map, humans, afoul, mode);
        haSettingsManager::Instance()->humans = humansPlayer;
        haSettingsManager::Instance()->afoul = afoulPlayer;
        model->queue.InitQueue();
        return *model;
    }

    static void AddEffect(haGameModel& model, haBeing* being, int abilityId) {
        being->AddPostEffect(*haResourceManager::Instance()->GetAbilityInfo(abilityId));
        haGameController::Instance()->UpdateMovePositions(&model, being);
        haGameController::Instance()->UpdateBeingTargets(&model, being);
    }

    static void Place(haGameModel& model, haBeing* being, int x, int y) {
        being->Move(model.map.GetPosition(x, y), true);
        haGameController::Instance()->UpdateMovePositions(&model, being);
        haGameController::Instance()->UpdateBeingTargets(&model, being);
    }

    // The search of `level` for the queue head, as FindMove runs it, but on a root the test can read.
    static haMove SearchRoot(haGameModel& model, int level, Side computer) {
        haAIController* ai = haAIController::Instance();
        ai->depth = level;
        ai->side = computer;
        ai->otherSide = computer == Side::Humans ? Side::Afoul : Side::Humans;
        haMove root = haMove::MakeRoot();
        ai->CreateMoveTree(model, model.queue.GetBeingFromQueue(), root, 0);
        return root;
    }

    // The nodes the search of `level` plays out, searched directly at its depth.
    static long SearchRootNodes(haGameModel& model, int level) {
        haAIController* ai = haAIController::Instance();
        ai->SetNodeBudget(1000000);
        ai->FindMove(0, Side::Afoul);
        ai->WaitForSearch();
        const long before = ai->GetSearchedNodes();
        SearchRoot(model, level, Side::Afoul);
        return ai->GetSearchedNodes() - before;
    }

    // The decision of `level` for `actor` once the queue has come round to it.
    static const haMove& DecideFor(haGameModel& model, haBeing* actor, int level) {
        for (int turn = 0; turn < haGameModel::kBeings && model.queue.GetBeingFromQueue() != actor; ++turn)
            model.queue.MoveQueue();
        EXPECT_EQ(model.queue.GetBeingFromQueue(), actor);
        haAIController* ai = haAIController::Instance();
        ai->SetNodeBudget(haAIController::kNodeBudget);
        ai->FindMove(level, actor->GetSide());
        ai->WaitForSearch();
        return ai->bestMove;
    }

    int MoveNotValidFrom(const std::string& function) const {
        int count = 0;
        for (const std::string& line : log.lines)
            if (line.find("MOVE NOT VALID") != std::string::npos &&
                line.find(", " + function + ",") != std::string::npos)
                ++count;
        return count;
    }

    haLogCapture log;
    // No luck, no glancing hit, no extra turn from morale: every hit is exactly its power.
    haScopedRandom rolls = haScopedRandom::Rolls({0.99f});
};

TEST_F(AIControllerTest, EasyScoresItsOwnMovesAsLeaves) {
    haGameModel& model = Start(kPlainMap, {{kHumansArcher}}, {{kAfoulArcher}});
    haAIController* ai = haAIController::Instance();

    ai->FindMove(1, Side::Afoul);

    ai->WaitForSearch();

    ASSERT_TRUE(ai->bestMove.valid);
    EXPECT_EQ(ai->bestMove.kind, haMove::UseAbility);
    EXPECT_EQ(ai->bestMove.being, model.GetBeing(7));
    EXPECT_EQ(ai->bestMove.target, model.map.GetPosition(0, 0));
    // The shot leaves 40 against 30, (40 - 30) / 70 for the computer; a beginner looks no
    // further than its own move, not at the reply.
    EXPECT_NEAR(ai->bestMove.value, 10.0f / 70.0f, 1e-4f);
    // Both slots shoot alike: two shots, nothing below them.
    EXPECT_EQ(ai->GetSearchedNodes(), 2);
}

TEST_F(AIControllerTest, EachLevelAddsOnePly) {
    haGameModel& model = Start(kPlainMap, {{kHumansArcher}}, {{kAfoulArcher}});
    const float afterShot = 10.0f / 70.0f;
    const float afterReply = 2.0f / 62.0f + 0.1f * afterShot;
    // The third ply: the archer at 32 of 40 hits for 8 again, 32 against 22.
    EXPECT_NEAR(SearchRoot(model, 2, Side::Afoul).value, 10.0f / 54.0f + 0.1f * afterReply, 1e-4f);
    EXPECT_NEAR(SearchRoot(model, 1, Side::Afoul).value, afterReply, 1e-4f);
    EXPECT_NEAR(SearchRoot(model, 0, Side::Afoul).value, afterShot, 1e-4f);
}

TEST_F(AIControllerTest, WhileTheBudgetLastsTheSearchGoesDeeperAndACutShortDeeperSearchCountsWhatItFinished) {
    haGameModel& model = Start(kPlainMap, {{kHumansArcher}}, {{kAfoulArcher}});
    const float threePlies = SearchRoot(model, 2, Side::Afoul).value;
    const float fivePlies = SearchRoot(model, 4, Side::Afoul).value;
    ASSERT_NE(threePlies, fivePlies);
    haAIController* ai = haAIController::Instance();
    auto decide = [ai](long budget, int extraPlies) {
        ai->SetNodeBudget(budget, extraPlies);
        ai->FindMove(3, Side::Afoul);
        ai->WaitForSearch();
        return ai->GetSearchedNodes();
    };
    const long ownDepth = decide(1000000, 0);
    EXPECT_NEAR(ai->bestMove.value, threePlies, 1e-4f);
    EXPECT_EQ(ai->GetFinishedPlies(), 3);
    const haMove ownMove = ai->bestMove;
    // A deeper search goes two plies further, so that its lines end on the computer's own move
    // as the first one's do: one more ply alone is no deeper search.
    EXPECT_EQ(decide(1000000, 1), ownDepth);
    EXPECT_EQ(ai->GetFinishedPlies(), 3);
    const long twoDeeper = decide(1000000, 2);
    EXPECT_NEAR(ai->bestMove.value, fivePlies, 1e-4f);
    EXPECT_EQ(ai->GetFinishedPlies(), 5);
    // Its own depth comes first; two plies more cost more than it.
    EXPECT_GT(twoDeeper, 2 * SearchRootNodes(model, 2));
    // A budget that runs out before the deeper search has finished any move: the move of the
    // finished one stands.
    decide(ownDepth + 1, 2);
    EXPECT_TRUE(ai->IsBudgetSpent());
    EXPECT_NEAR(ai->bestMove.value, threePlies, 1e-4f);
    EXPECT_EQ(ai->GetFinishedPlies(), 3);
    EXPECT_EQ(ai->bestMove.target, ownMove.target);
    EXPECT_EQ(ai->bestMove.position, ownMove.position);
    // One node short of the end: the deeper search tried the finished move first and has
    // searched the best one to the end, so its move counts.
    decide(twoDeeper - 1, 2);
    EXPECT_TRUE(ai->IsBudgetSpent());
    EXPECT_LE(ai->GetSearchedNodes(), twoDeeper);
    EXPECT_NEAR(ai->bestMove.value, fivePlies, 1e-4f);
    // The game's own Hard goes deeper by itself.
    EXPECT_GT(decide(-1, 0), twoDeeper);
    EXPECT_EQ(ai->GetNodeBudget(), haAIController::kHardBudget);
}

TEST_F(AIControllerTest, EqualTargetsGoToTheEarlierOne) {
    // Two identical archers, the first in column 0: either shot scores the same.
    haGameModel& model = Start(kPlainMap, {{kHumansArcher, kHumansArcher}}, {{kAfoulArcher}});
    haAIController* ai = haAIController::Instance();

    ai->FindMove(1, Side::Afoul);

    ai->WaitForSearch();

    ASSERT_TRUE(ai->bestMove.valid);
    EXPECT_EQ(ai->bestMove.ability, &model.GetBeing(7)->abilities[0]);
    EXPECT_EQ(ai->bestMove.target, model.map.GetPosition(0, 0));
}

TEST_F(AIControllerTest, WinningTheBattleScoresAHundredAndLosingItMinusAHundred) {
    // In this mode nobody on the flag scores 0, so the end of the battle is all that counts.
    {
        haGameModel& model = Start(kFlagMap, {{kHumansWeakArcher}}, {{kAfoulArcher}}, Mode::CaptureFlag);
        haAIController::Instance()->FindMove(1, Side::Afoul);
        haAIController::Instance()->WaitForSearch();
        EXPECT_FLOAT_EQ(haAIController::Instance()->bestMove.value, 100.0f);
        EXPECT_EQ(haAIController::Instance()->bestMove.target, model.map.GetPosition(0, 0));
    }
    {
        // The computer's shot cannot kill, the reply kills the computer's only being: a battle
        // lost one ply later loses a point less.
        haGameModel& model = Start(kFlagMap, {{kHumansArcher}}, {{kAfoulWeakArcher}}, Mode::CaptureFlag);
        EXPECT_FLOAT_EQ(SearchRoot(model, 2, Side::Afoul).value, -99.0f);
    }
}

TEST_F(AIControllerTest, ABeingTurnedByTheEnemyLeavesTheMoveToTheOtherSide) {
    haGameModel& model = Start(kPlainMap, {{kTurncoat, kHumansArcher}}, {{kAfoulArcher}});
    haBeing* turncoat = model.GetBeing(0);
    ASSERT_EQ(model.queue.GetBeingFromQueue(), turncoat);
    AddEffect(model, turncoat, kSubmission);
    ASSERT_EQ(turncoat->GetSide(), Side::Afoul);
    const std::vector<BeingState> before = StateOf(model);
    haAIController* ai = haAIController::Instance();

    ai->FindMove(1, Side::Afoul);

    ai->WaitForSearch();
    ASSERT_TRUE(ai->bestMove.valid);
    EXPECT_EQ(ai->bestMove.kind, haMove::OtherSide);
    EXPECT_EQ(ai->bestMove.being, nullptr);

    ai->Move();
    EXPECT_EQ(StateOf(model), before);
    EXPECT_EQ(MoveNotValidFrom("Move"), 0);
}

TEST_F(AIControllerTest, AfterATurnedBeingPassesTheNextBeingActsForItsOwnSide) {
    // The turncoat, turned and frozen, has nobody to strike and nowhere to go.
    haGameModel& model = Start(kPlainMap, {{kTurncoat}}, {{kAfoulArcher}});
    haBeing* turncoat = model.GetBeing(0);
    AddEffect(model, turncoat, kSubmission);
    AddEffect(model, turncoat, kFreezing);
    haAIController* ai = haAIController::Instance();

    ai->FindMove(1, Side::Afoul);

    ai->WaitForSearch();

    ASSERT_TRUE(ai->bestMove.valid);
    EXPECT_EQ(ai->bestMove.kind, haMove::OtherSide);
    // Then the computer's archer shoots the turncoat, a Near fighter, so the ranged shot hits
    // half as hard again: 30 down to 15, scored for the computer.
    EXPECT_NEAR(ai->bestMove.value, 25.0f / 55.0f, 1e-4f);
}

TEST_F(AIControllerTest, ABeingThatCanDoNothingPassesQuietlyAndTheNextOneActs) {
    // The brawler strikes only its neighbours and no enemy stands next to it; it cannot step
    // either, once frozen or once its own archers hem it into its corner.
    struct Case {
        const char* name;
        bool frozen;
        bool hemmedIn;
    };
    for (const Case& c : {Case{"frozen", true, false}, Case{"hemmed in", false, true}}) {
        SCOPED_TRACE(c.name);
        log.lines.clear();
        haGameModel& model = Start(kPlainMap, {{kHumansArcher}}, {{kAfoulBrawler, kAfoulArcher, kAfoulArcher, kAfoulArcher}},
                                   Mode::KillAll, Player::Person, Player::Easy);
        haBeing* brawler = model.GetBeing(7);
        ASSERT_EQ(model.queue.GetBeingFromQueue(), brawler);
        ASSERT_EQ(brawler->position, model.map.GetPosition(0, haMap::kRows - 1));
        if (c.hemmedIn) {
            Place(model, model.GetBeing(9), 0, haMap::kRows - 2);
            Place(model, model.GetBeing(10), 1, haMap::kRows - 2);
            haGameController::Instance()->UpdateMovePositions(&model, brawler);
            haGameController::Instance()->UpdateBeingTargets(&model, brawler);
        }
        if (c.frozen) AddEffect(model, brawler, kFreezing);
        ASSERT_EQ(model.map.targetCount[0] + model.map.targetCount[1], 0);
        const std::vector<BeingState> before = StateOf(model);

        haGameController* controller = haGameController::Instance();
        haAIController* ai = haAIController::Instance();
        int frames = 0;
        while (model.queue.GetBeingFromQueue() == brawler && frames++ < 500) {
            controller->update(0.016f);
            ai->WaitForSearch();
            if (!controller->IsEffectsDone()) controller->SetEffectsDone();
        }
        ASSERT_NE(model.queue.GetBeingFromQueue(), brawler);
        EXPECT_TRUE(ai->HasNothingToDo());
        EXPECT_FALSE(ai->bestMove.valid);
        // Passing is a move of the game, not a fault: nothing is logged.
        EXPECT_EQ(MoveNotValidFrom("Move"), 0);
        EXPECT_EQ(StateOf(model)[7], before[7]);

        // The next computer being gets its normal turn.
        haBeing* next = model.queue.GetBeingFromQueue();
        ASSERT_EQ(next->GetSide(), Side::Afoul);
        while (model.queue.GetBeingFromQueue() == next && frames++ < 1000) {
            controller->update(0.016f);
            ai->WaitForSearch();
            if (!controller->IsEffectsDone()) controller->SetEffectsDone();
        }
        EXPECT_FALSE(ai->HasNothingToDo());
        // An easy computer deals 0.7 of the power.
        EXPECT_FLOAT_EQ(model.GetBeing(0)->health, 40.0f - 10.0f * 0.7f);
    }
}

TEST_F(AIControllerTest, AReachableFreeFlagIsTakenAndTheMoveIsAnnounced) {
    haGameModel& model = Start(kFlagMap, {{kHumansArcher}}, {{kAfoulBrawler}}, Mode::CaptureFlag);
    haBeing* brawler = model.GetBeing(7);
    Place(model, brawler, 3, 6);
    haPosition* flag = model.map.GetFlagPosition();
    ASSERT_TRUE(flag->moveable);
    haAIController* ai = haAIController::Instance();

    ai->FindMove(1, Side::Afoul);

    ai->WaitForSearch();
    ASSERT_TRUE(ai->bestMove.valid);
    EXPECT_EQ(ai->bestMove.kind, haMove::MoveTo);
    EXPECT_EQ(ai->bestMove.position, flag);

    haRecordingListener recorder;
    ai->SetListener(&recorder);
    ai->Move();
    EXPECT_EQ(brawler->position, flag);
    ASSERT_FALSE(recorder.events.empty());
    EXPECT_EQ(recorder.events.back(), "OnNewEffectsLayer()");
}

TEST_F(AIControllerTest, AMassiveAbilityIsScoredByWhatItDoesToEveryoneItHits) {
    haGameModel& model = Start(kPlainMap, {{kHumansArcher, kHumansArcher}}, {{kAfoulWarlock}});
    ASSERT_EQ(model.queue.GetBeingFromQueue(), model.GetBeing(7));
    haAIController* ai = haAIController::Instance();

    // One ply: the blast is scored by the armies it leaves.
    ai->FindMove(0, Side::Afoul);
    ai->WaitForSearch();
    ASSERT_TRUE(ai->bestMove.valid);
    ASSERT_EQ(ai->bestMove.kind, haMove::UseAbility);
    EXPECT_EQ(ai->bestMove.ability->slot, 0);
    ai->Move();

    const float humans = model.GetBeing(0)->health + model.GetBeing(1)->health;
    EXPECT_LT(model.GetBeing(0)->health, 40.0f);
    EXPECT_LT(model.GetBeing(1)->health, 40.0f);
    const float warlock = model.GetBeing(7)->health;
    // Scored by the armies as the blast left them, less what the warlock's standing off costs.
    EXPECT_NEAR(ai->bestMove.value, ai->GetMoveCost(model, model.GetBeing(7), haMove::Level::Max), 1e-4f);
    EXPECT_LT(ai->bestMove.value, (warlock - humans) / (warlock + humans) + 1e-4f);
}

TEST_F(AIControllerTest, TheSearchLeavesTheLiveModelAsItWas) {
    haGameModel& model = Start(kFlagMap, {{kHumansArcher, 103, 104}}, {{kAfoulBrawler, 131, 132}}, Mode::CaptureFlag);
    const std::vector<BeingState> before = StateOf(model);
    const int head = model.queue.GetBeingFromQueue()->runtimeId;

    haAIController::Instance()->FindMove(3, model.queue.GetBeingFromQueue()->GetSide());

    haAIController::Instance()->WaitForSearch();

    EXPECT_EQ(StateOf(model), before);
    EXPECT_EQ(model.queue.GetBeingFromQueue()->runtimeId, head);
    EXPECT_TRUE(haAIController::Instance()->bestMove.valid);
}

TEST_F(AIControllerTest, MovingWithoutABestMoveOnlyLogs) {
    haGameModel& model = Start(kPlainMap, {{kHumansArcher}}, {{kAfoulArcher}});
    const std::vector<BeingState> before = StateOf(model);
    haAIController::Instance()->Move();
    EXPECT_EQ(StateOf(model), before);
    EXPECT_EQ(MoveNotValidFrom("Move"), 1);
}

TEST_F(AIControllerTest, EvaluationWeighsArmiesKingsOrTheFlagHolder) {
    // Archers far apart: nobody stands off, only the armies, kings and flag count.
    {
        haGameModel& model = Start(kPlainMap, {{kHumansArcher}}, {{kAfoulArcher, kAfoulWeakArcher}});
        haAIController* ai = haAIController::Instance();
        EXPECT_FLOAT_EQ(ai->GetMoveCost(model, model.GetBeing(7), haMove::Level::Max), 5.0f / 85.0f);
        EXPECT_FLOAT_EQ(ai->GetMoveCost(model, model.GetBeing(7), haMove::Level::Min), -5.0f / 85.0f);
        EXPECT_FLOAT_EQ(ai->GetMoveCost(model, model.GetBeing(0), haMove::Level::Max), -5.0f / 85.0f);
    }
    {
        // Kings of 40 and 5 in armies of 40 and 45: the kings weigh three times the armies.
        haGameModel& model = Start(kPlainMap, {{kHumansArcher}, kHumansArcher},
                                   {{kAfoulArcher, kAfoulWeakArcher}, kAfoulWeakArcher}, Mode::KillKing);
        haAIController* ai = haAIController::Instance();
        const float afoul = 5.0f / 85.0f + 3.0f * -35.0f / 45.0f;
        EXPECT_NEAR(ai->GetMoveCost(model, model.GetBeing(7), haMove::Level::Max), afoul, 1e-5f);
        EXPECT_NEAR(ai->GetMoveCost(model, model.GetBeing(0), haMove::Level::Max), -afoul, 1e-5f);
        // A fallen king is a battle lost.
        model.GetBeing(model.afoul.GetKing()->runtimeId)->health = 0.0f;
        EXPECT_FLOAT_EQ(ai->GetMoveCost(model, model.GetBeing(0), haMove::Level::Max), 100.0f);
    }
    {
        // The armies count besides the holder, so a free flag does not leave every move tied;
        // holding it outweighs them, the more the longer it is held.
        haGameModel& model = Start(kFlagMap, {{kHumansArcher}}, {{kAfoulArcher, kAfoulWeakArcher}}, Mode::CaptureFlag);
        haAIController* ai = haAIController::Instance();
        EXPECT_FLOAT_EQ(ai->GetMoveCost(model, model.GetBeing(7), haMove::Level::Max), 5.0f / 85.0f);
        model.GetBeing(7)->Move(model.map.GetFlagPosition(), true);
        model.map.captureCounter = 3;
        const float held = 2.0f * (1.0f + 3.0f / 15.0f);
        EXPECT_NEAR(ai->GetMoveCost(model, model.GetBeing(7), haMove::Level::Max), 5.0f / 85.0f + held, 1e-5f);
        EXPECT_NEAR(ai->GetMoveCost(model, model.GetBeing(0), haMove::Level::Max), -5.0f / 85.0f - held, 1e-5f);
        EXPECT_NEAR(ai->GetMoveCost(model, model.GetBeing(0), haMove::Level::Min), 5.0f / 85.0f + held, 1e-5f);
    }
}

TEST_F(AIControllerTest, AKingStepsAwayFromTheBlowThatWouldEndTheBattleAboveEasy) {
    // The afoul king, one blow from death, has nobody within reach of its blows: it can only walk
    // up to the humans king, whose reply would end the battle, or away from it, out of its reach.
    // Easy, which does not look at the reply, is a beginner who walks into it.
    for (const int level : {2, 3}) {
        SCOPED_TRACE(level);
        const Player player = static_cast<Player>(level);
        haGameModel& model = Start(kPlainMap, {{103}, 103}, {{kAfoulBrawler}, kAfoulBrawler}, Mode::KillKing, player,
                                   player);
        haBeing* enemy = model.GetBeing(0);
        haBeing* king = model.GetBeing(7);
        Place(model, enemy, 3, 3);
        Place(model, king, 3, 7);
        king->health = 1.0f;
        model.queue.MoveQueue();
        ASSERT_EQ(model.queue.GetBeingFromQueue(), king);
        ASSERT_EQ(model.map.targetCount[0] + model.map.targetCount[1], 0);
        haPosition* away = model.GetFarthestPosition(enemy);
        ASSERT_NE(away, nullptr);
        haAIController* ai = haAIController::Instance();
        ai->SetNodeBudget(haAIController::kNodeBudget);

        ai->FindMove(level, Side::Afoul);
        ai->WaitForSearch();

        ASSERT_TRUE(ai->bestMove.valid);
        ASSERT_EQ(ai->bestMove.kind, haMove::MoveTo);
        EXPECT_EQ(ai->bestMove.position, away);
    }
}

TEST_F(AIControllerTest, ASpellThatDoesNothingNeverBeatsClosingIn) {
    // The warden, far from the humans archer, can freeze it (which only holds still an archer
    // that never walks), renew a freeze still running, harden itself with nothing to strike,
    // or walk up to it: it walks, at every level.
    for (const bool alreadyFrozen : {false, true}) {
        for (const int level : {1, 2, 3}) {
            SCOPED_TRACE(std::string(alreadyFrozen ? "frozen" : "free") + " archer, level " + std::to_string(level));
            haGameModel& model = Start(kPlainMap, {{kHumansArcher}}, {{kAfoulWarden}});
            haBeing* warden = model.GetBeing(7);
            model.queue.MoveQueue();
            ASSERT_EQ(model.queue.GetBeingFromQueue(), warden);
            if (alreadyFrozen) {
                AddEffect(model, model.GetBeing(0), kFreezing);
                haGameController::Instance()->UpdateMovePositions(&model, warden);
                haGameController::Instance()->UpdateBeingTargets(&model, warden);
            }
            const int before = warden->position->y;
            haAIController* ai = haAIController::Instance();
            ai->SetNodeBudget(haAIController::kNodeBudget, 0);

            ai->FindMove(level, Side::Afoul);
            ai->WaitForSearch();

            ASSERT_TRUE(ai->bestMove.valid);
            ASSERT_EQ(ai->bestMove.kind, haMove::MoveTo);
            ai->Move();
            EXPECT_LT(warden->position->y, before);
        }
    }
}

TEST_F(AIControllerTest, MediumAndHardTakeASureBlowOverALongShotOfMoreDamage) {
    // The long shot deals 14 three times in five and a point otherwise, 8.8 on average: less
    // than the sure 10, although it deals more whenever it lands.
    haAIController::SetStreamMaker(nullptr);
    for (const int level : {2, 3}) {
        SCOPED_TRACE(level);
        haGameModel& model = Start(kPlainMap, {{kHumansArcher}}, {{kAfoulGambler}});

        const haMove& move = DecideFor(model, model.GetBeing(7), level);

        ASSERT_TRUE(move.valid);
        ASSERT_EQ(move.kind, haMove::UseAbility);
        EXPECT_EQ(move.ability->slot, 1);
    }
}

TEST_F(AIControllerTest, HandingTheNextTurnToItselfOrToWhoCanHandItBackIsNoMove) {
    // A frozen herald can only hand the next turn on. Handed to itself, or to a herald that
    // hands it back, the other side would never act again: only a being that does something
    // with the turn gets it.
    struct Case {
        const char* name;
        int ally;
        bool handsOn;
    };
    for (const Case& c : {Case{"alone", -1, false}, Case{"beside a herald", kHumansHerald, false},
                          Case{"beside an archer", kHumansArcher, true}}) {
        for (const int level : {1, 2, 3}) {
            SCOPED_TRACE(std::string(c.name) + ", level " + std::to_string(level));
            haGameModel& model = Start(kPlainMap, {{kHumansHerald, c.ally}}, {{kAfoulArcher}});
            haBeing* herald = model.GetBeing(0);
            AddEffect(model, herald, kFreezing);

            const haMove& move = DecideFor(model, herald, level);

            EXPECT_EQ(haAIController::Instance()->HasNothingToDo(), !c.handsOn);
            if (c.handsOn) {
                ASSERT_TRUE(move.valid);
                EXPECT_EQ(move.target, model.GetBeing(1)->position.get());
            }
        }
    }
}

TEST_F(AIControllerTest, TheLastOfASideNeitherFadesNorHoldsOffTheArchersForEver) {
    // A faded being comes back only on its own turn and could fade again at once; one that turns
    // an archer to its side each turn keeps it out of the battle: the last of a side would be out
    // of every blow, or keep the archers from every blow, for ever. It walks up or shoots
    // instead, at every level, taking the shots.
    struct Case {
        const char* name;
        int kind;
        haMove::Kind move;
    };
    for (const Case& c : {Case{"shade", kAfoulShade, haMove::MoveTo}, Case{"charmer", kAfoulCharmer, haMove::UseAbility}}) {
        for (const int level : {1, 2, 3}) {
            SCOPED_TRACE(std::string(c.name) + ", level " + std::to_string(level));
            haGameModel& model = Start(kPlainMap, {{kHumansArcher, kHumansArcher, kHumansArcher}}, {{c.kind}});

            const haMove& move = DecideFor(model, model.GetBeing(7), level);

            ASSERT_GT(model.map.targetCount[0], 0);
            ASSERT_TRUE(move.valid);
            EXPECT_EQ(move.kind, c.move);
            if (move.kind == haMove::UseAbility) {
                EXPECT_EQ(move.ability->slot, 1);
            }
        }
    }
}

TEST_F(AIControllerTest, EasyStrikesWhereTheOthersMendAWoundedFriend) {
    // Mending the archer at 10 of 40 health outweighs a shot of 10, for a player who weighs
    // both armies; a beginner thinks of the blow it deals. Two beginners that mended as fast as
    // they struck would never end a battle.
    for (const int level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        haGameModel& model = Start(kPlainMap, {{kHumansMedic, kHumansArcher}}, {{kAfoulArcher}});
        model.GetBeing(1)->health = 10.0f;

        const haMove& move = DecideFor(model, model.GetBeing(0), level);

        ASSERT_TRUE(move.valid);
        ASSERT_EQ(move.kind, haMove::UseAbility);
        EXPECT_EQ(move.ability->slot, level == 1 ? 0 : 1);
    }
}

TEST_F(AIControllerTest, MediumAndHardJudgeByTheOddsEasyByTheDice) {
    // The warlock's blast hits four times in five for a spread of damage: Easy's lines play the
    // rolls its own stream draws, so its score of the blast changes with the seed of the
    // decision; Medium's and Hard's play every roll at its middle, so theirs never does.
    haAIController::SetStreamMaker(nullptr);
    for (const int level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        std::vector<float> values;
        for (const uint64_t seed : {11u, 12u, 13u, 14u, 15u, 16u}) {
            Start(kPlainMap, {{kHumansArcher, kHumansArcher}}, {{kAfoulWarlock}});
            haScopedRandom game = haScopedRandom::Seed(seed);
            haAIController* ai = haAIController::Instance();
            ai->SetNodeBudget(haAIController::kNodeBudget, 0);
            ai->FindMove(level, Side::Afoul);
            ai->WaitForSearch();
            values.push_back(ai->bestMove.value);
        }
        const bool allAlike = std::all_of(values.begin(), values.end(), [&](float v) { return v == values[0]; });
        EXPECT_EQ(allAlike, level >= 2);
    }
}

TEST_F(AIControllerTest, ABoardOfCellAimedAbilitiesStaysWithinTheNodeBudget) {
    haGameModel& model = Start(kPlainMap, {{kHumansBomber, kHumansBomber, kHumansBomber}},
                               {{kAfoulBomber, kAfoulBomber, kAfoulBomber}}, Mode::KillAll, Player::Hard, Player::Hard);
    haBeing* head = model.queue.GetBeingFromQueue();
    ASSERT_EQ(model.map.targetCount[0], haMap::kCells);
    ASSERT_EQ(model.map.targetCount[1], haMap::kCells);
    haAIController* ai = haAIController::Instance();

    ai->FindMove(3, head->GetSide());
    ai->WaitForSearch();

    EXPECT_EQ(ai->GetNodeBudget(), haAIController::kHardBudget);
    EXPECT_TRUE(ai->IsBudgetSpent());
    // Past the budget each of the four plies being searched plays out at most its remaining
    // children once: two lists of 63 targets and two steps.
    EXPECT_LE(ai->GetSearchedNodes(), haAIController::kHardBudget + 4 * (2 * haMap::kCells + 2));
    ASSERT_TRUE(ai->bestMove.valid);
    ASSERT_EQ(ai->bestMove.kind, haMove::UseAbility);
    EXPECT_EQ(ai->bestMove.being, head);
    const int slot = ai->bestMove.ability->slot;
    const haPosition* const* targets = model.map.targetPositions[slot];
    EXPECT_NE(std::find(targets, targets + model.map.targetCount[slot], ai->bestMove.target),
              targets + model.map.targetCount[slot]);

    const std::vector<BeingState> before = StateOf(model);
    ai->Move();
    EXPECT_EQ(MoveNotValidFrom("Move"), 0);
    // A bad cell laid, or a blast that hurt someone.
    EXPECT_TRUE(ai->bestMove.target->trapValid || StateOf(model) != before);
}

struct BudgetCase {
    const char* name;
    long budget;
    float value;
    int slot;
};

class SearchBudgetTest : public AIControllerTest, public ::testing::WithParamInterface<BudgetCase> {};

// Two archers that shoot alike from both slots, searched three plies deep.
TEST_P(SearchBudgetTest, PastTheBudgetChildrenAreScoredByTheirCost) {
    const BudgetCase& c = GetParam();
    Start(kPlainMap, {{kHumansArcher}}, {{kAfoulArcher}});
    haAIController* ai = haAIController::Instance();
    ai->SetNodeBudget(c.budget);

    ai->FindMove(2, Side::Afoul);

    ai->WaitForSearch();

    ASSERT_TRUE(ai->bestMove.valid);
    EXPECT_NEAR(ai->bestMove.value, c.value, 1e-4f);
    EXPECT_EQ(ai->bestMove.ability->slot, c.slot);
}

// The shot leaves 40 against 30; the reply 32 against 30; the third ply 32 against 22, each
// with a tenth of the score before it.
INSTANTIATE_TEST_SUITE_P(
    Budgets, SearchBudgetTest,
    ::testing::Values(
        BudgetCase{"Ample", haAIController::kNodeBudget,
                   10.0f / 54.0f + 0.1f * (2.0f / 62.0f + 0.1f * 10.0f / 70.0f), 0},
        // Both shots are played out before either is searched on, which spends the budget: both
        // are scored after their own ply and the first is kept.
        BudgetCase{"OneNode", 1, 10.0f / 70.0f, 0},
        // Nothing searched past the first ply: both shots score alike and the first is kept.
        BudgetCase{"None", 0, 10.0f / 70.0f, 0}),
    [](const ::testing::TestParamInfo<BudgetCase>& info) { return std::string(info.param.name); });

struct CutCase {
    const char* name;
    // Values from the root down; levels alternate starting with Max at the root.
    std::vector<float> values;
    bool cut;
};

class CutTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutTest, PrunesWhenAnAncestorCannotBeImprovedOn) {
    const CutCase& c = GetParam();
    std::vector<haMove> path(c.values.size());
    path[0] = haMove::MakeRoot();
    for (size_t i = 1; i < path.size(); ++i) path[i] = path[i - 1].MakeChild(haMove::UseAbility);
    for (size_t i = 0; i < path.size(); ++i) path[i].value = c.values[i];
    EXPECT_EQ(haAIController::Instance()->Cut(&path.back()), c.cut);
}

INSTANTIATE_TEST_SUITE_P(Chains, CutTest,
                         ::testing::Values(CutCase{"RootAlone", {5.0f}, false},
                                           CutCase{"MinChildEqualToMaxParent", {5.0f, 5.0f}, true},
                                           CutCase{"MinChildAboveMaxParent", {5.0f, 6.0f}, false},
                                           CutCase{"MaxChildAboveMinParent", {0.0f, 3.0f, 4.0f}, true},
                                           CutCase{"MaxChildBelowMinParent", {0.0f, 3.0f, 2.0f}, false},
                                           CutCase{"GrandparentAlreadyBetter", {8.0f, 7.0f, 6.0f}, true},
                                           CutCase{"NoAncestorBetter", {5.0f, 7.0f, 6.0f}, false}),
                         [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// The moves chosen over the first turns of small battles, with a seeded random sequence,
// pinned so that making the search, the copies, Apply or the queue faster cannot change
// a single decision. A move reads "U<id>:<slot>@x,y" for an ability, "M<id>@x,y" for a
// step, "O" for leaving the move to the other side and "-" for no move.
struct PinnedBattle {
    const char* name;
    Mode mode;
    int map;
    int level;
    const char* moves;
};

std::string Describe(const haMove& move) {
    if (!move.valid) return "-";
    const auto at = [](const haPosition* p) { return "@" + std::to_string(p->x) + "," + std::to_string(p->y); };
    switch (move.kind) {
        case haMove::UseAbility:
            return "U" + std::to_string(move.being->runtimeId) + ":" + std::to_string(move.ability->slot) +
                   at(move.target);
        case haMove::MoveTo:
            return "M" + std::to_string(move.being->runtimeId) + at(move.position);
        case haMove::OtherSide:
            return "O";
        default:
            return "?";
    }
}

void PrintTo(const PinnedBattle& battle, std::ostream* out) {
    *out << battle.name;
}

class PinnedMovesTest : public AIControllerTest, public ::testing::WithParamInterface<PinnedBattle> {};

TEST_P(PinnedMovesTest, ChoosesTheSameMovesThreadedOrInline) {
    const PinnedBattle& battle = GetParam();
    const Player player = static_cast<Player>(battle.level);
    const bool threadedBefore = haAIController::IsThreaded();
    // Each search draws from its own stream, seeded from the game's.
    haAIController::SetStreamMaker(nullptr);
    for (bool threaded : {true, false}) {
        SCOPED_TRACE(threaded ? "threaded" : "inline");
        haAIController::SetThreaded(threaded);
        haGameModel& model = Start(battle.map, {{103, 104, kHumansArcher, kTurncoat}, 103},
                                   {{kAfoulBrawler, 131, 132, kAfoulArcher}, 132}, battle.mode, player, player);
        haScopedRandom seeded = haScopedRandom::Seed(1234);
        haAIController* ai = haAIController::Instance();
        std::string moves;
        long nodes = 0;
        for (int turn = 0; turn < 10 && !model.humans.IsDead() && !model.afoul.IsDead(); ++turn) {
            ai->FindMove(battle.level, model.queue.GetBeingFromQueue()->GetSide());
            ai->WaitForSearch();
            moves += Describe(ai->bestMove) + " ";
            nodes += ai->GetSearchedNodes();
            if (ai->bestMove.valid) ai->Move();
            haGameController::Instance()->SwitchMove();
        }
        // The number of copies played out pins the pruning as well.
        EXPECT_EQ(moves + std::to_string(nodes), battle.moves);
    }
    haAIController::SetThreaded(threadedBefore);
}

INSTANTIATE_TEST_SUITE_P(
    SmallBattles, PinnedMovesTest,
    ::testing::Values(
        PinnedBattle{"KillAllEasy", Mode::KillAll, kPlainMap, 1,
                     "U3:1@0,8 M9@2,6 U1:0@0,8 M0@2,2 M7@1,6 U8:0@2,2 U10:0@3,0 U2:0@1,6 U3:1@2,6 M9@2,4 108"},
        PinnedBattle{"KillAllMedium", Mode::KillAll, kPlainMap, 2,
                     "U3:1@2,8 U9:1@2,8 U1:0@0,8 M0@0,2 M7@0,6 U8:0@0,2 U9:1@0,6 U10:0@3,0 U2:0@0,6 U1:0@0,6 4921"},
        PinnedBattle{"KillAllHard", Mode::KillAll, kPlainMap, 3,
                     "U3:1@2,8 U9:1@2,8 U1:0@1,8 M0@0,2 M7@0,6 U8:0@0,2 U9:1@1,8 U10:0@3,0 U2:0@1,8 U1:0@1,8 640066"},
        PinnedBattle{"KillKingMedium", Mode::KillKing, kPlainMap, 2,
                     "U3:1@2,8 U9:1@2,8 U1:0@2,8 M0@0,2 M7@0,6 U8:0@0,2 U9:1@2,8 U10:0@0,2 U2:0@2,8 U3:1@2,8 5125"},
        PinnedBattle{"KillKingHard", Mode::KillKing, kPlainMap, 3,
                     "U3:1@2,8 U9:1@2,8 U1:0@2,8 M0@0,2 M7@0,6 U8:0@0,2 U9:1@2,8 U10:0@2,0 U2:0@2,8 U3:1@2,8 612753"},
        PinnedBattle{"CaptureFlagMedium", Mode::CaptureFlag, kFlagMap, 2,
                     "U3:1@2,8 U9:1@2,8 U1:0@0,8 M0@0,2 M7@0,6 U8:0@0,2 U9:1@0,6 U10:0@3,0 U2:0@0,6 U1:0@0,6 4921"},
        PinnedBattle{"CaptureFlagHard", Mode::CaptureFlag, kFlagMap, 3,
                     "U3:1@2,8 U9:1@2,8 U1:0@1,8 M0@0,2 M7@0,6 U8:0@0,2 U9:1@1,8 U10:0@3,0 U2:0@1,8 U1:0@1,8 640066"}),
    [](const ::testing::TestParamInfo<PinnedBattle>& info) { return std::string(info.param.name); });

}  // namespace
