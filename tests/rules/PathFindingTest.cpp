/*
 * Checks the path search that a single shared path manager runs over a battle's board. Each search
 * leaves its result in that manager: the path, the cost and parent of cells, and the cells in the
 * order they were expanded. The tests put living beings in the way, run a search and read these
 * values before the next search replaces them. A path is stored backwards, from the goal at index
 * 0 to the start.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "haPathManager.h"
#include "haTestContent.h"

namespace {

// Humans 100..103 stand on row 0, afoul 128..130 on row 8; all are living walkers.
class PathFindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        haTest::UseContent("model");
        model = haTest::StartBattle(500, {{100, 101, 102, 103}, -1}, {{128, 129, 130}, -1});
        finder = haPathManager::Instance();
    }
    haPosition* At(int x, int y) { return model->map.GetPosition(x, y); }
    // Moves a human from its current cell to serve as an obstacle, so the cell it leaves becomes
    // free.
    void Block(int slot, int x, int y) { haTest::Place(*model, model->humans.beings[slot], x, y); }
    // Copies coordinates instead of cell pointers, so a result outlives the next search and can be
    // compared with one from another model.
    std::vector<std::pair<int, int>> Path() const {
        std::vector<std::pair<int, int>> cells;
        for (int i = 0; i < finder->pathCount; ++i) cells.emplace_back(finder->path[i]->x, finder->path[i]->y);
        return cells;
    }
    using Cells = std::vector<std::pair<int, int>>;

    haGameModel* model = nullptr;
    haPathManager* finder = nullptr;
};

TEST_F(PathFindingTest, StartEqualToGoalIsAOneEntryPath) {
    finder->FindPath(model->map, At(3, 4), At(3, 4));
    EXPECT_EQ(Path(), (Cells{{3, 4}}));
}

TEST_F(PathFindingTest, StepsCostOneStraightAndTwoDiagonal) {
    finder->FindPath(model->map, At(0, 4), At(3, 4));
    EXPECT_EQ(Path(), (Cells{{3, 4}, {2, 4}, {1, 4}, {0, 4}}));
    EXPECT_FLOAT_EQ(finder->GetCost(At(3, 4)), 3.0f);

    finder->FindPath(model->map, At(2, 2), At(3, 3));
    EXPECT_EQ(Path(), (Cells{{3, 3}, {2, 2}}));
    EXPECT_FLOAT_EQ(finder->GetCost(At(3, 3)), 2.0f);
    EXPECT_EQ(finder->GetParent(At(3, 3)), At(2, 2));
}

TEST_F(PathFindingTest, EqualTotalsGoToTheFirstDiscovered) {
    Block(0, 3, 5);
    finder->FindPath(model->map, At(3, 4), At(3, 6));
    // (2,5) and (4,5) both total 4; (2,5) is discovered first, as is (2,6) before (3,6).
    EXPECT_EQ(Path(), (Cells{{3, 6}, {2, 5}, {3, 4}}));
    std::vector<haPosition*> expanded(finder->closed, finder->closed + finder->closedCount);
    // The goal is expanded too, as the last entry. (4,5) comes before it and reaches it at the
    // same cost, 2 + 2 = 4, but an equal cost does not replace the parent (2,5).
    EXPECT_EQ(expanded, (std::vector<haPosition*>{At(3, 4), At(2, 5), At(4, 5), At(2, 6), At(3, 6)}));
    EXPECT_FLOAT_EQ(finder->GetCost(At(3, 6)), 4.0f);
    // Nothing remains to be travelled at the goal, so its total equals its cost.
    EXPECT_FLOAT_EQ(finder->GetTotal(At(3, 6)), 4.0f);
}

TEST_F(PathFindingTest, LivingBeingsBlockCorpsesDoNotAndTheGoalMayBeHeld) {
    // A wall of living beings across column 1, rows 3..5, around a straight line from (0,4) to (2,4).
    Block(0, 1, 3);
    Block(1, 1, 4);
    Block(2, 1, 5);
    finder->FindPath(model->map, At(0, 4), At(2, 4));
    Cells around = Path();
    // The direct way has three entries and is closed, so a detour needs at least four.
    ASSERT_GE(around.size(), 4u);
    for (const auto& cell : around) EXPECT_FALSE(cell.first == 1 && cell.second >= 3 && cell.second <= 5);
    EXPECT_EQ(around.front(), std::make_pair(2, 4));

    model->humans.beings[1].health = 0.0f;
    finder->FindPath(model->map, At(0, 4), At(2, 4));
    EXPECT_EQ(Path(), (Cells{{2, 4}, {1, 4}, {0, 4}}));

    // The goal held by a living being is still reached.
    finder->FindPath(model->map, At(3, 3), At(1, 3));
    EXPECT_EQ(Path(), (Cells{{1, 3}, {2, 3}, {3, 3}}));
}

TEST_F(PathFindingTest, SurroundedStartYieldsAPathEndingAtTheStart) {
    // (0,0) holds being 100; its three neighbours hold living beings.
    Block(1, 1, 0);
    Block(2, 0, 1);
    Block(3, 1, 1);
    haTest::Place(*model, model->afoul.beings[0], 2, 2);
    finder->FindPath(model->map, At(0, 0), At(3, 3));
    // With no free neighbour, only the start is expanded. The result is one entry, not an empty
    // path, so a caller has to compare path[0] with the goal to know whether it was reached.
    EXPECT_EQ(Path(), (Cells{{0, 0}}));
}

TEST_F(PathFindingTest, WalledInGoalGivesAPathToTheLastExpandedPosition) {
    Block(1, 1, 0);
    Block(2, 0, 1);
    Block(3, 1, 1);
    // Being 100 leaves (0,0), so the goal itself is empty and only its three neighbours close it
    // off.
    haTest::Place(*model, model->humans.beings[0], 4, 4);
    finder->FindPath(model->map, At(4, 4), At(0, 0));
    Cells path = Path();
    ASSERT_FALSE(path.empty());
    EXPECT_NE(path.front(), std::make_pair(0, 0));
    EXPECT_EQ(path.front(), std::make_pair(finder->closed[finder->closedCount - 1]->x,
                                           finder->closed[finder->closedCount - 1]->y));
    EXPECT_EQ(path.back(), std::make_pair(4, 4));
    // Even a path that misses the goal must be connected, with each step going to a neighbouring
    // cell.
    for (size_t i = 1; i < path.size(); ++i) {
        EXPECT_LE(std::abs(path[i].first - path[i - 1].first), 1);
        EXPECT_LE(std::abs(path[i].second - path[i - 1].second), 1);
    }
}

TEST_F(PathFindingTest, ASearchOwesNothingToAnEarlierOneAndACopyFindsTheSamePath) {
    finder->FindPath(model->map, At(0, 4), At(3, 4));
    const Cells fresh = Path();
    // A search across the whole board notes costs and parents for most cells.
    finder->FindPath(model->map, At(6, 8), At(0, 0));
    haGameModel copy(*model);
    finder->FindPath(copy.map, copy.map.GetPosition(0, 4), copy.map.GetPosition(3, 4));
    // The cells of the copy are other objects at the same coordinates. Equal results show that
    // costs and parents of the long search before it did not leak in.
    EXPECT_EQ(Path(), fresh);
    EXPECT_FLOAT_EQ(finder->GetCost(copy.map.GetPosition(3, 4)), 3.0f);
}

}  // namespace
