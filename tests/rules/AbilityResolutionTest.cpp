// Using an ability: power, luck and morale, redirections, areas, approach walks and events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "haAbilityTestBoard.h"
#include "haLogCapture.h"
#include "haRandom.h"
#include "haSettingsManager.h"

using namespace haAbilityTest;
using Type = haAbility::Type;
using Level = haSettingsManager::Player;

namespace {

// Keeps the events that begin with one of the prefixes, in their recorded order and with repeats.
// An empty prefix list keeps nothing. It lets a test check the order of a few kinds of event while
// the rest may vary.
std::vector<std::string> Only(const std::vector<std::string>& events, const std::vector<std::string>& prefixes) {
    std::vector<std::string> kept;
    for (const std::string& event : events) {
        for (const std::string& prefix : prefixes) {
            // With a start of 0, rfind can match at index 0 alone, so this tests the beginning and
            // doesn't search the rest of the string.
            if (event.rfind(prefix, 0) == 0) {
                kept.push_back(event);
                // Leaving the inner loop here stops an event that matches two prefixes from being
                // kept twice.
                break;
            }
        }
    }
    return kept;
}

}  // namespace

// ---- power ----

struct PowerCase {
    // Becomes part of the test's name through the lambda at the end of the suite, so it must be
    // unique there and hold no spaces or punctuation.
    const char* name;
    int casterKind;
    float casterHealth;
    int targetKind;
    int record;
    // Signed: damage is below zero, while the stat change in the last case is above it.
    float pure;
    // The whole far end of the roll, not the extra on top of the pure power: -9 for a pure -6
    // whose spread adds half.
    float addin;
};

class AbilityPowerTest : public haAbilityTestBoard, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(AbilityPowerTest, PureAndSpreadEnds) {
    const PowerCase& c = GetParam();
    Start({{c.casterKind}}, {{c.targetKind}});
    haBeing* caster = Human(0);
    // ChangeHealth takes a difference, so the wanted health is turned into one: 31 for a being at
    // 100 becomes -69.
    caster->ChangeHealth(c.casterHealth - caster->health, -1);
    const haAbility::Info& record = Record(c.record);

    float pure = controller->GetPurePower(caster, record, Afoul(0));
    EXPECT_NEAR(pure, c.pure, 1e-4f);
    // The far end is worked out from the pure power just found, so the caster's health and the
    // element factors are already in it.
    EXPECT_NEAR(controller->GetAddinPower(record, Afoul(0), pure), c.addin, 1e-4f);
}

// In CasterAt31Percent the 4 tenths scale the -6 of the first case: -6 * 0.4 = -2.4, and half
// again gives -3.6. NotDamage uses the same weakened caster and still expects 10, so the health
// factor is for damage.
INSTANTIATE_TEST_SUITE_P(
    Cases, AbilityPowerTest,
    ::testing::Values(
        // -10 * 1.2 (attack 20) * 0.5 (defense 50); spread 5 of 10 adds half again.
        PowerCase{"AttackAndDefense", Squire, 100, Grunt, Strike, -6.0f, -9.0f},
        // ceil(10 * 0.31) = 4 tenths.
        PowerCase{"CasterAt31Percent", Squire, 31, Grunt, Strike, -2.4f, -3.6f},
        // Faith beats the dark first ability, near beats magic: factor 2.
        PowerCase{"ElementAndTacticAdvantage", Scout, 100, Warlock, HolyBlade, -20.0f, -20.0f},
        PowerCase{"MagicAgainstEarth", Scout, 100, Golem, DarkBolt, -5.0f, -5.0f},
        // Poison magic against an undead of earth: the penalty counts once.
        PowerCase{"PoisonMagicAgainstUndeadEarth", Scout, 100, Golem, Plague, -5.0f, -5.0f},
        PowerCase{"ClampedToTheTargetsHealth", Scout, 100, Brute, Doom, -100.0f, -100.0f},
        // A stat change adds its power as it is.
        PowerCase{"NotDamage", Squire, 31, Grunt, OfType + static_cast<int>(Type::Attack), 10.0f, 10.0f}),
    [](const auto& info) { return std::string(info.param.name); });

struct RollCase {
    const char* name;
    // Where the draw falls between the two ends: 0 gives the spread end and 1 the pure end.
    // Between -9 and -6, a roll of 0.5 gives -9 + 0.5 * 3 = -7.5.
    float roll;
    bool doubled;
    // Level of the side the caster fights for at the moment of the hit. In the expected values
    // Hard multiplies by 1.3 (-6 to -7.8) and Easy by 0.7 (-6 to -4.2), while Medium and Person
    // leave the power as it is.
    Level level;
    bool casterSubmitted;
    float expected;
    // The humans side deals a person's damage whatever its level.
    bool humansFullPower = false;
};

class AbilityRolledPowerTest : public haAbilityTestBoard, public ::testing::WithParamInterface<RollCase> {};

TEST_P(AbilityRolledPowerTest, RollsBetweenTheEnds) {
    const RollCase& c = GetParam();
    Start({{Squire}}, {{Grunt}});
    // The tested level goes to the side the caster counts for, and the opposite side gets Person,
    // which doesn't scale. Reading the wrong side's level would therefore give -6 instead of -4.2
    // in EasyCurrentSide.
    haSettingsManager::Instance()->humans = c.casterSubmitted ? Level::Person : c.level;
    haSettingsManager::Instance()->afoul = c.casterSubmitted ? c.level : Level::Person;
    haSettingsManager::Instance()->humansFullPower = c.humansFullPower;
    if (c.casterSubmitted) GiveEffect(Human(0), OfTypeId(Type::Submission), 3);
    // A list with a single value answers any number of draws, so the test needn't know how many
    // the controller makes.
    auto rolls = haScopedRandom::Rolls({c.roll});

    EXPECT_NEAR(controller->GetPower(Human(0), Record(Strike), Afoul(0), c.doubled), c.expected, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AbilityRolledPowerTest,
    ::testing::Values(RollCase{"LowestRoll", 0.0f, false, Level::Person, false, -9.0f},
                      RollCase{"HighestRoll", 1.0f, false, Level::Medium, false, -6.0f},
                      RollCase{"Midway", 0.5f, false, Level::Person, false, -7.5f},
                      RollCase{"Doubled", 1.0f, true, Level::Person, false, -12.0f},
                      RollCase{"HardSide", 1.0f, false, Level::Hard, false, -7.8f},
                      // A caster turned to the other side is scaled by that side's level.
                      RollCase{"EasyCurrentSide", 1.0f, false, Level::Easy, true, -4.2f},
                      RollCase{"EasyAtFullPower", 1.0f, false, Level::Easy, false, -6.0f, true},
                      RollCase{"HardAtFullPower", 1.0f, false, Level::Hard, false, -6.0f, true},
                      // Full power belongs to a side, not to the beings that started on it.
                      RollCase{"FullPowerStaysWithItsSide", 1.0f, false, Level::Easy, true, -4.2f, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The spread counts as a share of the power, 5 of 10 being a half, so a power of 0 would mean
// dividing by zero. The expected result is a plain 0; a NaN would fail the comparison.
TEST(AbilityPowerEdgeTest, AZeroPowerRecordHasNoSpread) {
    haBeing target;
    haBeing::Info kind;
    kind.health = 100;
    target.info = &kind;
    target.health = 100;
    haAbility::Info record;
    record.power = 0;
    record.powerSpread = 5;
    EXPECT_EQ(haAbilityController::Instance()->GetAddinPower(record, &target, 0.0f), 0.0f);
    // This test has no board fixture around it, so it gives up the controller that Instance()
    // handed out by itself.
    haAbilityController::Discard();
}

// ---- hits ----

class AbilityHitTest : public haAbilityTestBoard {
protected:
    // Default board for the hit tests: a gambler next to a brute, with two scouts in reserve. A
    // test that needs other beings calls Start again and must then place them anew.
    void SetUp() override {
        haAbilityTestBoard::SetUp();
        Start({{Gambler, Scout, Scout}}, {{Brute}});
        Place(Human(0), 3, 3);
        Place(Afoul(0), 3, 4);
    }
};

// A missed chance doesn't cancel the hit but cuts it to 1 point: 100 to 99. The second use passes
// the chance and deals the full 30, which leaves 69.
TEST_F(AbilityHitTest, AGlancingHitDealsOnePoint) {
    Start({{Scout}}, {{Brute}});
    Place(Human(0), 3, 3);
    Place(Afoul(0), 3, 4);
    // luck, power, chance: 0.6 misses the chance of 0.5.
    auto glancing = haScopedRandom::Rolls({0.9f, 1.0f, 0.6f});
    controller->ParseType(*model, Human(0), Record(Maul), At(3, 4));
    EXPECT_FLOAT_EQ(Afoul(0)->health, 99.0f);

    // The newer list takes over although the first one is still in scope.
    auto full = haScopedRandom::Rolls({0.9f, 1.0f, 0.4f});
    controller->ParseType(*model, Human(0), Record(Maul), At(3, 4));
    EXPECT_FLOAT_EQ(Afoul(0)->health, 69.0f);
}

// Follows one use from the luck draw to the morale draw. Luck turns the pure -10 into -20, so the
// brute ends at 80. In the events the humans' runtime ids count from 0 and the afoul ones from 7.
TEST_F(AbilityHitTest, LuckDoublesTheHitAndMoraleGivesAnotherTurnSoon) {
    // The queue must be built first, with the gambler as its current being, because the extra turn
    // is placed relative to the current entry.
    model->queue.InitQueue();
    ASSERT_EQ(model->queue.GetBeingFromQueue(), Human(0));
    Listen();
    // luck 0.1 < 0.5, power at the pure end, chance, morale 0.1 < 0.5.
    auto rolls = haScopedRandom::Rolls({0.1f, 1.0f, 1.0f, 0.1f});
    controller->Apply(*model, &Human(0)->abilities[0], At(3, 4), Human(0));

    EXPECT_FLOAT_EQ(Afoul(0)->health, 80.0f);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{
                                   "OnPostEffect(0,0,321)",
                                   "OnHealthChanged(7,-20,0,200)",
                                   "OnPostEffect(7,-10,200)",
                                   "OnNewEffectsLayer()",
                                   "OnPostEffect(0,0,322)",
                                   "OnNewEffectsLayer()",
                               }));
    // Four beings: the gambler acts again after the next two.
    EXPECT_EQ(model->queue.GetId((model->queue.GetCurrent() + 3) % 4), Human(0)->runtimeId);
    // Markers are shown, never stored.
    EXPECT_EQ(Human(0)->postEffectCount, 0);
}

// The single 0.9 fails both the luck and the morale chance of 0.5, so the hit isn't doubled and
// the next in the queue is the brute.
TEST_F(AbilityHitTest, NoLuckNoMorale) {
    model->queue.InitQueue();
    auto rolls = haScopedRandom::Rolls({0.9f});
    controller->Apply(*model, &Human(0)->abilities[0], At(3, 4), Human(0));
    // The same 0.9 also rolls the power, between -15 and -10: -15 + 0.9 * 5 = -10.5.
    EXPECT_NEAR(Afoul(0)->health, 100.0f - 10.5f, 1e-3f);
    EXPECT_EQ(model->queue.GetBeingFromQueue(), Human(0));
    EXPECT_EQ(model->queue.GetId(model->queue.GetCurrent() + 1), Afoul(0)->runtimeId);
}

struct StrikeBackCase {
    const char* name;
    int ability;
    int casterX, casterY;
    // What the caster has left after the blows it gets back, starting from 100: 89.5 adjacent, 94
    // from afar.
    float casterHealth;
};

class AbilityStrikeBackTest : public haAbilityTestBoard, public ::testing::WithParamInterface<StrikeBackCase> {};

// The target carries both guards at once, so the cases show which of them answers: supervision at
// either distance, rebuff just when the caster is adjacent, and neither against a heal.
TEST_P(AbilityStrikeBackTest, GuardedTargetsStrikeBack) {
    const StrikeBackCase& c = GetParam();
    Start({{Scout}}, {{Brute}});
    Place(Human(0), c.casterX, c.casterY);
    Place(Afoul(0), 3, 4);
    GiveEffect(Afoul(0), OfTypeId(Type::Supervision), 3);
    GiveEffect(Afoul(0), OfTypeId(Type::Rebuff), 3);
    auto rolls = haScopedRandom::Rolls({1.0f});
    controller->ParseType(*model, Human(0), Record(c.ability), At(3, 4));
    EXPECT_FLOAT_EQ(Human(0)->health, c.casterHealth);
}

// Supervision -4 and rebuff -3, each 1.5 times as magic against the scout's far first ability.
INSTANTIATE_TEST_SUITE_P(Cases, AbilityStrikeBackTest,
                         ::testing::Values(StrikeBackCase{"Adjacent", Strike, 3, 3, 100 - 6 - 4.5f},
                                           StrikeBackCase{"FromAfar", Arrow, 3, 1, 100 - 6},
                                           StrikeBackCase{"HelpingIsNotStruck", Heal, 3, 3, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- where a use lands ----

struct ReflectionCase {
    const char* name;
    int ability;
    // Health of the warlock, the afoul being that casts here; targetHealth belongs to the squire
    // that carries the reflection.
    float casterHealth;
    float targetHealth;
};

class AbilityReflectionTest : public haAbilityTestBoard, public ::testing::WithParamInterface<ReflectionCase> {};

TEST_P(AbilityReflectionTest, OnlyHarmfulMagicRebounds) {
    const ReflectionCase& c = GetParam();
    Start({{Squire}}, {{Warlock}});
    Place(Human(0), 3, 3);
    Place(Afoul(0), 3, 6);
    // At 50 the squire has room for a heal of 20 to show as 70, while a rebound leaves it at 50.
    Human(0)->ChangeHealth(-50, -1);
    GiveEffect(Human(0), OfTypeId(Type::Reflection), 3);
    haAbility* ability = Arm(Afoul(0), c.ability);
    Targets(0, {At(3, 3)});
    auto rolls = haScopedRandom::Rolls({1.0f});

    controller->Apply(*model, ability, At(3, 3), Afoul(0));
    EXPECT_FLOAT_EQ(Afoul(0)->health, c.casterHealth);
    EXPECT_FLOAT_EQ(Human(0)->health, c.targetHealth);
}

INSTANTIATE_TEST_SUITE_P(Cases, AbilityReflectionTest,
                         ::testing::Values(ReflectionCase{"HarmfulMagicStrikesTheCaster", DarkBolt, 90, 50},
                                           ReflectionCase{"HelpfulMagicStillHelps", Heal, 100, 70}),
                         [](const auto& info) { return std::string(info.param.name); });

// The target list itself is rewritten: two cells go in, and one, the caster's own (3, 3), comes
// out. Changing just the first entry would leave (5, 5) as a second target.
TEST_F(AbilityHitTest, ReflectionLeavesOnlyTheCastersCellAsTarget) {
    GiveEffect(Afoul(0), OfTypeId(Type::Reflection), 3);
    haAbility* bolt = Arm(Human(0), DarkBolt);
    Targets(0, {At(3, 4), At(5, 5)});
    auto rolls = haScopedRandom::Rolls({0.9f});
    controller->Apply(*model, bolt, At(3, 4), Human(0));
    ASSERT_EQ(model->map.targetCount[0], 1);
    EXPECT_EQ(model->map.targetPositions[0][0], At(3, 3));
    EXPECT_FLOAT_EQ(Afoul(0)->health, 100.0f);
}

// Redirection sits on the one who acts, unlike reflection, which sits on the one aimed at. The
// scout's own 10 points land on itself and the brute keeps its 100.
TEST_F(AbilityHitTest, AnActorUnderRedirectionHarmsItself) {
    GiveEffect(Human(1), OfTypeId(Type::Redirection), 3);
    Place(Human(1), 2, 4);
    auto rolls = haScopedRandom::Rolls({1.0f});
    controller->Apply(*model, &Human(1)->abilities[1], At(3, 4), Human(1));
    EXPECT_FLOAT_EQ(Afoul(0)->health, 100.0f);
    EXPECT_FLOAT_EQ(Human(1)->health, 90.0f);
}

struct ConversionCase {
    const char* name;
    bool linkedAlive;
    int linked[2];
    int striker[2];
    float guardedHealth;
    float linkedHealth;
    // False once the effect has turned a blow, since it is used up by that. With the linked being
    // dead nothing is turned, so the effect stays.
    bool conversionKept;
};

class AbilityConversionTest : public haAbilityTestBoard, public ::testing::WithParamInterface<ConversionCase> {};

// The near striker walks up to the guarded being it chose and stays there, however far the
// blow is turned.
TEST_P(AbilityConversionTest, HarmAimedAtTheGuardedLandsOnTheLinkedBeing) {
    const ConversionCase& c = GetParam();
    Start({{Scout, Scout}}, {{Brute}});
    Place(Human(0), 3, 3);
    Place(Human(1), c.linked[0], c.linked[1]);
    Place(Afoul(0), c.striker[0], c.striker[1]);
    if (!c.linkedAlive) Human(1)->ChangeHealth(-100, -1);
    // Taken as a copy, because linkedId depends on this board and must not be written into the
    // shared record.
    haAbility::Info conversion = Record(OfTypeId(Type::Conversion));
    conversion.linkedId = Human(1)->runtimeId;
    Human(0)->AddPostEffect(conversion);
    auto rolls = haScopedRandom::Rolls({1.0f});
    haLogCapture log;

    controller->Apply(*model, &Afoul(0)->abilities[0], At(3, 3), Afoul(0));
    EXPECT_NEAR(Human(0)->health, c.guardedHealth, 1e-3f);
    EXPECT_NEAR(Human(1)->health, c.linkedHealth, 1e-3f);
    EXPECT_EQ(Human(0)->IsPostEff(Type::Conversion), c.conversionKept);
    // Measured from the guarded cell even when the harm lands on (0, 0): the walk is settled by
    // the aimed cell, not by where the blow ends up.
    EXPECT_TRUE(Afoul(0)->IsMoveNeighbor(At(3, 3)));
    // A walk towards a linked being far away could fail and log this message, so its absence is
    // part of the rule.
    EXPECT_EQ(log.CountContaining("path not valid"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AbilityConversionTest,
    ::testing::Values(ConversionCase{"LinkedBeingAlive", true, {4, 4}, {3, 4}, 100, 90, false},
                      ConversionCase{"LinkedBeingDead", false, {4, 4}, {3, 4}, 90, 0, true},
                      ConversionCase{"LinkedBeingAcrossTheBoard", true, {0, 0}, {3, 4}, 100, 90, false},
                      ConversionCase{"StrikerWalksUpToTheGuarded", true, {0, 0}, {3, 6}, 100, 90, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Two runs of 10 bring the first brute to 80, and the add-on record leaves its defense effect
// there. Without the double attack the second brute loses 10 and still gets the add-on.
TEST_F(AbilityHitTest, DoubleAttackRunsTheMainAndAddOnRecordsTwice) {
    Start({{Paladin}}, {{Brute, Brute}});
    Place(Human(0), 3, 3);
    Place(Afoul(0), 3, 4);
    Place(Afoul(1), 2, 4);
    GiveEffect(Human(0), OfTypeId(Type::DoubleAttack), 3);
    auto rolls = haScopedRandom::Rolls({1.0f});
    controller->Apply(*model, &Human(0)->abilities[0], At(3, 4), Human(0));
    EXPECT_FLOAT_EQ(Afoul(0)->health, 80.0f);
    ASSERT_TRUE(Afoul(0)->IsPostEff(Type::Defense));
    EXPECT_EQ(Afoul(0)->GetPostEff(Type::Defense)->id, Sunder);

    // The effect outlasts the use, so it has to be taken off before the single attack can be
    // compared.
    Human(0)->DelPostEffect(Human(0)->GetPostEff(Type::DoubleAttack));
    controller->Apply(*model, &Human(0)->abilities[0], At(2, 4), Human(0));
    EXPECT_FLOAT_EQ(Afoul(1)->health, 90.0f);
    EXPECT_TRUE(Afoul(1)->IsPostEff(Type::Defense));
}

// ---- shapes and movement ----

TEST_F(AbilityHitTest, PerforatorHitsEveryLivingBeingOnTheLineAndThenTheTarget) {
    Start({{Scout}}, {{Brute, Brute, Brute, Brute, Brute}});
    Place(Human(0), 0, 0);
    // The line from (0, 0) to (4, 2) has y = x / 2, which gives the first four cells. The fifth,
    // (2, 2), lies beside it and must stay unharmed. The aimed cell is also on the line, yet its
    // 85 shows a single hit.
    const int cells[5][2] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {2, 2}};
    for (int i = 0; i < 5; ++i) Place(Afoul(i), cells[i][0], cells[i][1]);
    auto rolls = haScopedRandom::Rolls({1.0f});

    controller->ParseType(*model, Human(0), Record(OfTypeId(Type::Perforator)), At(4, 2));
    // Far against near: 1.5 times -10. (1, 0.5) and (3, 1.5) round up.
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(Afoul(i)->health, 85.0f) << "cell " << cells[i][0] << "," << cells[i][1];
    EXPECT_FLOAT_EQ(Afoul(4)->health, 100.0f);
}

// Random landing cells can't be listed one by one, so 300 storms check what must hold for each
// landing. The fixed seed makes a failure repeatable.
TEST_F(AbilityHitTest, StormNeverDropsTheTargetOnTheLastRow) {
    Start({{Scout}}, {{Brute, Brute, Brute}});
    Place(Human(0), 3, 3);
    Place(Afoul(0), 3, 4);
    auto seeded = haScopedRandom::Seed(20240607);
    for (int i = 0; i < 300; ++i) {
        // Read again in each round, because the last storm may have moved the brute and the next
        // one must aim at its new cell.
        haPosition* from = Afoul(0)->position;
        controller->ParseType(*model, Human(0), Record(OfTypeId(Type::Storm)), from);
        ASSERT_NE(Afoul(0)->position->y, 8);
        // Being and cell point at each other, and a move has to update both sides.
        ASSERT_EQ(Afoul(0)->position->GetBeing(), Afoul(0));
        ASSERT_NE(Afoul(0)->position, Human(0)->position);
    }
}

// With this roll each draw picks an occupied cell and is rejected. The limit of 64 draws is what
// ends the search; the target then stays where it was.
TEST_F(AbilityHitTest, StormGivesUpAfterOneDrawPerCell) {
    Start({{Scout}}, {{Brute}});
    Place(Human(0), 0, 0);
    Place(Afoul(0), 3, 4);
    // Every draw lands on the caster's cell (0, 0).
    auto stuck = haScopedRandom::Rolls({0.0f});
    controller->ParseType(*model, Human(0), Record(OfTypeId(Type::Storm)), At(3, 4));
    EXPECT_EQ(Afoul(0)->position, At(3, 4));
    EXPECT_EQ(stuck.Used(), 64);
}

// There are seven summoned slots. The eighth call must have no effect at all: no being on the
// cell, no entry in the queue and no event.
TEST_F(AbilityHitTest, CallFillsTheSummonedSlotsAndThenDoesNothing) {
    const haAbility::Info& call = Record(OfTypeId(Type::Call));
    for (int i = 0; i < 7; ++i) {
        controller->ParseType(*model, Human(0), call, At(i, 6));
        ASSERT_TRUE(Summoned(i)->valid);
        EXPECT_EQ(On(i, 6), Summoned(i));
        EXPECT_EQ(Summoned(i)->info->id, Skeleton);
        EXPECT_FLOAT_EQ(Summoned(i)->health, 30.0f);
        EXPECT_EQ(Summoned(i)->GetPostEff(Type::Call)->duration, 3);
    }
    int queued = model->queue.GetCount();
    // Listening starts after the seven calls, so the recorder holds what the eighth one announces
    // and nothing else.
    Listen();
    controller->ParseType(*model, Human(0), call, At(0, 5));
    EXPECT_EQ(On(0, 5), nullptr);
    EXPECT_EQ(model->queue.GetCount(), queued);
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{});

    // A clone with no slot left leaves nothing on its original either.
    controller->ParseType(*model, Human(0), Record(OfTypeId(Type::Clone)), At(3, 4));
    EXPECT_EQ(Afoul(0)->postEffectCount, 0);
}

// Death of a summoned being has to clear four things together: its slot, its cell, its effects and
// its queue entry. One left behind would let the turn order or the map refer to a being that is
// gone.
TEST_F(AbilityHitTest, KillingASummonedBeingTakesItOffTheBoardAndOutOfTheQueue) {
    model->queue.InitQueue();
    controller->ParseType(*model, Human(0), Record(OfTypeId(Type::Call)), At(5, 5));
    haBeing* skeleton = Summoned(0);
    ASSERT_EQ(On(5, 5), skeleton);
    auto rolls = haScopedRandom::Rolls({1.0f});
    controller->ParseType(*model, Human(0), Record(Doom), At(5, 5));
    EXPECT_FALSE(skeleton->valid);
    EXPECT_EQ(On(5, 5), nullptr);
    EXPECT_EQ(skeleton->postEffectCount, 0);
    for (int i = 0; i < model->queue.GetCount(); ++i) EXPECT_NE(model->queue.GetId(i), skeleton->runtimeId);
}

// The explosion is aimed at (3, 4) while the skeleton stands on (4, 4), so the clean-up must cover
// the beings an area hits and not just the aimed cell.
TEST_F(AbilityHitTest, ASummonedBeingKilledBesideTheAimedCellLeavesToo) {
    controller->ParseType(*model, Human(0), Record(OfTypeId(Type::Call)), At(4, 4));
    haBeing* skeleton = Summoned(0);
    // Leaves the skeleton 5 of its 30 health, little enough for the explosion to kill it.
    skeleton->ChangeHealth(-25.0f, -1);
    auto rolls = haScopedRandom::Rolls({1.0f});
    controller->ParseType(*model, Human(1), Record(OfTypeId(Type::Explosion)), At(3, 4));
    EXPECT_FALSE(skeleton->valid);
    EXPECT_EQ(On(4, 4), nullptr);
}

// The gambler starts at (0, 0), out of reach, so the strike first has to bring it next to the
// brute. The last two events show that a new layer begins before the damage is announced.
TEST_F(AbilityHitTest, ANearHitWalksUpFirst) {
    Place(Human(0), 0, 0);
    Listen();
    auto rolls = haScopedRandom::Rolls({1.0f});
    controller->ParseType(*model, Human(0), Record(Strike), At(3, 4));
    EXPECT_TRUE(Human(0)->IsMoveNeighbor(At(3, 4)));
    EXPECT_FLOAT_EQ(Afoul(0)->health, 90.0f);
    std::vector<std::string> order = Only(recorder.Take(), {"OnMove", "OnNewEffectsLayer", "OnHealthChanged"});
    // Guards the size() - 2 below and asks for at least one earlier event. The exact number is
    // left open, since it depends on the route.
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[order.size() - 2], "OnNewEffectsLayer()");
    EXPECT_EQ(order.back(), "OnHealthChanged(7,-10,0,200)");
}

// The squire stands in a corner with a scout on each of the three cells around it. With no way out
// the use ends there: one log entry, no step and no damage.
TEST_F(AbilityHitTest, AWalledInCasterLogsPathNotValidAndDoesNothing) {
    Start({{Squire, Scout, Scout, Scout}}, {{Brute}});
    Place(Human(0), 0, 0);
    Place(Human(1), 1, 0);
    Place(Human(2), 0, 1);
    Place(Human(3), 1, 1);
    Place(Afoul(0), 3, 4);
    haLogCapture log;
    controller->ParseType(*model, Human(0), Record(Strike), At(3, 4));
    EXPECT_EQ(log.CountContaining("path not valid"), 1);
    EXPECT_EQ(Human(0)->position, At(0, 0));
    EXPECT_FLOAT_EQ(Afoul(0)->health, 100.0f);
}

// The squire walks up to the aimed cell, and adjacency is judged from where it stops. The brute on
// (6, 6) is in the target list too but isn't adjacent, so it keeps its 100.
TEST_F(AbilityHitTest, ANeighborAbilityStrikesEveryAdjacentTargetAfterTheWalk) {
    Start({{Squire}}, {{Brute, Brute, Brute}});
    Place(Human(0), 3, 1);
    Place(Afoul(0), 3, 4);
    Place(Afoul(1), 2, 4);
    Place(Afoul(2), 6, 6);
    haAbility* cleave = Arm(Human(0), Cleave);
    Targets(0, {At(3, 4), At(2, 4), At(6, 6)});
    auto rolls = haScopedRandom::Rolls({1.0f});
    controller->Apply(*model, cleave, At(3, 4), Human(0));
    // These two must hold before the health checks mean anything: had the walk ended next to just
    // one brute, a missing hit on the other would be correct.
    ASSERT_TRUE(Human(0)->IsMoveNeighbor(At(3, 4)));
    ASSERT_TRUE(Human(0)->IsMoveNeighbor(At(2, 4)));
    EXPECT_FLOAT_EQ(Afoul(0)->health, 88.0f);
    EXPECT_FLOAT_EQ(Afoul(1)->health, 88.0f);
    EXPECT_FLOAT_EQ(Afoul(2)->health, 100.0f);
}

// ---- announcements ----

TEST_F(AbilityHitTest, FaeryEffectsOfAnAreaPlayTogetherArrowsOneByOne) {
    Start({{Scout}}, {{Brute, Brute}});
    Place(Human(0), 3, 1);
    Place(Afoul(0), 2, 5);
    Place(Afoul(1), 4, 5);
    // The third cell is empty and must bring no effect event, as an effect is announced for a
    // being.
    Targets(0, {At(2, 5), At(4, 5), At(6, 6)});
    Listen();
    auto rolls = haScopedRandom::Rolls({0.9f});
    const std::vector<std::string> shown = {"OnAbilityEffect", "OnNewEffectsLayer"};

    controller->UseEffects(*model, &Record(Rain), &Human(0)->abilities[0], Afoul(0));
    // Take also empties the recorder, so the next check sees the events of Volley alone.
    EXPECT_EQ(Only(recorder.Take(), shown), (std::vector<std::string>{"OnAbilityEffect(0,7,2)", "OnAbilityEffect(0,8,2)",
                                                                      "OnNewEffectsLayer()"}));
    controller->UseEffects(*model, &Record(Volley), &Human(0)->abilities[0], Afoul(0));
    EXPECT_EQ(Only(recorder.Take(), shown),
              (std::vector<std::string>{"OnAbilityEffect(0,7,0)", "OnNewEffectsLayer()", "OnAbilityEffect(0,8,0)",
                                        "OnNewEffectsLayer()"}));
}

// The arrow and its layer come before the health change, so the flight is shown ahead of the
// damage. The rolls fail luck and morale with 0.9, which keeps their markers out of the list.
TEST_F(AbilityHitTest, AnArrowIsShownBeforeItsHit) {
    Place(Human(1), 3, 1);
    Listen();
    // Far against near: 1.5 times -10.
    auto rolls = haScopedRandom::Rolls({0.9f, 1.0f, 1.0f, 0.9f});
    Targets(0, {At(3, 4)});
    controller->Apply(*model, &Human(1)->abilities[0], At(3, 4), Human(1));
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{
                                   "OnAbilityEffect(1,7,0)",
                                   "OnNewEffectsLayer()",
                                   "OnHealthChanged(7,-15,0,201)",
                                   "OnPostEffect(7,-10,201)",
                                   "OnNewEffectsLayer()",
                               }));
}

// A battle can be played out on a copied model. The copy takes the damage, while the live brute
// keeps its 100 and the listener hears nothing.
TEST_F(AbilityHitTest, ACopyResolvesSilentlyAndLeavesTheLiveBattleAlone) {
    Listen();
    haGameModel copy(*model);
    // Runtime ids are the same in the copy, but the beings are not. The caster, its ability and
    // the aimed cell must all come from the copy, since a live pointer would reach back into the
    // real battle.
    haBeing* caster = copy.GetBeing(Human(0)->runtimeId);
    auto rolls = haScopedRandom::Rolls({0.9f, 1.0f});
    controller->Apply(copy, &caster->abilities[0], copy.map.GetPosition(3, 4), caster);
    EXPECT_FLOAT_EQ(copy.GetBeing(Afoul(0)->runtimeId)->health, 90.0f);
    EXPECT_FLOAT_EQ(Afoul(0)->health, 100.0f);
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{});
}
