/*
 * Drives the line-up screen through simulated touches and checks the two seven-slot armies that
 * haSettingsManager holds, next to the sprites that show them. Open() writes both armies into the
 * settings and then enters the ranking scene. The tests press, move and release at points given by
 * Cell(), then read the arrays back through Humans() and Afoul(). ExpectEveryBeingOnItsSlot() ties
 * the two sides together by requiring the sprites to stand where the arrays say. Drops glide into
 * place, so positions are compared only after time has been stepped.
 */
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "haBeingRow.h"
#include "haRankingMenu.h"
#include "haRankingScreen.h"
#include "haSetupTest.h"
#include "scene/Sprite.h"

namespace {

using Army = std::array<int, 7>;
using Player = haSettingsManager::Player;
using Scenes = haScreenManager::Scenes;

// The index is the column and -1 marks an empty slot. The gaps at 4 and 6 let one army serve both
// swaps and drops into empty columns.
const Army kHumans = {100, 101, 102, 103, -1, 105, -1};
const Army kAfoul = {-1, 129, 130, 131, 132, 133, 134};

class RankingTest : public haSetupTest {
protected:
    // The armies go in after Launch() and before Enter(), so they are already set when the scene
    // is entered.
    void Open() {
        Launch();
        haSettingsManager* settings = haSettingsManager::Instance();
        std::copy(kHumans.begin(), kHumans.end(), settings->humansBeings);
        std::copy(kAfoul.begin(), kAfoul.end(), settings->afoulBeings);
        settings->map = 503;
        // Whoever plays a side, its line-up is the player's to arrange.
        settings->SetHumans(Player::Hard);
        settings->SetAfoul(Player::Medium);
        Enter(Scenes::RankingScene);
    }
    // Looked up anew on each call, because a test that launches again gets another screen and an
    // old pointer would dangle.
    static haRankingMenu* LineUp() { return ScreenOf<haRankingScreen>(Scenes::RankingScene)->lineUp; }
    static Army Humans() {
        Army army;
        std::copy_n(haSettingsManager::Instance()->humansBeings, 7, army.begin());
        return army;
    }
    static Army Afoul() {
        Army army;
        std::copy_n(haSettingsManager::Instance()->afoulBeings, 7, army.begin());
        return army;
    }
    // The centre of a cell of the touch grid on the screen.
    static eng::Vec2 Cell(float column, int row) {
        // The grid starts at (12.8, 134.4) with cells of 88, so Cell(0, 0) is (56.8, 178.4) and
        // Cell(6, 8) is (584.8, 882.4). The column is a float so that a test can aim outside the
        // grid.
        return {0.02f * 640 + (column + 0.5f) * 88, 0.14f * 960 + (static_cast<float>(row) + 0.5f) * 88};
    }
    // Every being stands on its slot at the layout scale, in the order of the line-up's list.
    static void ExpectEveryBeingOnItsSlot() {
        // Row 0 is the humans' home row and row 8 the afoul's.
        for (int row : {0, 8}) {
            Army army = row == 0 ? Humans() : Afoul();
            for (int slot = 0; slot < 7; ++slot) {
                if (army[slot] == -1) continue;
                eng::Sprite* sprite = LineUp()->GetBeing(army[slot]);
                // A fatal failure here leaves only this helper; the calling test carries on.
                ASSERT_NE(sprite, nullptr) << army[slot];
                EXPECT_EQ(sprite->getPosition(), haRankingMenu::SlotPosition(slot, row)) << army[slot];
                EXPECT_FLOAT_EQ(sprite->getScale(), 1.0f);
                EXPECT_EQ(sprite->getZOrder(), 1);
            }
        }
    }
};

TEST_F(RankingTest, ShowsTheMapWithBothArmiesOnTheirHomeRows) {
    Open();
    haRankingMenu* lineUp = LineUp();
    EXPECT_EQ(lineUp->getPosition(), At(0.5f, 0.5f));
    // Five humans and six afoul: empty slots get no sprite. The humans come first, which puts 100
    // at the front and 134 at the back.
    ASSERT_EQ(lineUp->sprites.size(), 11u);
    EXPECT_EQ(haBeingRow::RecordOf(lineUp->sprites.front())->id, 100);
    EXPECT_EQ(haBeingRow::RecordOf(lineUp->sprites.back())->id, 134);
    ExpectEveryBeingOnItsSlot();
    // Slots sit on the cells of the grid the touches use, to within a few design units.
    for (int slot : {0, 6}) {
        for (int row : {0, 8}) {
            eng::Vec2 onScreen = LineUp()->convertToWorldSpace(haRankingMenu::SlotPosition(slot, row));
            EXPECT_NEAR(onScreen.x, Cell(static_cast<float>(slot), row).x, 3);
            EXPECT_NEAR(onScreen.y, Cell(static_cast<float>(slot), row).y, 3);
        }
    }
    int maps = 0;
    for (eng::Node* child : lineUp->getChildren()) {
        auto* picture = dynamic_cast<eng::Sprite*>(child);
        // Beings stand at z-order 1, so this filter leaves just the backdrop sprites: the map
        // first, then the grid over it.
        if (!picture || child->getZOrder() != 0) continue;
        ++maps;
        EXPECT_EQ(child->getPosition(), eng::Vec2(0, 0.051f * 960));
        ASSERT_NE(picture->getTexture(), nullptr);
        EXPECT_EQ(picture->getTexture()->getPath(), maps == 1 ? "maps/map_500.png" : "interface/grid.png");
    }
    EXPECT_EQ(maps, 2);
}

// One drag and the armies expected after it. The columns are floats so that a drop can land beyond
// the edges, and toRowY is a row number like row, not a coordinate.
struct DropCase {
    const char* name;
    int row;
    float from;
    float to;
    float toRowY;
    Army humans;
    Army afoul;
};

TEST_F(RankingTest, ADroppedBeingTakesTheColumnUnderTheFingerOnItsOwnRow) {
    // A drop swaps the two slots' contents, -1 included, and a column outside the grid is clamped
    // to the nearest edge. For example, -1.4 gives x = -66.4, which counts as column 0, so 103 and
    // 100 change places.
    const DropCase cases[] = {
        {"swap along the humans row", 0, 2, 5, 0, {100, 101, 105, 103, -1, 102, -1}, kAfoul},
        {"into an empty column", 0, 1, 4, 0, {100, -1, 102, 103, 101, 105, -1}, kAfoul},
        {"left of the grid", 0, 3, -1.4f, 0, {103, 101, 102, 100, -1, 105, -1}, kAfoul},
        {"beyond its right edge", 0, 0, 7.6f, 0, {-1, 101, 102, 103, -1, 105, 100}, kAfoul},
        {"dropped on the other row", 0, 5, 3, 8, {100, 101, 102, 105, -1, 103, -1}, kAfoul},
        {"swap along the afoul row", 8, 6, 1, 8, kHumans, {-1, 134, 130, 131, 132, 133, 129}},
        {"afoul into an empty column", 8, 2, 0, 4, kHumans, {130, 129, -1, 131, 132, 133, 134}},
    };
    for (const DropCase& drop : cases) {
        SCOPED_TRACE(drop.name);
        Open();
        int dragged = (drop.row == 0 ? kHumans : kAfoul)[static_cast<int>(drop.from)];
        Drag(Cell(drop.from, drop.row), Cell(drop.to, static_cast<int>(drop.toRowY)));
        // The arrays must already be right at release, before the sprite has finished gliding.
        EXPECT_EQ(Humans(), drop.humans);
        EXPECT_EQ(Afoul(), drop.afoul);
        StepSeconds(0.1f);
        EXPECT_NE(LineUp()->GetBeing(dragged)->getPosition(), LineUp()->convertToNodeSpace(Cell(drop.to, drop.row)))
            << "still gliding";
        // With the 0.1 s above, the glide gets 0.25 s in all to finish.
        StepSeconds(0.15f);
        ExpectEveryBeingOnItsSlot();
        EXPECT_EQ(LineUp()->draggedSprite, nullptr);
        // Open() launches the game again for the next case, so this one's application and director
        // state are torn down first.
        application.reset();
        eng::Director::shared().purge();
    }
}

TEST_F(RankingTest, APickedUpBeingGrowsAndFollowsTheFinger) {
    Open();
    eng::Sprite* sprite = LineUp()->GetBeing(131);
    eng::Vec2 start = sprite->getPosition();
    Press(Cell(3, 8));
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(sprite->getScale(), 1.3f);
    EXPECT_EQ(sprite->getZOrder(), 3);
    MoveTouch(Cell(3, 8) + eng::Vec2(-50, -120));
    EXPECT_EQ(sprite->getPosition(), start + eng::Vec2(-50, -120));
    Release(Cell(3, 8) + eng::Vec2(-50, -120));
    Rest();
    // Moving 50 left from the middle of column 3 gives 3.5 - 50 / 88 = 2.93, which is column 2, so
    // 131 swaps with 130. The 120 units of vertical travel do not count.
    EXPECT_EQ(Afoul(), (Army{-1, 129, 131, 130, 132, 133, 134}));
    ExpectEveryBeingOnItsSlot();
}

TEST_F(RankingTest, TouchesOffTheArmiesPickNothingUp) {
    struct Case {
        const char* name;
        eng::Vec2 point;
    } cases[] = {
        {"an empty slot", Cell(4, 0)}, {"the middle of the map", Cell(3, 4)},    {"row 1", Cell(2, 1)},
        {"left of the grid", {6, Cell(0, 0).y}}, {"right of the grid", {634, Cell(6, 8).y}},
    };
    Open();
    for (const Case& touch : cases) {
        SCOPED_TRACE(touch.name);
        // The drag ends on the occupied slot of 105, so a being picked up by mistake would show as
        // a changed army.
        Drag(touch.point, Cell(5, 0));
        Rest();
        EXPECT_EQ(Humans(), kHumans);
        EXPECT_EQ(Afoul(), kAfoul);
        ExpectEveryBeingOnItsSlot();
    }
}

TEST_F(RankingTest, ASecondFingerDoesNotStrandTheBeingBeingDragged) {
    Open();
    Press(Cell(0, 0), 0);
    // The second finger lands on 134, a being it could pick up itself, and lifts while the first
    // still holds 100. The first finger's drag must still end in a swap with 102.
    Press(Cell(6, 8), 1);
    Release(Cell(6, 8), 1);
    MoveTouch(Cell(2, 0), 0);
    Release(Cell(2, 0), 0);
    Rest();
    EXPECT_EQ(Humans(), (Army{102, 101, 100, 103, -1, 105, -1}));
    EXPECT_EQ(Afoul(), kAfoul);
    ExpectEveryBeingOnItsSlot();
}

TEST_F(RankingTest, NextStartsTheBattleAndBackReturnsToTheKeptMapScreen) {
    Open();
    haScreenManager::Instance()->SetScene(Scenes::MapScene);
    Settle();
    // Kept to compare by address: going back must show this same layer, not a rebuilt one.
    eng::Layer* map = haScreenManager::Instance()->GetLayer(Scenes::MapScene);
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        haScreenManager::Instance()->SetScene(Scenes::RankingScene);
        Settle();
        GoBack(key);
        EXPECT_EQ(Clicks(), 1);
        EXPECT_EQ(Current(), Scenes::MapScene);
        EXPECT_EQ(haScreenManager::Instance()->GetLayer(Scenes::MapScene), map);
    }
    haScreenManager::Instance()->SetScene(Scenes::RankingScene);
    Settle();
    // Drops the sounds recorded so far, so that the count below covers the Next button alone.
    eng::AudioEngine::shared().clearRecord();
    TapButton(haButtons::kNextCaption);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(Current(), Scenes::GameScene);
    EXPECT_TRUE(haScreenManager::Instance()->IsFilled(Scenes::GameScene));
}

}  // namespace
