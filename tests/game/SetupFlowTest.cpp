/*
 * Plays the quick-game setup by touch, from the main menu through options, both armies, map and
 * ranking into the battle. Taps and drags change the settings singleton, and the first test then
 * compares the battle model with what those settings held. The second walks back from the map and
 * checks that the choices outlive the screens. The steps must run in scene order, since each touch
 * is aimed at the screen then shown.
 */
#include <set>

#include "haAfoulScreen.h"
#include "haBeingMenu.h"
#include "haBeingSelectedMenu.h"
#include "haCrownMenu.h"
#include "haGameSettingsMenu.h"
#include "haGameSettingsScreen.h"
#include "haHumansScreen.h"
#include "haMapMenu.h"
#include "haMapScreen.h"
#include "haRandom.h"
#include "haSetupTest.h"
#include "scene/MenuItem.h"

namespace {

using Player = haSettingsManager::Player;
using Mode = haSettingsManager::Mode;
using Scenes = haScreenManager::Scenes;

class SetupFlowTest : public haSetupTest {
protected:
    // Looks at direct children only and reads a record from each, so the row may hold nothing but
    // beings. Null means the id is not in the row.
    static eng::Node* BeingIn(const eng::Node* row, int id) {
        for (eng::Node* child : row->getChildren())
            if (haBeingRow::RecordOf(child)->id == id) return child;
        return nullptr;
    }
    // Pulls a being a third of the screen down (or up) out of its row, as a finger would.
    void PullOut(const eng::Node* row, int id, float height) {
        // The height is a share of the 960-unit screen: 0.3 moves the finger 288 units down, -0.3
        // the same way up. A failed assertion leaves this helper but not the calling test.
        eng::Node* being = BeingIn(row, id);
        ASSERT_NE(being, nullptr) << id;
        eng::Vec2 from = OnScreen(being);
        Drag(from, from - eng::Vec2(0, height * 960));
        Rest();
    }
    void Next() {
        TapButton(haButtons::kNextCaption);
        Settle();
    }
    static haSettingsManager* Settings() { return haSettingsManager::Instance(); }
    static haGameSettingsMenu* Options() { return ScreenOf<haGameSettingsScreen>(Scenes::GameSettingsScene)->options; }
};

TEST_F(SetupFlowTest, EveryChoiceOfTheQuickGameReachesTheBattle) {
    // The afoul army is drawn at random further on; the seed makes that draw repeatable.
    haScopedRandom rolls = haScopedRandom::Seed(5);
    Launch();
    TapButton(kSkirmishCaption);
    Settle();
    ASSERT_EQ(Current(), Scenes::GameSettingsScene);
    Tap(CentreOnScreen(Options()->humansItems[1]));  // easy
    Tap(CentreOnScreen(Options()->afoulItems[2]));   // medium
    Tap(CentreOnScreen(Options()->modeItems[1]));    // kill king
    Next();

    ASSERT_EQ(Current(), Scenes::HumansScene);
    auto* humans = ScreenOf<haHumansScreen>(Scenes::HumansScene);
    // The strip starts with the default army 100, 101, 102. Dragging 102 up drops it and dragging
    // 105 down from the picker adds it, leaving 100, 101, 105.
    PullOut(humans->strip, 102, -0.3f);
    PullOut(humans->picker, 105, 0.3f);
    Tap(OnScreen(humans->crowns->GetCrownItem(105)));
    EXPECT_EQ(Settings()->humansKing, 105);
    Next();

    ASSERT_EQ(Current(), Scenes::AfoulScene);
    auto* afoul = ScreenOf<haAfoulScreen>(Scenes::AfoulScene);
    for (int id : {128, 129, 130}) PullOut(afoul->strip, id, 0.3f);
    EXPECT_EQ(Settings()->afoulKing, -1);
    Next();
    // A set drops duplicates, so seven entries without the empty mark -1 mean seven different
    // beings.
    std::set<int> afoulArmy(Settings()->afoulBeings, Settings()->afoulBeings + 7);
    EXPECT_EQ(afoulArmy.size(), 7u) << "the empty army was drawn at random";
    EXPECT_FALSE(afoulArmy.count(-1));
    EXPECT_TRUE(afoulArmy.count(Settings()->afoulKing));

    ASSERT_EQ(Current(), Scenes::MapScene);
    for (int swipe = 0; swipe < 2; ++swipe) {
        Drag(At(0.6f, 0.5f), At(0.2f, 0.5f), 4);
        StepSeconds(0.25f);
    }
    EXPECT_EQ(ScreenOf<haMapScreen>(Scenes::MapScene)->carousel->GetCurrentMap(), 502);
    Next();

    ASSERT_EQ(Current(), Scenes::RankingScene);
    EXPECT_EQ(Settings()->map, 502);
    // Slots are 88 wide, so the drag runs from the centre of slot 0 (x 56.8) to the centre of slot
    // 2 (x 232.8). It swaps the two: 100, 101, 105 becomes 105, 101, 100, where a shift would give
    // 101, 105, 100.
    const float rowY = 0.14f * 960 + 44;
    Drag({0.02f * 640 + 44, rowY}, {0.02f * 640 + 2.5f * 88, rowY});
    Rest();
    const int expectedHumans[7] = {105, 101, 100, -1, -1, -1, -1};
    for (int slot = 0; slot < 7; ++slot) EXPECT_EQ(Settings()->humansBeings[slot], expectedHumans[slot]) << slot;
    int expectedAfoul[7];
    std::copy_n(Settings()->afoulBeings, 7, expectedAfoul);
    Next();

    ASSERT_EQ(Current(), Scenes::GameScene);
    EXPECT_EQ(Settings()->humans, Player::Easy);
    EXPECT_EQ(Settings()->afoul, Player::Medium);
    EXPECT_EQ(Settings()->gameMode, Mode::KillKing);
    haGameModel* model = haGameModel::Instance();
    for (int slot = 0; slot < 7; ++slot) {
        SCOPED_TRACE(slot);
        const haBeing& human = model->humans.beings[slot];
        EXPECT_EQ(human.valid ? human.info->id : -1, expectedHumans[slot]);
        // An empty slot is only compared as -1; its king flag is not checked.
        if (human.valid) {
            EXPECT_EQ(human.king, human.info->id == 105);
        }
        const haBeing& foe = model->afoul.beings[slot];
        ASSERT_TRUE(foe.valid);
        EXPECT_EQ(foe.info->id, expectedAfoul[slot]);
        EXPECT_EQ(foe.king, foe.info->id == Settings()->afoulKing);
    }
    const haMap::Info* map = haResourceManager::Instance()->GetMapInfo(502);
    // Cells are stored column by column, nine to a column: x 2, y 3 is cell 21.
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 9; ++y) EXPECT_EQ(model->map.positions[x][y].info->id, map->cells[x * 9 + y]);
}

TEST_F(SetupFlowTest, BackFromEachStepKeepsTheChoicesMade) {
    Launch();
    TapButton(kSkirmishCaption);
    Settle();
    Tap(CentreOnScreen(Options()->modeItems[2]));  // capture flag
    Next();
    PullOut(ScreenOf<haHumansScreen>(Scenes::HumansScene)->picker, 104, 0.3f);
    Next();
    Next();
    ASSERT_EQ(Current(), Scenes::MapScene);
    EXPECT_EQ(ScreenOf<haMapScreen>(Scenes::MapScene)->carousel->GetPreviews().size(), 3u);

    Back();
    Settle();
    ASSERT_EQ(Current(), Scenes::AfoulScene);
    Back();
    Settle();
    ASSERT_EQ(Current(), Scenes::HumansScene);
    auto* humans = ScreenOf<haHumansScreen>(Scenes::HumansScene);
    EXPECT_NE(BeingIn(humans->strip, 104), nullptr) << "the rebuilt screen shows the army chosen";
    // Three default beings plus 104.
    EXPECT_EQ(humans->strip->getChildrenCount(), 4u);
    Back();
    Settle();
    ASSERT_EQ(Current(), Scenes::GameSettingsScene);
    EXPECT_EQ(Settings()->gameMode, Mode::CaptureFlag);
    EXPECT_TRUE(Settings()->ContainsHumansBeing(104));
}

}  // namespace
