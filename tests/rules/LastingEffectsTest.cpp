// Lasting effects: how they are stored, count down, act at turn starts and end; traps and cells.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "haAbilityTestBoard.h"
#include "haBattleSave.h"
#include "haRandom.h"

using namespace haAbilityTest;
using Type = haAbility::Type;

namespace {

// Looks only at the start of each event, so a bare name such as "OnHealthChanged" matches whatever
// arguments follow, while a full "OnTrap(213,3,6,0)" pins them all.
bool Contains(const std::vector<std::string>& events, const std::string& prefix) {
    for (const std::string& event : events)
        if (event.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace

// Caster C (scout) at (3, 3), target T (brute) at (3, 4), a second brute U at (5, 1).
class AbilityLastingEffectsTest : public haAbilityTestBoard {
protected:
    // The base fixture is set up before Start builds the battle. Slots decide the runtime ids in
    // the expected events: C is 0, T is 7, U is 8 and the first summoned being is 14.
    void SetUp() override {
        haAbilityTestBoard::SetUp();
        Start({{Scout}}, {{Brute, Brute}});
        Place(C(), 3, 3);
        Place(T(), 3, 4);
        Place(U(), 5, 1);
    }
    haBeing* C() { return Human(0); }
    haBeing* T() { return Afoul(0); }
    haBeing* U() { return Afoul(1); }
    // The caster is C whoever's turn it is, and the queue is not moved. A test that needs another
    // caster or an altered record calls ParseType itself.
    void Use(int abilityId, int x, int y) { controller->ParseType(*model, C(), Record(abilityId), At(x, y)); }
    void Use(Type type, int x, int y) { Use(OfTypeId(type), x, y); }
    // Runs the turn-start work of one being without moving the queue, so a test can spend several
    // of its turns in a row.
    void TurnStart(haBeing* being, int times = 1) {
        for (int i = 0; i < times; ++i) controller->UpdateRunning(*model, being);
    }
    bool InQueue(const haBeing* being) {
        for (int i = 0; i < model->queue.GetCount(); ++i)
            if (model->queue.GetId(i) == being->runtimeId) return true;
        return false;
    }
};

// ---- storing ----

TEST_F(AbilityLastingEffectsTest, ASixthEffectFindsNoRoomAmongProtectedTypesButIsShown) {
    // These five types fill all the slots and may not be pushed out, so Attack finds no place. The
    // event still goes out with T's id 7, power 10 and ability 241.
    for (Type type : {Type::Fate, Type::Submission, Type::Pass, Type::Madness, Type::Uncontrolled})
        GiveEffect(T(), OfTypeId(type), 3);
    Listen();
    Use(Type::Attack, 3, 4);
    EXPECT_EQ(T()->postEffectCount, 5);
    EXPECT_FALSE(T()->IsPostEff(Type::Attack));
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"OnPostEffect(7,10,241)"});
}

TEST_F(AbilityLastingEffectsTest, ANewEffectOfAPresentTypeReplacesIt) {
    Use(Type::Attack, 3, 4);
    // One turn is spent first so that the old effect is partly used up. The new one must bring its
    // whole duration of 4 and its own power: attack reads 20, not 10 + 20, and four more turn
    // starts end it.
    TurnStart(T());
    haAbility::Info stronger = Record(OfTypeId(Type::Attack));
    stronger.power = 20;
    stronger.duration = 4;
    controller->ParseType(*model, C(), stronger, At(3, 4));

    ASSERT_EQ(T()->postEffectCount, 1);
    EXPECT_FLOAT_EQ(T()->GetAttack(), 20.0f);
    EXPECT_EQ(T()->GetPostEff(Type::Attack)->duration, 4);
    TurnStart(T(), 4);
    EXPECT_FLOAT_EQ(T()->GetAttack(), 0.0f);
    EXPECT_EQ(T()->postEffectCount, 0);
}

// ---- counting down ----

TEST_F(AbilityLastingEffectsTest, AHealthEffectOfThreeTurnsDealsTwiceWithThePowerRolledAtTheHit) {
    // Immediate hit: luck, power (pure end), chance; then the lasting power at the far end.
    auto rolls = haScopedRandom::Rolls({0.9f, 1.0f, 1.0f, 0.0f, 1.0f});
    Use(Venom, 3, 4);
    EXPECT_FLOAT_EQ(T()->health, 90.0f);
    ASSERT_TRUE(T()->IsPostEff(Type::Health));
    // The last roll fixes -20 in the stored effect, and later turn starts take it from there.
    // Health goes 90, 70, 50, and the third start only removes the effect.
    EXPECT_FLOAT_EQ(T()->GetPostEff(Type::Health)->power, -20.0f);

    Listen();
    TurnStart(T());
    EXPECT_FLOAT_EQ(T()->health, 70.0f);
    TurnStart(T());
    EXPECT_FLOAT_EQ(T()->health, 50.0f);
    // Drops the events of the two damaging turns, so the last check speaks of the third turn start
    // alone.
    recorder.Take();
    TurnStart(T());
    EXPECT_FLOAT_EQ(T()->health, 50.0f);
    EXPECT_FALSE(T()->IsPostEff(Type::Health));
    EXPECT_FALSE(Contains(recorder.Take(), "OnHealthChanged"));
}

TEST_F(AbilityLastingEffectsTest, FateKillsAtTheSecondTurnStart) {
    Use(Type::Fate, 3, 4);
    TurnStart(T());
    EXPECT_FLOAT_EQ(T()->health, 100.0f);
    TurnStart(T());
    EXPECT_FLOAT_EQ(T()->health, 0.0f);
    EXPECT_EQ(T()->postEffectCount, 0);
}

TEST_F(AbilityLastingEffectsTest, ASummonedBeingWhoseTimeIsUpLeavesBeforeItCanAct) {
    model->queue.InitQueue();
    Use(Type::Call, 5, 5);
    haBeing* called = Summoned(0);
    ASSERT_TRUE(InQueue(called));
    model->queue.PutBeingToPos(called->runtimeId, 0);
    called->GetPostEff(Type::Call)->duration = 1;
    Listen();

    // The queue itself is moved here, because the expiry must take the being off the board and out
    // of the queue before the next one to act is handed out. The pointer stays usable: the slot in
    // the summoned army outlives its being.
    model->queue.MoveQueue();
    EXPECT_FALSE(called->valid);
    EXPECT_EQ(On(5, 5), nullptr);
    EXPECT_FALSE(InQueue(called));
    EXPECT_NE(model->queue.GetBeingFromQueue(), called);
    EXPECT_TRUE(Contains(recorder.Take(), "OnValid(14,5,5,0)"));
}

TEST_F(AbilityLastingEffectsTest, ATransformEndsWithAnnouncementsToTheBoardAndTheHistory) {
    Use(Type::Transform, 3, 4);
    // The target takes the kind of its caster, here the scout C. Two turn starts leave it so; the
    // third gives back both the kind and the abilities.
    ASSERT_EQ(T()->info->id, Scout);
    TurnStart(T(), 2);
    EXPECT_EQ(T()->info->id, Scout);
    Listen();
    TurnStart(T());
    EXPECT_EQ(T()->info->id, Brute);
    EXPECT_EQ(T()->abilities[0].info->id, Strike);
    std::vector<std::string> events = recorder.Take();
    std::vector<std::string> expected = {"OnNewEffectsLayer()", "OnTransform(7)", "OnNewEffectsLayer()",
                                         "History.OnTransform(7)"};
    // Without four events the iterator range below would run past the end. Events after the fourth
    // are left open.
    ASSERT_GE(events.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 4), expected);
}

TEST_F(AbilityLastingEffectsTest, KillingATransformedBeingRevertsItSilently) {
    Use(Type::Transform, 3, 4);
    // Two cells in list 0 act as a marker: if the revert at death worked out T's targets, the
    // count checked at the end would no longer be 2.
    Targets(0, {At(3, 4), At(5, 1)});
    Listen();
    auto rolls = haScopedRandom::Rolls({1.0f});
    Use(Doom, 3, 4);
    EXPECT_FLOAT_EQ(T()->health, 0.0f);
    EXPECT_EQ(T()->info->id, Brute);
    EXPECT_EQ(T()->postEffectCount, 0);
    EXPECT_FALSE(Contains(recorder.Take(), "OnTransform"));
    // The corpse's reach is not worked out over the acting being's lists.
    EXPECT_EQ(model->map.targetCount[0], 2);
}

TEST_F(AbilityLastingEffectsTest, TransformingATransformedBeingKeepsItsOwnKindToReturnTo) {
    Start({{Scout, Squire}}, {{Brute}});
    Place(Human(0), 3, 3);
    Place(Human(1), 2, 3);
    Place(Afoul(0), 3, 4);
    controller->ParseType(*model, Human(0), Record(OfTypeId(Type::Transform)), At(3, 4));
    controller->ParseType(*model, Human(1), Record(OfTypeId(Type::Transform)), At(3, 4));
    EXPECT_EQ(Afoul(0)->info->id, Squire);
    // T was a scout when the squire's transform hit, but the new effect must link to the brute
    // underneath, or T would end as a scout.
    EXPECT_EQ(Afoul(0)->GetPostEff(Type::Transform)->linkedId, Brute);
}

// ---- fading ----

TEST_F(AbilityLastingEffectsTest, AFadedBeingReturnsBesideItsPlaceAndStrikesWhoeverTookIt) {
    // Leaves C with 60 health. The strike on its return takes the same 60 from U, 100 - 60 = 40,
    // which is the -60 in the expected event.
    C()->ChangeHealth(-40.0f, -1);
    Use(Type::Fade, 5, 5);
    TurnStart(C());
    EXPECT_FALSE(C()->valid);
    Place(U(), 5, 5);
    Listen();

    TurnStart(C());
    EXPECT_TRUE(C()->valid);
    // (5, 5) is held; the first free neighbour is (4, 5).
    EXPECT_EQ(On(4, 5), C());
    EXPECT_FLOAT_EQ(U()->health, 40.0f);
    EXPECT_FALSE(C()->IsPostEff(Type::Fade));
    EXPECT_TRUE(Contains(recorder.Take(), "OnHealthChanged(8,-60,0,260)"));
}

TEST_F(AbilityLastingEffectsTest, AFadedBeingIsUntouchedByTheCellItWillReturnTo) {
    Use(Type::Fade, 6, 4);
    // (6, 4) is an ability cell that costs a being standing there 5 health per turn start. C is
    // leaving the board at this moment, so its health must stay at 100.
    TurnStart(C());
    EXPECT_FLOAT_EQ(C()->health, 100.0f);
    EXPECT_FALSE(C()->valid);
}

TEST_F(AbilityLastingEffectsTest, AFadedBeingWithNowhereToReturnStaysFadedAndTriesAgain) {
    Use(Type::Fade, 5, 5);
    TurnStart(C());
    // No free cell anywhere: U stands on every empty one (no real battle fills all 63).
    std::vector<haPosition*> filled;
    // U is written straight into the cells, which leaves its own position alone. Cells already in
    // use are skipped, so that undoing the list later clears only what was added here.
    for (auto& column : model->map.positions) {
        for (haPosition& cell : column) {
            if (cell.beingCount != 0) continue;
            cell.beings[0] = U();
            cell.beingCount = 1;
            filled.push_back(&cell);
        }
    }
    TurnStart(C());
    EXPECT_FALSE(C()->valid);
    ASSERT_TRUE(C()->IsPostEff(Type::Fade));
    // The duration is held at 1 instead of running out. The effect is then still there at the next
    // turn start, when the return is tried again.
    EXPECT_EQ(C()->GetPostEff(Type::Fade)->duration, 1);

    for (haPosition* cell : filled) {
        cell->beings[0] = nullptr;
        cell->beingCount = 0;
    }
    TurnStart(C());
    EXPECT_TRUE(C()->valid);
    EXPECT_EQ(On(5, 5), C());
}

// ---- traps, bad cells and ability cells ----

TEST_F(AbilityLastingEffectsTest, ATrapStrikesOnce) {
    Use(Snare, 3, 6);
    Listen();
    auto rolls = haScopedRandom::Rolls({1.0f});
    // The trap on (3, 6) lies between (3, 4) and (3, 7). T loses 20 health there, survives and
    // walks on to its destination, while the trap switches itself off.
    T()->Move(At(3, 7), false);
    EXPECT_EQ(On(3, 7), T());
    EXPECT_FLOAT_EQ(T()->health, 80.0f);
    EXPECT_FALSE(At(3, 6)->trapValid);
    std::vector<std::string> events = recorder.Take();
    EXPECT_TRUE(Contains(events, "OnTrap(213,3,6,0)"));
    EXPECT_TRUE(Contains(events, "History.OnTrap(213,3,6,0)"));

    Place(U(), 3, 5);
    U()->Move(At(3, 6), false);
    EXPECT_FLOAT_EQ(U()->health, 100.0f);
}

TEST_F(AbilityLastingEffectsTest, ABadCellStrikesAtEveryTurnStartUntilItsLifetimeIsUp) {
    auto rolls = haScopedRandom::Rolls({1.0f});
    Use(Acid, 5, 5);
    ASSERT_TRUE(At(5, 5)->trapValid);
    TurnStart(C());
    EXPECT_TRUE(At(5, 5)->trapValid);
    EXPECT_EQ(At(5, 5)->trapLifetime, 1);

    Place(U(), 5, 5);
    // The lifetime runs down at U's turn start as it did at C's. It stood at 1, so this start
    // still strikes for 8 and then ends the cell; the next one costs nothing.
    TurnStart(U());
    EXPECT_FLOAT_EQ(U()->health, 92.0f);
    EXPECT_FALSE(At(5, 5)->trapValid);
    TurnStart(U());
    EXPECT_FLOAT_EQ(U()->health, 92.0f);
}

// A resumed battle, or one the browser's worker searches, is built from its description.
TEST_F(AbilityLastingEffectsTest, ABadCellWearsOffAsWellInTheBattleBuiltFromItsDescription) {
    Use(Acid, 5, 5);
    std::string problem;
    std::unique_ptr<haGameModel> rebuilt =
        haBattleSave::RebuildBattle(haBattleSave::Instance()->DescribeBattle(*model), problem);
    ASSERT_TRUE(rebuilt) << problem;
    haPosition* cell = rebuilt->map.GetPosition(5, 5);
    ASSERT_TRUE(cell->trapValid);
    // The rebuilt battle has beings of its own, so the caster is looked up by runtime id instead
    // of passing C's pointer from the other model.
    haBeing* caster = rebuilt->GetBeing(C()->runtimeId);
    controller->UpdateRunning(*rebuilt, caster);
    EXPECT_EQ(cell->trapLifetime, 1);
    controller->UpdateRunning(*rebuilt, caster);
    EXPECT_FALSE(cell->trapValid);
}

TEST_F(AbilityLastingEffectsTest, ABadCellOfNoLifetimeLastsOneTurnStart) {
    haAbility::Info brief = Record(Acid);
    brief.duration = 0;
    controller->ParseType(*model, C(), brief, At(5, 5));
    ASSERT_TRUE(At(5, 5)->trapValid);
    TurnStart(C());
    EXPECT_FALSE(At(5, 5)->trapValid);
}

TEST_F(AbilityLastingEffectsTest, AnAbilityCellActsOnWhoeverStartsItsTurnThere) {
    auto rolls = haScopedRandom::Rolls({1.0f});
    Place(U(), 6, 4);
    TurnStart(U());
    EXPECT_FLOAT_EQ(U()->health, 95.0f);
    TurnStart(U());
    EXPECT_FLOAT_EQ(U()->health, 90.0f);
}

// ---- madness ----

TEST_F(AbilityLastingEffectsTest, AMadBeingStrikesTheNearestOfItsTargets) {
    Start({{Scout, Scout}}, {{Brute}});
    Place(Human(0), 3, 2);
    Place(Human(1), 2, 4);
    Place(Afoul(0), 3, 4);
    GiveEffect(Afoul(0), OfTypeId(Type::Madness), 3);
    // The farther being is listed first: (3, 2) is two cells from (3, 4), (2, 4) only one. Taking
    // the first entry would hit the wrong one.
    Targets(0, {At(3, 2), At(2, 4)});
    auto rolls = haScopedRandom::Rolls({1.0f});
    controller->UpdateMadness(*model, Afoul(0));
    EXPECT_FLOAT_EQ(Human(1)->health, 90.0f);
    EXPECT_FLOAT_EQ(Human(0)->health, 100.0f);
}

TEST_F(AbilityLastingEffectsTest, AMadBeingWithNoTargetWalksTowardsTheNearestEnemy) {
    Place(T(), 3, 7);
    GiveEffect(T(), OfTypeId(Type::Uncontrolled), 3);
    // The reachable cells are worked out while the target list is emptied, so walking is all that
    // is left to T. It starts 4 cells from C, a squared distance of 16, and has to end below that.
    haGameController::Instance()->UpdateMovePositions(model, T());
    Targets(0, {});
    controller->UpdateMadness(*model, T());
    EXPECT_NE(T()->position, At(3, 7));
    int dx = T()->position->x - 3;
    int dy = T()->position->y - 3;
    EXPECT_LT(dx * dx + dy * dy, 16);
    EXPECT_FLOAT_EQ(C()->health, 100.0f);
}
