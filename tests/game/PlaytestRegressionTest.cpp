// Faults found by playing the game in its window, each replayed the way it was found.
#include "haBoard.h"
#include "haCampaignScreen.h"
#include "haGameScreen.h"
#include "haScreenTest.h"

namespace {

using Scenes = haScreenManager::Scenes;

class PlaytestRegressionTest : public haScreenTest {};

TEST_F(PlaytestRegressionTest, AQuickGameAfterAnAbandonedMissionIsNoMission) {
    Launch();
    haScreenManager::Instance()->SetScene(Scenes::CampaignScene);
    Settle();
    Tap(CentreOnScreen(ScreenOf<haCampaignScreen>(Scenes::CampaignScene)->missionItems[0]));
    Settle();
    TapButton(kPlayCaption);
    Settle();
    ASSERT_EQ(haScreenManager::Instance()->current, Scenes::GameScene);
    Back();
    Settle();
    TapButton(kQuitCaption);
    Settle();
    ASSERT_EQ(haScreenManager::Instance()->current, Scenes::MainMenuScene);
    EXPECT_EQ(haSettingsManager::Instance()->mission, -1);

    TapButton(kSkirmishCaption);  // below the Continue that the quit mission left
    Settle();
    TapButton(kRandomCaption);  // straight into a random battle
    Settle();
    ASSERT_EQ(haScreenManager::Instance()->current, Scenes::GameScene);
    haSettingsManager::Instance()->winner = haBeing::Side::Humans;
    ScreenOf<haGameScreen>(Scenes::GameScene)->board->OnGameEnd();
    Settle();
    EXPECT_FALSE(haPlayerProfile::Instance()->IsMissionOpened(2)) << "a quick game opened a campaign mission";
    TapButton(haButtons::kNextCaption);
    EXPECT_EQ(haScreenManager::Instance()->current, Scenes::MainMenuScene);
}

}  // namespace
