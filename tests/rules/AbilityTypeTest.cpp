// Every ability type on one small board: its immediate effect and what it leaves behind.
//
//   row 5   . . . E . . .      C caster (scout), A ally (scout), T target, E behind it, F beside it
//   row 4   . . . T F . .      (brutes, neutral, 100 health). Rolls are 1.0 unless a case says
//   row 3   . . A C . . .      otherwise: no luck, the pure end of every spread, full hits.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "haAbilityTestBoard.h"
#include "haRandom.h"

using namespace haAbilityTest;
using Type = haAbility::Type;

// TypeCase holds callbacks on the fixture and the fixture is parameterised by TypeCase, so one of
// the two has to be named before it is defined.
class AbilityTypeTest;

struct TypeCase {
    Type type;
    int x, y;
    std::function<void(AbilityTypeTest&)> check;
    std::function<void(AbilityTypeTest&)> setup = nullptr;
    std::vector<float> rolls = {1.0f};
};

class AbilityTypeTest : public haAbilityTestBoard, public ::testing::WithParamInterface<TypeCase> {
public:
    void SetUp() override {
        haAbilityTestBoard::SetUp();
        Start({{Scout, Scout}}, {{Brute, Brute, Brute}});
        Place(C(), 3, 3);
        Place(A(), 2, 3);
        Place(T(), 3, 4);
        Place(E(), 3, 5);
        Place(F(), 4, 4);
    }
    // Goes to ParseType with the type's own record, always cast by C. The setups use it as well to
    // put earlier effects in place. It is public like the rest, since the callbacks in Cases() are
    // not members.
    void Use(Type type, int x, int y) { controller->ParseType(*model, C(), Record(OfTypeId(type)), At(x, y)); }

    haBeing* C() { return Human(0); }
    haBeing* A() { return Human(1); }
    haBeing* T() { return Afoul(0); }
    haBeing* E() { return Afoul(1); }
    haBeing* F() { return Afoul(2); }
    // A count rather than a yes or no, so that a record stored twice is noticed.
    int EffectCount(haBeing* being, Type type) {
        int count = 0;
        for (int i = 0; i < being->postEffectCount; ++i) count += being->postEffects[i].type == type;
        return count;
    }
    // The type's record is stored on the being for its full duration.
    void ExpectLasting(haBeing* being, Type type) {
        ASSERT_EQ(EffectCount(being, type), 1) << "on being " << being->runtimeId;
        EXPECT_EQ(being->GetPostEff(type)->duration, Record(OfTypeId(type)).duration);
    }
};

// Setup first, then the script, then the use: in the other order the setup would use up rolls
// meant for the tested ability.
TEST_P(AbilityTypeTest, ImmediateAndLastingEffect) {
    const TypeCase& c = GetParam();
    if (c.setup) c.setup(*this);
    auto rolls = haScopedRandom::Rolls(c.rolls);
    Use(c.type, c.x, c.y);
    c.check(*this);
}

namespace {

using Board = AbilityTypeTest;

void ExpectOnlyMarker(haBeing* being) {
    EXPECT_EQ(being->postEffectCount, 0) << "a record of duration 0 or 1 is shown, not stored";
}

// Each row gives type, aimed cell and check; setup and rolls follow where the defaults do not fit.
// The checks get the fixture of the running test as their argument, so the table itself holds no
// board and can be built before any test starts.
std::vector<TypeCase> Cases() {
    return {
        {Type::Health, 3, 4,
         [](Board& t) {
             EXPECT_FLOAT_EQ(t.T()->health, 90.0f);
             ExpectOnlyMarker(t.T());
         }},
        {Type::Attack, 2, 3,
         [](Board& t) {
             EXPECT_FLOAT_EQ(t.A()->GetAttack(), 10.0f);
             t.ExpectLasting(t.A(), Type::Attack);
         }},
        {Type::Defense, 2, 3,
         [](Board& t) {
             EXPECT_FLOAT_EQ(t.A()->GetDefense(), 10.0f);
             t.ExpectLasting(t.A(), Type::Defense);
         }},
        {Type::Luck, 2, 3,
         [](Board& t) {
             EXPECT_FLOAT_EQ(t.A()->GetLuck(), 5.0f);
             t.ExpectLasting(t.A(), Type::Luck);
         }},
        {Type::Speed, 3, 4,
         [](Board& t) {
             EXPECT_FLOAT_EQ(t.T()->GetSpeed(), 2.0f);
             t.ExpectLasting(t.T(), Type::Speed);
         }},
        {Type::Recovery, 3, 5,
         [](Board& t) {
             // E comes right after the caster, ahead of the beings it followed.
             EXPECT_EQ(t.model->queue.GetId(t.model->queue.GetCurrent() + 1), t.E()->runtimeId);
             // Still five entries: the being was moved in the queue, not added a second time.
             EXPECT_EQ(t.model->queue.GetCount(), 5);
             ExpectOnlyMarker(t.E());
         },
         [](Board& t) { t.model->queue.InitQueue(); }},
        {Type::Teleport, 5, 5,
         [](Board& t) {
             // The being must stand in one cell only, so the old cell is checked to be empty. The
             // record stays with the caster, though an empty cell was aimed at.
             EXPECT_EQ(t.On(5, 5), t.C());
             EXPECT_EQ(t.On(3, 3), nullptr);
             t.ExpectLasting(t.C(), Type::Teleport);
         }},
        {Type::Discarding, 3, 4,
         [](Board& t) {
             // The push goes straight away from the caster: (3, 3) to (3, 4) continues to (3, 5).
             // The setup moves E away, because it starts on the very cell the target is pushed to.
             EXPECT_EQ(t.On(3, 5), t.T());
             EXPECT_EQ(t.On(3, 4), nullptr);
             ExpectOnlyMarker(t.T());
         },
         [](Board& t) { t.Place(t.E(), 6, 6); }},
        {Type::Fate, 3, 4,
         [](Board& t) {
             EXPECT_FLOAT_EQ(t.T()->health, 100.0f);
             t.ExpectLasting(t.T(), Type::Fate);
         }},
        {Type::Submission, 3, 4,
         [](Board& t) {
             EXPECT_EQ(t.T()->GetSide(), haBeing::Side::Humans);
             t.ExpectLasting(t.T(), Type::Submission);
         }},
        {Type::Pass, 3, 4, [](Board& t) { t.ExpectLasting(t.T(), Type::Pass); }},
        {Type::Blocking, 3, 4, [](Board& t) { t.ExpectLasting(t.T(), Type::Blocking); }},
        {Type::Freezing, 3, 4, [](Board& t) { t.ExpectLasting(t.T(), Type::Freezing); }},
        {Type::Supervision, 2, 3, [](Board& t) { t.ExpectLasting(t.A(), Type::Supervision); }},
        {Type::Madness, 3, 4, [](Board& t) { t.ExpectLasting(t.T(), Type::Madness); }},
        {Type::Call, 5, 5,
         [](Board& t) {
             haBeing* called = t.Summoned(0);
             ASSERT_TRUE(called->valid);
             EXPECT_EQ(t.On(5, 5), called);
             EXPECT_EQ(called->info->id, Skeleton);
             EXPECT_EQ(t.model->queue.GetId(t.model->queue.GetCount() - 1), called->runtimeId);
             t.ExpectLasting(called, Type::Call);
         }},
        {Type::Reflection, 2, 3, [](Board& t) { t.ExpectLasting(t.A(), Type::Reflection); }},
        {Type::Trap, 5, 5,
         [](Board& t) {
             // The trap lives in the cell, not on a being: the cell keeps the ability's id and a
             // power of -20.
             const haPosition* cell = t.At(5, 5);
             EXPECT_TRUE(cell->trapValid);
             EXPECT_EQ(cell->trapKind, haPosition::kTrapOneShot);
             EXPECT_EQ(cell->trapAbility, OfTypeId(Type::Trap));
             EXPECT_FLOAT_EQ(cell->trapPower, -20.0f);
         }},
        {Type::Transform, 3, 4,
         [](Board& t) {
             EXPECT_EQ(t.T()->info->id, Scout);
             EXPECT_EQ(t.T()->abilities[0].info->id, Arrow);
             EXPECT_FLOAT_EQ(t.T()->health, 100.0f);
             t.ExpectLasting(t.T(), Type::Transform);
             // The link keeps the former kind's id. The DisenchantNeg case shows the way back:
             // once the effect is removed, the being is of that kind again.
             EXPECT_EQ(t.T()->GetPostEff(Type::Transform)->linkedId, Brute);
         }},
        {Type::Fade, 5, 5,
         [](Board& t) {
             EXPECT_FALSE(t.C()->valid);
             EXPECT_EQ(t.On(3, 3), nullptr);
             EXPECT_EQ(t.On(5, 5), nullptr);
             // The faded being is in no cell, but its own position already names the aimed one, so
             // the two sides of the link differ while it is away.
             EXPECT_EQ(t.C()->position, t.At(5, 5));
             t.ExpectLasting(t.C(), Type::Fade);
         }},
        {Type::DoubleAttack, 2, 3, [](Board& t) { t.ExpectLasting(t.A(), Type::DoubleAttack); }},
        {Type::Rebuff, 2, 3, [](Board& t) { t.ExpectLasting(t.A(), Type::Rebuff); }},
        {Type::Morale, 2, 3,
         [](Board& t) {
             EXPECT_FLOAT_EQ(t.A()->GetMorale(), 5.0f);
             t.ExpectLasting(t.A(), Type::Morale);
         }},
        // k = 63 r truncated = 40: column 40 mod 7 = 5, row 40 div 9 = 4.
        {Type::Storm, 3, 4,
         [](Board& t) {
             // 40.5 lies in the middle of the step for k = 40, so float rounding cannot tip the
             // truncation to 39 or 41.
             EXPECT_EQ(t.On(5, 4), t.T());
             ExpectOnlyMarker(t.T());
         },
         nullptr, {40.5f / 63.0f}},
        {Type::Redirection, 3, 4, [](Board& t) { t.ExpectLasting(t.T(), Type::Redirection); }},
        // The first free cell around the caster, in neighbour order, is (4, 3).
        {Type::Pulling, 3, 4,
         [](Board& t) {
             EXPECT_EQ(t.On(4, 3), t.T());
             ExpectOnlyMarker(t.T());
         }},
        // Far against near: 1.5 times -10, on the line (3, 4) and then the target (3, 5).
        {Type::Perforator, 3, 5,
         [](Board& t) {
             EXPECT_FLOAT_EQ(t.T()->health, 85.0f);
             EXPECT_FLOAT_EQ(t.E()->health, 85.0f);
             EXPECT_FLOAT_EQ(t.F()->health, 100.0f);
             EXPECT_EQ(t.E()->postEffectCount, 0);
         }},
        {Type::Effect, 3, 4,
         [](Board& t) {
             EXPECT_FLOAT_EQ(t.T()->health, 100.0f);
             ExpectOnlyMarker(t.T());
         }},
        // The clone stands on the first free cell around the target, (2, 4).
        {Type::Clone, 3, 4,
         [](Board& t) {
             haBeing* clone = t.Summoned(0);
             ASSERT_TRUE(clone->valid);
             EXPECT_EQ(t.On(2, 4), clone);
             EXPECT_EQ(clone->info->id, Brute);
             // The setup brought the original down to 60, so this tells a copy of the current
             // health from a fresh brute's 100.
             EXPECT_FLOAT_EQ(clone->health, 60.0f);
             t.ExpectLasting(clone, Type::Clone);
             EXPECT_EQ(t.T()->postEffectCount, 0);
         },
         [](Board& t) { t.T()->ChangeHealth(-40.0f, -1); }},
        {Type::Resurrection, 3, 5,
         [](Board& t) {
             EXPECT_FLOAT_EQ(t.E()->health, 50.0f);
             EXPECT_EQ(t.E()->postEffectCount, 0);
         },
         [](Board& t) { t.E()->ChangeHealth(-100.0f, -1); }},
        {Type::BadCell, 3, 4,
         [](Board& t) {
             // One use does two things: it marks the cell for a lifetime of 2 and takes 10 points
             // from the being that stands there.
             const haPosition* cell = t.At(3, 4);
             EXPECT_TRUE(cell->trapValid);
             EXPECT_EQ(cell->trapKind, haPosition::kTrapBadCell);
             EXPECT_EQ(cell->trapLifetime, 2);
             EXPECT_FLOAT_EQ(t.T()->health, 90.0f);
             EXPECT_EQ(t.T()->postEffectCount, 0);
         }},
        {Type::DisenchantNeg, 3, 4,
         [](Board& t) {
             // Removing the transformation also undoes it, so the target is a brute again. Of the
             // three effects from the setup only Attack, which raises a stat, is left.
             EXPECT_EQ(t.T()->info->id, Brute);
             EXPECT_FALSE(t.T()->IsPostEff(Type::Transform));
             EXPECT_FALSE(t.T()->IsPostEff(Type::Speed));
             EXPECT_TRUE(t.T()->IsPostEff(Type::Attack));
         },
         [](Board& t) {
             t.Use(Type::Transform, 3, 4);
             t.Use(Type::Speed, 3, 4);
             t.Use(Type::Attack, 3, 4);
         }},
        {Type::DisenchantPos, 3, 4,
         [](Board& t) {
             // The mirror of the case before, with the same Speed and Attack effects: this time
             // Attack goes and Speed stays.
             EXPECT_FALSE(t.T()->IsPostEff(Type::Attack));
             EXPECT_TRUE(t.T()->IsPostEff(Type::Speed));
         },
         [](Board& t) {
             t.Use(Type::Speed, 3, 4);
             t.Use(Type::Attack, 3, 4);
         }},
        {Type::Conversion, 2, 3,
         [](Board& t) {
             // The ability is aimed at the ally, but the effect sits on the caster and names the
             // ally as the one to take its harm.
             t.ExpectLasting(t.C(), Type::Conversion);
             EXPECT_EQ(t.C()->GetPostEff(Type::Conversion)->linkedId, t.A()->runtimeId);
             EXPECT_EQ(t.A()->postEffectCount, 0);
         }},
        {Type::Uncontrolled, 3, 4, [](Board& t) { t.ExpectLasting(t.T(), Type::Uncontrolled); }},
        // The caster and its ally stand in the blast too; once the caster is hit, at 90 % health
        // it deals 90 % to the cells after its own.
        {Type::Explosion, 3, 4,
         [](Board& t) {
             // T, F and the caster itself are hit while it still has full health: 10 points each.
             // For E and A 10 * 0.9 = 9, so the order of the cells decides these numbers.
             for (haBeing* being : {t.T(), t.F(), t.C()}) EXPECT_FLOAT_EQ(being->health, 90.0f) << being->runtimeId;
             for (haBeing* being : {t.E(), t.A()}) EXPECT_FLOAT_EQ(being->health, 91.0f) << being->runtimeId;
             for (haBeing* being : {t.T(), t.E(), t.F(), t.C(), t.A()}) EXPECT_EQ(being->postEffectCount, 0);
         }},
        {Type::TwoStage, 3, 4,
         [](Board& t) {
             // The second stage reaches E, directly behind the target, and not F at its side.
             EXPECT_FLOAT_EQ(t.T()->health, 90.0f);
             EXPECT_FLOAT_EQ(t.E()->health, 90.0f);
             EXPECT_FLOAT_EQ(t.F()->health, 100.0f);
             EXPECT_EQ(t.T()->postEffectCount, 0);
         }},
    };
}

}  // namespace

// The name comes from the type's number alone, so each type may have one row in Cases(); a second
// row would repeat a name, which GoogleTest rejects.
INSTANTIATE_TEST_SUITE_P(EveryType, AbilityTypeTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return "Type" + std::to_string(static_cast<int>(info.param.type)); });

// A summoned being stripped of its time by Unmaking no longer leaves when it dies; once its corpse
// is pushed off a full stack its slot looks free while its turn is still queued. Calling into that
// slot must not queue the same id twice.
TEST_F(haAbilityTestBoard, CallIntoSlotOfCrowdedOutCorpseQueuesItOnce) {
    Start({{Scout}}, {{Brute, Brute}});
    Place(Human(0), 3, 3);
    Place(Afoul(0), 3, 4);
    model->queue.InitQueue();
    auto rolls = haScopedRandom::Rolls({1.0f});
    auto use = [&](haAbility::Type type, int x, int y) {
        controller->ParseType(*model, Human(0), Record(OfTypeId(type)), At(x, y));
    };
    // Counts the entries for one id over the whole queue; a yes or no could not show the double
    // entry this test is about.
    auto queued = [&](int runtimeId) {
        int times = 0;
        for (int i = 0; i < model->queue.GetCount(); ++i) times += model->queue.GetId(i) == runtimeId;
        return times;
    };

    use(haAbility::Type::Call, 5, 5);
    haBeing* first = Summoned(0);
    ASSERT_EQ(On(5, 5), first);
    use(haAbility::Type::DisenchantPos, 5, 5);
    ASSERT_FALSE(first->IsPostEff(haAbility::Type::Call));
    // Its health is taken directly, so it stays in (5, 5) as a corpse, and its id stays in the
    // queue.
    first->ChangeHealth(-first->health, 0);
    haBeing* corpse = Afoul(1);
    corpse->ChangeHealth(-corpse->health, 0);
    // A second corpse on (5, 5) fills the stack there, so the next call into the cell has to push
    // one out.
    Place(corpse, 5, 5);

    use(haAbility::Type::Call, 5, 5);  // the second skeleton crowds the first one's corpse out
    ASSERT_FALSE(first->valid);
    use(haAbility::Type::Call, 6, 6);  // and the first slot is reused
    // The pointer stands for the slot, not for one skeleton: after the call at (6, 6) it means the
    // new being there.
    ASSERT_TRUE(first->valid);
    EXPECT_EQ(On(6, 6), first);
    EXPECT_EQ(queued(first->runtimeId), 1);
    EXPECT_EQ(queued(Summoned(1)->runtimeId), 1);
}
