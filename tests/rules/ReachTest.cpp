#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "haLogCapture.h"
#include "haTargetRefusal.h"
#include "haTurnTestBattle.h"

namespace {

using Cell = std::pair<int, int>;

using Layout = haTurnTestLayout;

class ReachTest : public ::testing::Test {
protected:
    haGameModel& Lay(const Layout& layout) { return battle.Lay(layout); }

    static std::vector<int> TargetIds(haGameModel& model, int slot) {
        std::vector<int> ids;
        for (int i = 0; i < model.map.targetCount[slot]; ++i) {
            const haBeing* top = model.map.targetPositions[slot][i]->GetBeing();
            ids.push_back(top ? top->runtimeId : -1);
        }
        return ids;
    }
    static std::vector<Cell> MoveableCells(haGameModel& model) {
        std::vector<Cell> cells;
        for (int i = 0; i < model.map.moveableCount; ++i)
            cells.emplace_back(model.map.moveablePositions[i]->x, model.map.moveablePositions[i]->y);
        std::sort(cells.begin(), cells.end());
        return cells;
    }

    haTurnTestBattle battle;
};

struct TargetCase {
    const char* name;
    Layout layout;
    int actor;
    int slot;
    std::vector<int> targets;  // runtime ids on the target positions, in list order
};

class TargetTest : public ReachTest, public ::testing::WithParamInterface<TargetCase> {};

// Computed on a copy of the live model: the same rules, and no event reaches anyone.
TEST_P(TargetTest, ListsTheBeingsTheAbilityMayBeUsedOn) {
    const TargetCase& target = GetParam();
    haGameModel copy(Lay(target.layout));
    haBeing* actor = copy.GetBeing(target.actor);
    battle.Controller().UpdateMovePositions(&copy, actor);
    battle.Controller().UpdateBeingTargets(&copy, actor);
    EXPECT_EQ(TargetIds(copy, target.slot), target.targets);
    EXPECT_TRUE(battle.Take().empty());
}

// Beings: 100 near -10 / far -5; 101 near / magic heal; 102 near / self attack; 104 call /
// magic kill; 105 far heal / recovery. Ids: humans slot i is i, afoul slot i is 7 + i.
// Effects: 211 freezing, 212 blocking, 213 submission, 214 uncontrolled.
INSTANTIATE_TEST_SUITE_P(
    Targets, TargetTest,
    ::testing::Values(
        TargetCase{"FarWithNobodyAdjacent", {{100}, {128, 129}, {{0, 3, 3}}}, 0, 1, {7, 8}},
        // The first enemy was listed already; the adjacent second one clears the list.
        TargetCase{"FarWithAnEnemyAdjacent", {{100}, {128, 129}, {{0, 3, 3}, {8, 3, 4}}}, 0, 1, {}},
        TargetCase{"FarWithAnAllyAdjacent", {{100, 101}, {128, 129}, {{0, 3, 3}, {1, 3, 2}}}, 0, 1, {7, 8}},
        // The actor standing on its own cell is no neighbour that forbids a ranged heal.
        TargetCase{"FarHealReachesTheActorItself",
                   {{100, 101, 102, 103, 104, 105}, {128}, {{5, 3, 4}}}, 5, 0, {0, 1, 2, 3, 4, 5}},
        TargetCase{"SelfIsTheOwnPositionOnly", {{100, 101, 102}, {128}}, 2, 1, {2}},
        TargetCase{"NearOnlyWithinReach", {{100}, {128, 129}, {{0, 3, 3}, {7, 3, 4}}}, 0, 0, {7}},
        TargetCase{"NearSkipsTheDead", {{100}, {128, 129}, {{0, 3, 3}, {7, 3, 4}, {8, 2, 4}}, {}, {7}}, 0, 0, {8}},
        TargetCase{"HarmfulMagicOnEveryEnemy", {{100, 101, 102, 103, 104}, {128, 129, 130}}, 4, 1, {7, 8, 9}},
        TargetCase{"HarmfulMagicOnATurnedAlly", {{100, 101, 102, 103, 104}, {128, 129, 130}, {}, {{0, 213}}}, 4, 1,
                   {0, 7, 8, 9}},
        TargetCase{"HarmfulMagicStillOnATurnedEnemy",
                   {{100, 101, 102, 103, 104}, {128, 129, 130}, {}, {{7, 213}}}, 4, 1, {7, 8, 9}},
        TargetCase{"UncontrolledStrikesAnyoneButItself",
                   {{100, 101, 102, 103, 104}, {128, 129, 130}, {}, {{4, 214}}}, 4, 1, {0, 1, 2, 3, 7, 8, 9}},
        TargetCase{"BlockedHasNoTargets", {{100, 101, 102, 103, 104}, {128, 129, 130}, {}, {{4, 212}}}, 4, 1, {}},
        TargetCase{"HealOnEveryAlly", {{100, 101, 102}, {128, 129}}, 1, 1, {0, 1, 2}},
        TargetCase{"HealOnATurnedEnemy", {{100, 101, 102}, {128, 129}, {}, {{7, 213}}}, 1, 1, {0, 1, 2, 7}},
        // Turned itself, the healer serves its new side and still itself.
        TargetCase{"TurnedHealer", {{100, 101, 102}, {128, 129}, {}, {{1, 213}}}, 1, 1, {1, 7, 8}},
        TargetCase{"RecoveryNeverOnItsOwner", {{100, 101, 102, 103, 104, 105}, {128}}, 5, 1, {0, 1, 2, 3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    Layout layout;
    Cell tapped;
    haTargetRefusal::Reason reason;
};

class RefusalTest : public ReachTest, public ::testing::WithParamInterface<RefusalCase> {};

// The human at (3, 3) with speed 3 arms its near strike: it walks to squared distance below 9.
TEST_P(RefusalTest, SaysWhyATappedBeingIsNoTarget) {
    const RefusalCase& refusal = GetParam();
    haGameModel& model = Lay(refusal.layout);
    haBeing& actor = battle.Being(0);
    battle.Controller().UpdateMovePositions(&model, &actor);
    battle.Controller().UpdateBeingTargets(&model, &actor);
    EXPECT_EQ(haTargetRefusal::For(model, actor, actor.abilities[0], battle.At(refusal.tapped.first, refusal.tapped.second)),
              refusal.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalTest,
    ::testing::Values(
        RefusalCase{"InReach", {{100}, {128}, {{0, 3, 3}, {7, 3, 5}}}, {3, 5}, haTargetRefusal::Reason::None},
        // (3, 5) is lit, the foe beside it at squared distance 9 is not.
        RefusalCase{"BesideALitCell", {{100}, {128}, {{0, 3, 3}, {7, 3, 6}}}, {3, 6},
                    haTargetRefusal::Reason::BeyondTheMove},
        RefusalCase{"FarFromEveryLitCell", {{100}, {128}, {{0, 3, 3}, {7, 3, 8}}}, {3, 8},
                    haTargetRefusal::Reason::OutOfReach},
        // The lit cells beside the foe are all held: nowhere to stand, simply out of reach.
        RefusalCase{"BesideOnlyHeldLitCells",
                    {{100, 101, 102, 103}, {128}, {{0, 3, 3}, {1, 2, 5}, {2, 3, 5}, {3, 4, 5}, {7, 3, 6}}},
                    {3, 6},
                    haTargetRefusal::Reason::OutOfReach},
        RefusalCase{"AnAllyBesideALitCell", {{100, 101}, {128}, {{0, 3, 3}, {1, 3, 6}}}, {3, 6},
                    haTargetRefusal::Reason::NotAgainstOwnSide}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReachTest, CellAimedAbilitiesListFreeCellsOrEveryCellWithAll) {
    haGameModel& model = Lay({{100, 101, 102, 103}, {128, 129}, {}, {}, {7}});
    battle.Controller().UpdateBeingTargets(&model, &battle.Being(3));
    // Slot 1 has tactic All: every cell, occupied or not.
    EXPECT_EQ(model.map.targetCount[1], 63);
    // Slot 0: the 63 cells but the five held by the living; the corpse's cell is free.
    EXPECT_EQ(model.map.targetCount[0], 58);
    auto listed = [&](int x, int y) {
        auto* begin = model.map.targetPositions[0];
        return std::count(begin, begin + model.map.targetCount[0], &battle.At(x, y)) == 1;
    };
    EXPECT_TRUE(listed(0, 8));
    EXPECT_TRUE(listed(3, 4));
    EXPECT_FALSE(listed(0, 0));
    EXPECT_FALSE(listed(1, 8));
}

struct MoveCase {
    const char* name;
    Layout layout;
    int mover;
    std::vector<Cell> cells;
};

class MoveableTest : public ReachTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveableTest, MarksTheReachablePositions) {
    const MoveCase& move = GetParam();
    haGameModel& model = Lay(move.layout);
    battle.Controller().UpdateMovePositions(&model, &battle.Being(move.mover));
    EXPECT_EQ(MoveableCells(model), move.cells);
    for (const Cell& cell : move.cells) EXPECT_TRUE(battle.At(cell.first, cell.second).moveable);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MoveableTest,
    ::testing::Values(
        // Speed 1: no step at all, only the living neighbour it could strike.
        MoveCase{"Slow", {{100, 101, 102}, {128}}, 2, {{1, 0}, {2, 0}}},
        MoveCase{"Frozen", {{100, 101}, {128}, {}, {{0, 211}}}, 0, {{0, 0}, {1, 0}}},
        // Speed 2: squared distances 1 and 2 only, (5, 3) at 4 is out.
        MoveCase{"SpeedTwo",
                 {{100, 101}, {128}, {{1, 3, 3}}},
                 1,
                 {{2, 2}, {2, 3}, {2, 4}, {3, 2}, {3, 3}, {3, 4}, {4, 2}, {4, 3}, {4, 4}}},
        // Living beings can be struck but not walked through.
        MoveCase{"HemmedIn",
                 {{100}, {128, 129, 130}, {{7, 1, 0}, {8, 0, 1}, {9, 1, 1}}},
                 0,
                 {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        MoveCase{"CorpsesDoNotBlock",
                 {{100}, {128, 129, 130}, {{7, 1, 0}, {8, 0, 1}, {9, 1, 1}}, {}, {7, 8, 9}},
                 0,
                 {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FreeCase {
    const char* name;
    Layout layout;
    Cell from;
    Cell found;
};

class NearestFreeTest : public ReachTest, public ::testing::WithParamInterface<FreeCase> {};

TEST_P(NearestFreeTest, FindsTheFirstCellWithoutALivingBeing) {
    const FreeCase& free = GetParam();
    haGameModel& model = Lay(free.layout);
    haPosition* found = battle.Controller().GetNearestFreePosition(&model, &battle.At(free.from.first, free.from.second));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Cell(found->x, found->y), free.found);
}

INSTANTIATE_TEST_SUITE_P(Searches, NearestFreeTest,
                         ::testing::Values(FreeCase{"FromAFreeCell", {{100}, {128}}, {3, 3}, {3, 3}},
                                           FreeCase{"InNeighbourOrder", {{100, 101}, {128}}, {0, 0}, {0, 1}},
                                           FreeCase{"ACorpseLeavesItFree", {{100, 101}, {128}, {}, {}, {1}}, {0, 0}, {1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReachTest, ACandidateOffItsPositionIsReportedAndSkipped) {
    haGameModel& model = Lay({{104}, {128, 129}});
    // A broken model: the being believes it stands where no stack holds it.
    haBeing& lost = battle.Being(7);
    lost.position->PopBeing(lost.runtimeId);
    lost.position = &battle.At(5, 5);
    haLogCapture log;
    battle.Controller().UpdateBeingTargets(&model, &battle.Being(0));
    EXPECT_EQ(log.CountContaining("FATAL FACEPALM"), 1);
    EXPECT_EQ(TargetIds(model, 1), (std::vector<int>{-1, 8}));
}

}  // namespace
