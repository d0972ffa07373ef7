// Faults found by playing the game in its window, each replayed the way it was found.
#include "haBoard.h"
#include "haGameScreen.h"
#include "haScreenTest.h"

namespace {

using Scenes = haScreenManager::Scenes;

class PlaytestRegressionTest : public haScreenTest {};

TEST_F(PlaytestRegressionTest, AQuickGameAfterAnAbandonedMissionIsNoMission) {
    Launch();
    haScreenManager::Instance()->SetScene(Scenes::CampaignScene);
    Settle();
    Tap(At(0.2f, 0.7f));  // mission 1
    Settle();
    Tap(At(0.75f, 0.06f));  // its briefing's play
    Settle();
    ASSERT_EQ(haScreenManager::Instance()->current, Scenes::GameScene);
    Back();
    Settle();
    Tap(At(0.5f, 0.15f));  // the pause screen's exit
    Settle();
    ASSERT_EQ(haScreenManager::Instance()->current, Scenes::MainMenuScene);
    EXPECT_EQ(haSettingsManager::Instance()->mission, -1);

    Tap(At(0.27f, 0.47f));  // skirmish, below the Continue that the quit mission left
    Settle();
    Tap(At(0.58f, 0.29f));  // straight into a random battle
    Settle();
    ASSERT_EQ(haScreenManager::Instance()->current, Scenes::GameScene);
    haSettingsManager::Instance()->winner = haBeing::Side::Humans;
    ScreenOf<haGameScreen>(Scenes::GameScene)->board->OnGameEnd();
    Settle();
    EXPECT_FALSE(haPlayerProfile::Instance()->IsMissionOpened(2)) << "a quick game opened a campaign mission";
    Tap(At(0.75f, 0.06f));
    EXPECT_EQ(haScreenManager::Instance()->current, Scenes::MainMenuScene);
}

}  // namespace
