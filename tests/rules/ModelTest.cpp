/*
 * Checks the battle model's own rules: how it is built and copied, how cells stack beings, how
 * stats and health are worked out, and how searches, the flag and moves behave. The fixture starts
 * a fresh battle for each test, and many tests then place beings or write health and flags
 * directly to reach the state they need. Some start further battles, so the helpers look beings
 * and cells up through the current model pointer on each call. A model copy has its own beings,
 * cells and links, while the settings and the path manager are shared singletons.
 */
#include <gtest/gtest.h>

#include <memory>

#include "haGameModel.h"
#include "haRandom.h"
#include "haLogCapture.h"
#include "haRecordingListener.h"
#include "haTestContent.h"

namespace {

using Type = haAbility::Type;
using haTest::Effect;

// Humans 100 (king), 101, 102 (flier), 103 on row 0; afoul 128, 129 (swimmer), 130 on row 8.
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        haTest::UseContent("model");
        model = haTest::StartBattle(501, {{100, 101, 102, 103}, 100}, {{128, 129, 130}, -1});
    }
    haPosition* At(int x, int y) { return model->map.GetPosition(x, y); }
    // Looked up through the model pointer each time, since a test may put another battle there. A
    // reference taken before that belongs to the earlier battle.
    haBeing& Humans(int slot) { return model->humans.beings[slot]; }
    haBeing& Afoul(int slot) { return model->afoul.beings[slot]; }

    haGameModel* model = nullptr;
};

TEST_F(ModelTest, GetPositionIsNullOffTheBoard) {
    struct Case {
        int x, y;
        bool onBoard;
    };
    // The board is 7 columns by 9 rows, so (6, 8) is the last cell and x = 7 or y = 9 is already
    // off it.
    const Case cases[] = {{7, 0, false}, {0, 9, false}, {-1, 0, false}, {0, -1, false}, {6, 8, true}, {0, 0, true}};
    for (const Case& c : cases) {
        haPosition* position = At(c.x, c.y);
        EXPECT_EQ(position != nullptr, c.onBoard) << c.x << "," << c.y;
        if (!position) continue;
        EXPECT_EQ(position, &model->map.positions[c.x][c.y]);
        EXPECT_EQ(position->x, c.x);
        EXPECT_EQ(position->y, c.y);
        EXPECT_EQ(position->GetMap(), &model->map);
    }
    // Two neighbouring cells with different ids show that the map's content is read with x as the
    // column and y as the row.
    EXPECT_EQ(At(2, 2)->info->id, 601);
    EXPECT_EQ(At(2, 3)->info->id, 600);
}

TEST_F(ModelTest, BattleIsBuiltFromTheSettingsWithFixedRuntimeIds) {
    const int humansIds[] = {100, 101, 102, 103};
    // Runtime ids belong to the slots, not to the beings in them: 0 to 6 humans, 7 to 13 afoul, 14
    // to 20 summoned. Empty slots have theirs too, so GetBeing can return a being that is not
    // valid.
    for (int slot = 0; slot < 7; ++slot) {
        EXPECT_EQ(Humans(slot).runtimeId, slot);
        EXPECT_EQ(Afoul(slot).runtimeId, 7 + slot);
        EXPECT_EQ(model->summoned.beings[slot].runtimeId, 14 + slot);
        EXPECT_FALSE(model->summoned.beings[slot].valid);
        EXPECT_EQ(model->GetBeing(slot), &Humans(slot));
        EXPECT_EQ(model->GetBeing(14 + slot), &model->summoned.beings[slot]);
    }
    // A being starts in the column of its slot, humans on row 0 and afoul on row 8, with full
    // health and its abilities linked back to it.
    for (int slot = 0; slot < 4; ++slot) {
        haBeing& being = Humans(slot);
        ASSERT_TRUE(being.valid);
        EXPECT_EQ(being.info->id, humansIds[slot]);
        EXPECT_EQ(being.position, At(slot, 0));
        EXPECT_EQ(At(slot, 0)->GetBeing(), &being);
        EXPECT_FLOAT_EQ(being.health, being.info->health);
        EXPECT_EQ(being.king, slot == 0);
        EXPECT_EQ(being.abilities[0].info->id, 200);
        EXPECT_EQ(being.abilities[1].info->id, 201);
        EXPECT_EQ(being.abilities[1].slot, 1);
        EXPECT_EQ(being.abilities[0].owner, &being);
        EXPECT_EQ(being.abilities[0].addonInfo, nullptr);
        EXPECT_EQ(being.player, &model->humans);
    }
    EXPECT_FALSE(Humans(4).valid);
    EXPECT_EQ(At(2, 8)->GetBeing(), &Afoul(2));
    EXPECT_EQ(At(4, 0)->GetBeing(), nullptr);
    EXPECT_EQ(model->GetBeing(21), nullptr);
    EXPECT_EQ(model->GetBeing(-1), nullptr);
    EXPECT_EQ(model->map.flagHolder, -1);
    EXPECT_EQ(model->map.captureCounter, 0);
    EXPECT_TRUE(model->IsRoot());
}

TEST_F(ModelTest, SettingsNamingMissingContentLeaveThoseSlotsEmpty) {
    // The capture has to exist before the battle starts, since that is when the missing content is
    // logged. The battle still comes up with being 100 in slot 0.
    haLogCapture log;
    model = haTest::StartBattle(501, {{100, 199}, -1}, {{128}, -1});
    EXPECT_TRUE(Humans(0).valid);
    EXPECT_FALSE(Humans(1).valid);
    EXPECT_EQ(log.CountContaining("being 199 of army slot 1"), 1);
    model = haTest::StartBattle(507, {{100}, -1}, {{128}, -1});
    EXPECT_EQ(log.CountContaining("map 507"), 1);
    EXPECT_EQ(model->map.GetFlagPosition(), nullptr);
}

TEST_F(ModelTest, CopyIsIndependentKeepsIdsAndIsSilent) {
    haRecordingListener recorder;
    recorder.Attach();
    Humans(1).AddPostEffect(Effect(Type::Attack, 2, 3));
    // The fields are written directly to give the copy something to carry over.
    At(5, 5)->trapValid = true;
    At(5, 5)->trapAbility = 221;
    model->map.captureCounter = 4;
    model->map.flagHolder = 2;
    recorder.Take();

    haGameModel copy(*model);
    EXPECT_FALSE(copy.IsRoot());
    for (int id = 0; id < haGameModel::kBeings; ++id) {
        haBeing* mine = copy.GetBeing(id);
        ASSERT_NE(mine, nullptr);
        EXPECT_NE(mine, model->GetBeing(id));
        EXPECT_EQ(mine->valid, model->GetBeing(id)->valid);
        // A copy has no listeners, so whatever is tried out on it is neither shown nor written to
        // the history.
        EXPECT_EQ(mine->listener, nullptr);
        EXPECT_EQ(mine->historyListener, nullptr);
    }
    EXPECT_EQ(copy.humans.beings[1].postEffectCount, 1);
    // The links have to be turned to the copy's own army, model and cells. One left pointing at
    // the original would let a move in the copy change the live battle.
    EXPECT_EQ(copy.humans.beings[1].player, &copy.humans);
    EXPECT_EQ(copy.humans.model, &copy);
    EXPECT_EQ(copy.humans.beings[1].abilities[0].owner, &copy.humans.beings[1]);
    EXPECT_EQ(copy.map.GetPosition(1, 0)->GetBeing(), &copy.humans.beings[1]);
    EXPECT_EQ(copy.humans.beings[1].position, copy.map.GetPosition(1, 0));
    EXPECT_EQ(copy.map.positions[5][5].trapAbility, 221);
    EXPECT_TRUE(copy.map.positions[5][5].trapValid);
    EXPECT_EQ(copy.map.positions[5][5].GetListener(), nullptr);
    EXPECT_EQ(copy.map.positions[5][5].GetMap(), &copy.map);
    EXPECT_EQ(copy.map.captureCounter, 4);
    EXPECT_EQ(copy.map.flagHolder, 2);

    // Moves, hurts and removes the being in the copy. The live one has to stay on (1, 0) with 30
    // health, and the recorder must hear nothing.
    haBeing& walker = copy.humans.beings[1];
    walker.Move(copy.map.GetPosition(1, 4), false);
    walker.ChangeHealth(-10, 200);
    walker.SetValid(false);
    EXPECT_EQ(walker.position, copy.map.GetPosition(1, 4));
    EXPECT_EQ(Humans(1).position, At(1, 0));
    EXPECT_EQ(At(1, 4)->GetBeing(), nullptr);
    EXPECT_FLOAT_EQ(Humans(1).health, 30.0f);
    EXPECT_TRUE(Humans(1).valid);
    EXPECT_TRUE(recorder.events.empty());
    // The recorder is a local, so it is detached before it goes out of scope while the model lives
    // on.
    recorder.Detach();
}

TEST_F(ModelTest, AssigningACopyBackKeepsTheLiveListenersAndRebuildsStacks) {
    haRecordingListener recorder;
    recorder.Attach();
    haGameModel snapshot(*model);
    haTest::Place(*model, Humans(2), 4, 4);
    Humans(2).ChangeHealth(-5, 200);
    recorder.Take();

    *model = snapshot;
    // The snapshot's data come back, with the being on (2, 0) and its health at 20, but not its
    // null listeners: the live model goes on reporting to the recorder.
    EXPECT_EQ(Humans(2).position, At(2, 0));
    EXPECT_EQ(At(4, 4)->GetBeing(), nullptr);
    EXPECT_EQ(At(2, 0)->GetBeing(), &Humans(2));
    EXPECT_FLOAT_EQ(Humans(2).health, 20.0f);
    EXPECT_EQ(Humans(2).listener, &recorder);
    EXPECT_EQ(At(4, 4)->GetListener(), &recorder);
    EXPECT_EQ(Humans(2).player, &model->humans);
    recorder.Detach();
}

TEST_F(ModelTest, FadedBeingKeepsItsPlaceInACopyOffEveryStack) {
    haBeing& faded = Humans(3);
    faded.AddPostEffect(Effect(Type::Fade, 2, 0, 222));
    // Builds the faded state by hand: off the stack and not valid, yet still with a position. A
    // copy that set positions from the stacks alone would lose it.
    At(3, 0)->PopBeing(faded.runtimeId);
    faded.valid = false;
    faded.position = At(3, 0);

    haGameModel copy(*model);
    EXPECT_EQ(copy.humans.beings[3].position, copy.map.GetPosition(3, 0));
    EXPECT_EQ(copy.map.GetPosition(3, 0)->beingCount, 0);
}

TEST_F(ModelTest, StackMakesRoomOnlyByRemovingACorpse) {
    // Each case: which of the two stacked beings is dead, and who must leave when a third arrives.
    struct Case {
        bool bottomDead, topDead;
        int removed;  // 0 bottom, 1 top, -1 none
    };
    const Case cases[] = {{true, false, 0}, {false, true, 1}, {true, true, 0}, {false, false, -1}};
    for (const Case& c : cases) {
        // Each case needs a new battle, because the one before may have left corpses and moved
        // beings.
        model = haTest::StartBattle(501, {{100, 101, 102, 103}, -1}, {{128}, -1});
        haBeing* stacked[2] = {&Humans(0), &Humans(1)};
        haTest::Place(*model, *stacked[0], 4, 4);
        haTest::Place(*model, *stacked[1], 4, 4);
        if (c.bottomDead) stacked[0]->health = 0;
        if (c.topDead) stacked[1]->health = 0;
        At(4, 4)->PushBeing(&Humans(3));
        haPosition* cell = At(4, 4);
        // With two living beings the push is refused: the stack is unchanged and the third being
        // keeps its old position.
        if (c.removed < 0) {
            EXPECT_EQ(cell->beingCount, 2);
            EXPECT_EQ(cell->GetBeing(), stacked[1]);
            EXPECT_EQ(Humans(3).position, At(3, 0));
            continue;
        }
        haBeing* gone = stacked[c.removed];
        haBeing* kept = stacked[1 - c.removed];
        EXPECT_FALSE(gone->valid);
        EXPECT_EQ(gone->position, nullptr);
        EXPECT_EQ(cell->beingCount, 2);
        // The survivor slides down to place 0, whichever of the two has left, and the newcomer
        // goes on top, where GetBeing finds it. With two corpses it is the bottom one that goes.
        EXPECT_EQ(cell->beings[0], kept);
        EXPECT_EQ(cell->GetBeing(), &Humans(3));
        EXPECT_EQ(Humans(3).position, cell);
    }
    // Being 3 is not on this cell, so popping it leaves the stack as it was.
    At(0, 8)->PopBeing(3);
    EXPECT_EQ(At(0, 8)->GetBeing(), &Afoul(0));
}

// A being that dies on top of a living one leaves the living one underneath: the top query
// then sees a corpse, the any query still the living being, unless it is the one excepted.
TEST_F(ModelTest, TopAndAnyLivingQueriesPartWhenTheLivingLieUnderACorpse) {
    struct Case {
        bool bottomDead, topDead;
        bool topAlive, anyAlive, anyButBottomAlive;
    };
    // In the first case the living being lies below a corpse: the top query says no, the any query
    // yes, and no again once that bottom being is excepted.
    const Case cases[] = {
        {false, true, false, true, false},
        {true, false, true, true, true},
        {true, true, false, false, false},
        {false, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bottom dead " << c.bottomDead << ", top dead " << c.topDead);
        model = haTest::StartBattle(501, {{100, 101}, -1}, {{128}, -1});
        haTest::Place(*model, Humans(0), 4, 4);
        haTest::Place(*model, Humans(1), 4, 4);
        if (c.bottomDead) Humans(0).health = 0;
        if (c.topDead) Humans(1).health = 0;
        EXPECT_EQ(At(4, 4)->TopBeingAlive(), c.topAlive);
        EXPECT_EQ(At(4, 4)->AnyBeingAlive(), c.anyAlive);
        EXPECT_EQ(At(4, 4)->AnyBeingAlive(&Humans(0)), c.anyButBottomAlive);
    }
    EXPECT_FALSE(At(4, 5)->TopBeingAlive());
    EXPECT_FALSE(At(4, 5)->AnyBeingAlive());
}

TEST_F(ModelTest, KingStrengthensItselfByTheLivingShareAndItsArmyByItsBase) {
    // King 100: attack 10, defense 4; 101: attack 6, defense 2; four valid beings.
    EXPECT_FLOAT_EQ(Humans(0).GetAttack(), 20.0f);
    // The king's base attack of 10 is added to 101's own 6, making 16, and its defense of 4 to 2,
    // making 6. The king's own 20 is 10 plus 10 times 4/4, the share of the army alive.
    EXPECT_FLOAT_EQ(Humans(1).GetAttack(), 16.0f);
    EXPECT_FLOAT_EQ(Humans(1).GetDefense(), 6.0f);
    Humans(3).health = 0;
    // Three of four are alive, so the king gets 10 + 10 * 3/4 = 17.5 attack and 4 + 4 * 3/4 = 7
    // defense. The others still gain its full base, which is why 101 reads 6 + 10 + 3 = 19 with
    // its effect.
    EXPECT_FLOAT_EQ(Humans(0).GetAttack(), 17.5f);
    EXPECT_FLOAT_EQ(Humans(0).GetDefense(), 7.0f);
    Humans(1).AddPostEffect(Effect(Type::Attack, 2, 3));
    EXPECT_FLOAT_EQ(Humans(1).GetAttack(), 19.0f);
    Humans(0).health = 0;
    // A dead king gives nothing: 6 of its own and 3 from the effect are left.
    EXPECT_FLOAT_EQ(Humans(1).GetAttack(), 9.0f);
    // An army without a king adds nothing.
    EXPECT_FLOAT_EQ(Afoul(0).GetAttack(), 9.0f);
}

TEST_F(ModelTest, StatEffectsAddUpAndNeverGoBelowZero) {
    haBeing& being = Afoul(0);  // luck 2, morale 5, speed 3, defense 3
    being.AddPostEffect(Effect(Type::Speed, 2, -9));
    being.AddPostEffect(Effect(Type::Luck, 2, 1));
    being.AddPostEffect(Effect(Type::Morale, 2, 2));
    being.AddPostEffect(Effect(Type::Defense, 2, -1.5f));
    // 3 - 9 would be -6 and is held at 0. The others are plain sums: 2 + 1, 5 + 2 and 3 - 1.5.
    EXPECT_FLOAT_EQ(being.GetSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(being.GetLuck(), 3.0f);
    EXPECT_FLOAT_EQ(being.GetMorale(), 7.0f);
    EXPECT_FLOAT_EQ(being.GetDefense(), 1.5f);
}

TEST_F(ModelTest, ChangeHealthKillsBelowOnePointAndCapsAtTheMaximum) {
    struct Case {
        float start, delta, after;
    };
    // The maximum is 30. 30 - 29.5 leaves 0.5, which is below one point and counts as death, while
    // 30 - 29 leaves exactly 1 and the being lives. Healing from 0 brings it back to life.
    const Case cases[] = {{30, -29.5f, 0}, {30, -29, 1}, {30, 50, 30}, {10, 5, 15}, {0, 10, 10}, {0, -3, 0}};
    for (const Case& c : cases) {
        Humans(1).health = c.start;
        Humans(1).ChangeHealth(c.delta, 200);
        EXPECT_FLOAT_EQ(Humans(1).health, c.after) << c.start << " + " << c.delta;
    }
}

TEST_F(ModelTest, ClampAndRoundHelpers) {
    struct Clamp {
        float health, delta, clamped;
    };
    // The result is the part of the change that can take effect: at 25 of 30 a gain of 10 becomes
    // 5, and a loss of 30 becomes -25.
    const Clamp clamps[] = {{25, 10, 5}, {25, -30, -25}, {25, -5, -5}, {30, 0, 0}, {10, 3, 3}};
    for (const Clamp& c : clamps) {
        Humans(1).health = c.health;
        EXPECT_FLOAT_EQ(ClampHealthChange(&Humans(1), c.delta), c.clamped) << c.health << " + " << c.delta;
    }
    struct Round {
        float value;
        int rounded;
    };
    // Halves go away from zero on both sides, so -2.5 gives -3 and -0.5 gives -1.
    const Round rounds[] = {{0, 0}, {2.5f, 3}, {-2.5f, -3}, {2.49f, 2}, {-0.5f, -1}, {9.0f, 9}, {6.51f, 7}};
    for (const Round& r : rounds) EXPECT_EQ(RoundHalfAway(r.value), r.rounded) << r.value;
}

TEST_F(ModelTest, SubmissionSwitchesTheSideForNearestEnemySearches) {
    // The afoul being stands two cells from (1, 0). The neighbour on (2, 0) is nearer and has to
    // win as soon as it changes sides.
    haTest::Place(*model, Afoul(0), 1, 2);
    EXPECT_EQ(model->GetNearestEnemy(&Humans(1)), &Afoul(0));
    Humans(2).AddPostEffect(Effect(Type::Submission, 2, 0, 213));
    EXPECT_EQ(Humans(2).GetSide(), haBeing::Side::Afoul);
    // Now the humans' nearest enemy is the submitted neighbour in column 2, not the afoul being.
    EXPECT_EQ(model->GetNearestEnemy(&Humans(1)), &Humans(2));
    // For the submitted being the humans are now the enemy. Those on (1, 0) and (3, 0) are equally
    // near, and the lower slot is taken.
    EXPECT_EQ(model->GetNearestEnemy(&Humans(2)), &Humans(1));
    for (int slot = 0; slot < 4; ++slot) Humans(slot).health = 0;
    EXPECT_EQ(model->GetNearestEnemy(&Afoul(0)), nullptr);
}

TEST_F(ModelTest, NearestAndFreePositionsSearchTheMoveableList) {
    haTest::Place(*model, Afoul(0), 3, 4);
    for (haPosition* cell : {At(1, 3), At(2, 3), At(2, 4), At(5, 5), At(1, 1)}) cell->SetMoveable(true);
    haTest::Place(*model, Afoul(1), 2, 4);  // living: skipped by both searches
    EXPECT_EQ(model->map.moveableCount, 5);
    // (2, 4) would be nearest to (3, 4) but is held by a living being, so the diagonal neighbour
    // (2, 3) is next.
    EXPECT_EQ(model->GetNearestPosition(&Humans(1), &Afoul(0)), At(2, 3));
    // (1,3) and (2,3) neighbour the living afoul being on (2,4); (5,5) is clear all round.
    EXPECT_EQ(model->GetFreePosition(&Humans(1)), At(5, 5));
    // A corpse neither holds a cell nor spoils its neighbours. (2, 4) can now be chosen, and (1,
    // 3) has no living being around it.
    Afoul(1).health = 0;
    EXPECT_EQ(model->GetNearestPosition(&Humans(1), &Afoul(0)), At(2, 4));
    EXPECT_EQ(model->GetFreePosition(&Humans(1)), At(1, 3));
    EXPECT_EQ(model->GetNearestPosition(&Humans(1), nullptr), nullptr);
}

TEST_F(ModelTest, ArmyIsDeadOnlyWithNoLivingBeingOnOrOffTheBoard) {
    for (int slot = 0; slot < 3; ++slot) Afoul(slot).health = 0;
    EXPECT_TRUE(model->afoul.IsDead());
    // Living but neither on the board nor faded, this being does not keep its army going. Only the
    // Fade effect added below makes it count, since a faded being will return.
    Afoul(1).health = 10;
    Afoul(1).valid = false;
    EXPECT_TRUE(model->afoul.IsDead());
    Afoul(1).AddPostEffect(Effect(Type::Fade, 2, 0, 222));
    EXPECT_FALSE(model->afoul.IsDead());
    // Counts beings on the board only, so an army can have none alive here and still not be dead.
    EXPECT_EQ(model->afoul.GetBeingsAlive(), 0);
    // A being off the board is not handed out by its order either, and orders outside the seven
    // slots give null.
    EXPECT_EQ(model->afoul.GetBeingByOrder(1), nullptr);
    EXPECT_EQ(model->afoul.GetBeingByOrder(7), nullptr);
    EXPECT_EQ(model->afoul.GetBeingByOrder(-1), nullptr);
    EXPECT_EQ(model->humans.GetKing(), &Humans(0));
    EXPECT_EQ(model->afoul.GetKing(), nullptr);
}

TEST_F(ModelTest, CaptureCounterCountsTurnStartsOfTheSameHolder) {
    haSettingsManager::Instance()->gameMode = haSettingsManager::Mode::CaptureFlag;
    ASSERT_EQ(model->map.GetFlagPosition(), At(3, 4));
    struct Step {
        int holderSlot;  // -1: the flag is empty
        bool holderDead;
        int flagHolder, counter;
    };
    // A new holder starts at 0 and gains one at each further update: being 1 goes 0, 1, 2. Being 2
    // starts again at 0, and when it dies the flag has no holder, -1. After an empty flag even the
    // earlier holder begins at 0.
    const Step steps[] = {{1, false, 1, 0}, {1, false, 1, 1}, {1, false, 1, 2}, {2, false, 2, 0},
                          {2, false, 2, 1}, {2, true, -1, 0}, {-1, false, -1, 0}, {1, false, 1, 0}};
    for (const Step& step : steps) {
        while (At(3, 4)->beingCount) At(3, 4)->PopBeing(At(3, 4)->GetBeing()->runtimeId);
        // The flag cell has just been emptied, so the holder of the previous step cannot lie under
        // the new one.
        if (step.holderSlot >= 0) {
            haBeing& holder = Humans(step.holderSlot);
            holder.health = step.holderDead ? 0.0f : 10.0f;
            haTest::Place(*model, holder, 3, 4);
        }
        model->map.UpdateCaptureFlag();
        EXPECT_EQ(model->map.flagHolder, step.flagHolder);
        EXPECT_EQ(model->map.captureCounter, step.counter);
    }
    haSettingsManager::Instance()->gameMode = haSettingsManager::Mode::KillAll;
    // Being 1 still stands on the flag and would now count to 1. In the other mode the update
    // changes neither the counter nor the holder.
    model->map.UpdateCaptureFlag();
    EXPECT_EQ(model->map.captureCounter, 0);
    EXPECT_EQ(model->map.flagHolder, 1);
}

TEST_F(ModelTest, FlagPositionIsTheFirstByColumnAndAbsentOnPlainMaps) {
    model = haTest::StartBattle(509, {{100}, -1}, {{128}, -1});
    EXPECT_EQ(model->map.GetFlagPosition(), At(3, 4));
    model = haTest::StartBattle(500, {{100}, -1}, {{128}, -1});
    EXPECT_EQ(model->map.GetFlagPosition(), nullptr);
}

// A copy is one block of bytes: every link inside it, cached ones too, must lead into the copy
// itself and still hold once the model it was copied from is gone.
TEST_F(ModelTest, CopyOfACopyOutlivesItsSourceWithEveryLinkInsideItself) {
    model = haTest::StartBattle(509, {{100, 101}, 100}, {{128}, -1});
    // Asking for the flag and the king before copying fills whatever is kept from such a search,
    // so the copies have these links to carry.
    ASSERT_NE(model->map.GetFlagPosition(), nullptr);
    ASSERT_NE(model->humans.GetKing(), nullptr);
    auto middle = std::make_unique<haGameModel>(*model);
    haGameModel last(*middle);
    // The middle model is destroyed before anything is checked. A link still leading into it would
    // now point at freed memory.
    middle.reset();

    EXPECT_EQ(last.map.GetFlagPosition(), last.map.GetPosition(3, 4));
    EXPECT_EQ(last.humans.GetKing(), &last.humans.beings[0]);
    for (const auto& column : last.map.positions)
        for (const haPosition& cell : column) {
            EXPECT_EQ(cell.GetMap(), &last.map);
            // Stack and position have to agree: each being on a cell names that very cell of the
            // last copy.
            for (int k = 0; k < cell.beingCount; ++k) EXPECT_EQ(cell.beings[k]->position, &cell);
        }
    haBeing& walker = last.humans.beings[1];
    walker.Move(last.map.GetPosition(1, 3), false);
    EXPECT_EQ(last.map.GetPosition(1, 3)->GetBeing(), &walker);
    EXPECT_EQ(last.map.GetPosition(1, 0)->GetBeing(), nullptr);
}

TEST_F(ModelTest, TargetAndMoveableListsIgnoreBadSlotsAndOverflow) {
    // The first 63 values of i reach each cell once, as 7 and 9 share no factor; i = 63 is back at
    // (0, 0). The last seven calls find the list full and are dropped.
    for (int i = 0; i < 70; ++i) model->map.AddTargetPoint(1, At(i % 7, i % 9));
    // Only lists 0 and 1 exist. Other numbers are ignored, both when adding and when clearing.
    model->map.AddTargetPoint(2, At(0, 0));
    model->map.AddTargetPoint(-1, At(0, 0));
    EXPECT_EQ(model->map.targetCount[0], 0);
    EXPECT_EQ(model->map.targetCount[1], 63);
    model->map.ClearTargets(1);
    model->map.ClearTargets(5);
    EXPECT_EQ(model->map.targetCount[1], 0);
    // Calls with false take a place in the list too: only 35 of the 70 pass true, yet it fills up
    // to 63.
    for (int i = 0; i < 70; ++i) At(i % 7, i % 9)->SetMoveable(i % 2 == 0);
    EXPECT_EQ(model->map.moveableCount, 63);
    // (0,0) was marked last at i = 63, with false.
    EXPECT_FALSE(At(0, 0)->moveable);
    // (1, 1) was marked false at i = 1 and true at i = 64. The flag on the cell follows the last
    // call even when the list has no room left.
    EXPECT_TRUE(At(1, 1)->moveable);
}

TEST_F(ModelTest, FlierJumpsAndWalkerWalksItsPathToTheDestination) {
    Humans(2).Move(At(2, 5), false);
    EXPECT_EQ(Humans(2).position, At(2, 5));
    EXPECT_EQ(At(2, 0)->GetBeing(), nullptr);

    Humans(1).Move(At(1, 3), false);
    EXPECT_EQ(Humans(1).position, At(1, 3));
    EXPECT_EQ(At(1, 3)->GetBeing(), &Humans(1));
    EXPECT_EQ(At(1, 0)->beingCount, 0);
    // The path manager is shared, so the steps of a finished walk must not be left for the next
    // one.
    EXPECT_EQ(haPathManager::Instance()->pathCount, 0);
}

TEST_F(ModelTest, WalkerToAWalledInCellStillEndsOnIt) {
    // (6,8) is walled in by living beings on (5,8), (6,7) and (5,7).
    haTest::Place(*model, Humans(0), 5, 7);
    haTest::Place(*model, Humans(3), 6, 7);
    haTest::Place(*model, Afoul(2), 5, 8);
    // No path leads there. The move must still put the being on the cell it was sent to, or the
    // model would differ from the order given.
    Humans(1).Move(At(6, 8), false);
    EXPECT_EQ(Humans(1).position, At(6, 8));
    EXPECT_EQ(At(6, 8)->GetBeing(), &Humans(1));
}

TEST_F(ModelTest, WalkingIntoADeadlyTrapEndsTheMoveOnTheTrap) {
    auto rolls = haScopedRandom::Rolls({0.5f});
    haPosition* trap = At(1, 2);
    // Ability and kind are filled in before the trap is switched on. It lies on the straight way
    // from (1, 0) to (1, 5), so the walker has to cross it.
    trap->trapAbility = 221;
    trap->trapKind = haPosition::kTrapOneShot;
    trap->SetTrapValid(true);
    Humans(1).Move(At(1, 5), false);
    EXPECT_FLOAT_EQ(Humans(1).health, 0.0f);
    // Death stops the walk: the being lies on the trap's cell, the destination stays empty, and
    // the one-shot trap is spent.
    EXPECT_EQ(Humans(1).position, trap);
    EXPECT_EQ(trap->GetBeing(), &Humans(1));
    EXPECT_EQ(At(1, 5)->GetBeing(), nullptr);
    EXPECT_FALSE(trap->trapValid);
}

TEST_F(ModelTest, EveryStepAppliesItsCell) {
    auto rolls = haScopedRandom::Rolls({0.5f});
    // (2,2) is a cell of ability 223, which harms whoever enters it.
    haTest::Place(*model, Humans(3), 2, 1);
    // The way from (2, 1) to (2, 3) leads over (2, 2). The being is harmed in passing, not only
    // where it stops, and still arrives. The exact loss is left open.
    Humans(3).Move(At(2, 3), false);
    EXPECT_LT(Humans(3).health, Humans(3).info->health);
    EXPECT_EQ(Humans(3).position, At(2, 3));
}

}  // namespace
