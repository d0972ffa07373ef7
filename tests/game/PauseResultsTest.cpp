/*
 * Covers the two screens around a battle: the pause menu, reached by the back key from a running
 * game, and the results, which show the winner, the fallen and the way onward. The results are
 * drawn from the winner and mission in the settings and from the beings of the game model, so
 * tests change those first and then have the screen built anew. Looping tests that need a new
 * battle for each case end each pass by removing the application, the model and the director's
 * state.
 */
#include <string>
#include <vector>

#include "haPauseScreen.h"
#include "haResultsScreen.h"
#include "haScreenTest.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

namespace {

using Scenes = haScreenManager::Scenes;

class PauseResultsTest : public haScreenTest {
protected:
    void PauseABattle() {
        Launch();
        haScreenManager::Instance()->SetScene(Scenes::GameScene);
        Settle();
        Back();
        Settle();
        // A fatal assertion needs a void function and leaves only this helper, not the test that
        // called it.
        ASSERT_EQ(haScreenManager::Instance()->current, Scenes::PauseScene);
    }
    void ShowResults() {
        // Renewing comes before showing, so the screen is built from the winner, mission and
        // battle of this moment. Fetch Results() again after each call, because a pointer to the
        // earlier screen is out of date.
        haScreenManager::Instance()->RenewScene(Scenes::ResultsScene);
        haScreenManager::Instance()->SetScene(Scenes::ResultsScene);
        Settle();
    }
    static haResultsScreen* Results() { return ScreenOf<haResultsScreen>(Scenes::ResultsScene); }
    static int Clicks() {
        int clicks = 0;
        for (const std::string& effect : eng::AudioEngine::shared().getPlayedEffects())
            if (effect == haSoundManager::SoundPath(haSoundManager::kClickSound)) ++clicks;
        return clicks;
    }
    // The pictures of a row of fallen beings, left to right.
    static std::vector<std::string> Pictures(const eng::Node* row) {
        std::vector<std::string> paths;
        for (const eng::Node* child : row->getChildren()) {
            auto* sprite = dynamic_cast<const eng::Sprite*>(child);
            // A child that is no sprite, or has no picture, becomes "?", so the comparison of
            // paths fails readably instead of crashing.
            paths.push_back(sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "?");
        }
        return paths;
    }
    // Ends one pass of a loop. The model is discarded along with the application, so that wounds
    // and deaths do not carry over into the next case.
    void TearDownOneRun() {
        application.reset();
        haGameModel::Discard();
        eng::Director::shared().purge();
    }
};

struct PauseButtonCase {
    float height;
    Scenes scene;
    bool inBattle;
    const char* name;
};

// Only the exit ends the battle; settings and rules are visits from which the player can still
// return to it.
const PauseButtonCase kPauseButtons[] = {
    {0.75f, Scenes::GameScene, true, "resume"},
    {0.55f, Scenes::SettingsScene, true, "settings"},
    {0.35f, Scenes::RulesScene, true, "rules"},
    {0.15f, Scenes::MainMenuScene, false, "exit"},
};

TEST_F(PauseResultsTest, EachPauseButtonClicksAndLeadsToItsScreen) {
    for (const PauseButtonCase& button : kPauseButtons) {
        SCOPED_TRACE(button.name);
        PauseABattle();
        // The launch and the way into the pause come before this, so only the click of the button
        // is counted.
        eng::AudioEngine::shared().clearRecord();
        Tap(At(0.5f, button.height));
        EXPECT_EQ(haScreenManager::Instance()->current, button.scene);
        EXPECT_EQ(haScreenManager::Instance()->inBattle, button.inBattle);
        EXPECT_EQ(Clicks(), 1);
        TearDownOneRun();
    }
}

TEST_F(PauseResultsTest, TheTitleNamesTheWinner) {
    const struct {
        haBeing::Side winner;
        int titleId;
    } cases[] = {{haBeing::Side::Humans, haResultsScreen::kHumansWinTitle},
                 {haBeing::Side::Afoul, haResultsScreen::kAfoulWinTitle}};
    Launch();
    for (auto language : {haLocalizationManager::Language::En, haLocalizationManager::Language::Ru,
                          haLocalizationManager::Language::By}) {
        // The language changes while the application runs; the title follows because ShowResults()
        // builds the screen again for each case.
        haLocalizationManager::Instance()->SetCurrentLanguage(language);
        for (const auto& which : cases) {
            SCOPED_TRACE(which.titleId);
            haSettingsManager::Instance()->winner = which.winner;
            ShowResults();
            ASSERT_NE(Results(), nullptr);
            const eng::Label* title = Results()->title;
            EXPECT_EQ(title->getString(), haLocalizationManager::Instance()->GetString(which.titleId));
            // The content size is the unscaled one, so the scale is multiplied in: a title 800
            // wide on a 640-wide screen fits only at a scale of 0.8 or less.
            EXPECT_LE(title->getContentSize().width * title->getScale(), At(1, 0).x) << "the title runs off the screen";
        }
    }
}

struct LossesCase {
    std::vector<int> humansKilled, afoulKilled;
    std::vector<std::string> humansShown, afoulShown;
    const char* name;
};

TEST_F(PauseResultsTest, TheFallenOfEachSideAreListedInSlotOrder) {
    // The quick-game armies: humans 100, 101, 102 and afoul 128, 129, 130 in slots 0..2.
    const LossesCase cases[] = {
        {{1}, {2, 0}, {"being/being_101.png"}, {"being/being_128.png", "being/being_130.png"}, "both sides lost"},
        {{}, {0, 1, 2}, {}, {"being/being_128.png", "being/being_129.png", "being/being_130.png"}, "one side lost none"},
    };
    for (const LossesCase& losses : cases) {
        SCOPED_TRACE(losses.name);
        Launch();
        haGameModel* model = haGameModel::Instance();
        // Wounded is not fallen.
        model->humans.beings[0].ChangeHealth(-1, -1);
        // In the first case this being is wounded but survives, so 129 must be absent from the
        // row. In the second it is killed below and must appear.
        model->afoul.beings[1].ChangeHealth(-1, -1);
        // A loss of 1000 is meant to exceed any health these beings have, so the slot counts as
        // fallen.
        for (int slot : losses.humansKilled) model->humans.beings[slot].ChangeHealth(-1000, -1);
        for (int slot : losses.afoulKilled) model->afoul.beings[slot].ChangeHealth(-1000, -1);
        ShowResults();
        haResultsScreen* results = Results();
        ASSERT_NE(results, nullptr);
        EXPECT_EQ(Pictures(results->humansFallen), losses.humansShown);
        EXPECT_EQ(Pictures(results->afoulFallen), losses.afoulShown);
        // Both rows start at 0.16 W and go on in steps of 0.12 W, so the third picture sits at
        // 0.16 + 2 * 0.12 = 0.40 W. The humans' row is at 0.65 of the height, the afoul's at 0.35.
        for (const auto& [row, height] : {std::pair{results->humansFallen, 0.65f}, {results->afoulFallen, 0.35f}})
            for (size_t k = 0; k < row->getChildrenCount(); ++k)
                EXPECT_EQ(row->getChildren()[k]->getPosition(), At(0.16f + static_cast<float>(k) * 0.12f, height));
        TearDownOneRun();
    }
}

TEST_F(PauseResultsTest, TheWinnersTitleGrowsIntoPlaceUnlessTheSpeedIsInstant) {
    Launch();
    for (auto speed : {haPlayerProfile::AnimationSpeed::Normal, haPlayerProfile::AnimationSpeed::Instant}) {
        SCOPED_TRACE(static_cast<int>(speed));
        haPlayerProfile::Instance()->animationSpeed = speed;
        // ShowResults() is not used here, because it settles the screen and the growth could be
        // over before the first scale is read.
        haScreenManager::Instance()->RenewScene(haScreenManager::Scenes::ResultsScene);
        haScreenManager::Instance()->SetScene(haScreenManager::Scenes::ResultsScene);
        Step();
        const eng::Label* title = Results()->title;
        const bool flourish = speed != haPlayerProfile::AnimationSpeed::Instant;
        const float first = title->getScaleX();
        StepSeconds(1.0f);
        const float rest = title->getScaleX();
        // The strict comparison serves both speeds: the first scale must be smaller than the final
        // one when the title grows, and must not be smaller when the speed is instant.
        EXPECT_EQ(first < rest, flourish);
        StepSeconds(1.0f);
        EXPECT_FLOAT_EQ(title->getScaleX(), rest) << "at rest, well under 0.4 s after the fade";
    }
}

TEST_F(PauseResultsTest, WithoutABattleNoOneIsListed) {
    Launch();
    // Discarded after the launch and before the results are built, so the screen has to manage
    // with no model at all.
    haGameModel::Discard();
    ShowResults();
    ASSERT_NE(Results(), nullptr);
    EXPECT_EQ(Results()->humansFallen->getChildrenCount(), 0u);
    EXPECT_EQ(Results()->afoulFallen->getChildrenCount(), 0u);
    EXPECT_FALSE(haGameModel::Exists()) << "the results built a battle of their own";
}

struct NextCase {
    int mission;
    bool backKey;
    Scenes scene;
    const char* name;
};

// Mission -1 stands for a quick game. Each kind of game is left once by the button and once by the
// back key, which must lead to the same scene.
const NextCase kNextCases[] = {
    {3, false, Scenes::CampaignScene, "after a mission, next"},
    {12, true, Scenes::CampaignScene, "after a mission, back key"},
    {-1, false, Scenes::MainMenuScene, "after a quick game, next"},
    {-1, true, Scenes::MainMenuScene, "after a quick game, back key"},
};

TEST_F(PauseResultsTest, NextLeadsToTheCampaignAfterAMissionElseToTheMainMenu) {
    for (const NextCase& next : kNextCases) {
        SCOPED_TRACE(next.name);
        Launch();
        haSettingsManager::Instance()->SetMission(next.mission);
        haScreenManager::Instance()->SetScene(Scenes::GameScene);
        Settle();
        ShowResults();
        eng::AudioEngine::shared().clearRecord();
        if (next.backKey)
            Back();
        else
            TapButton(haButtons::kNextCaption);
        EXPECT_EQ(haScreenManager::Instance()->current, next.scene);
        // The mission is cleared on the way out: 3 or 12 becomes -1, so a later quick game is not
        // taken for a campaign battle.
        EXPECT_EQ(haSettingsManager::Instance()->mission, -1);
        EXPECT_EQ(Clicks(), 0) << "the results lead on without the click";
        TearDownOneRun();
    }
}

// After a mission the results close with its line of story, the won one or the lost one; only a
// lost mission offers to try again; a quick game has neither.
TEST_F(PauseResultsTest, AMissionClosesWithItsLineAndOnlyALostOneCanBeTriedAgain) {
    struct Case {
        int mission;
        haBeing::Side winner;
        int line;
        bool tryAgain;
    };
    // The line's id is 1900 plus the mission when the player won and 1920 plus the mission when he
    // lost: 12 won gives 1912, 16 lost gives 1936. Which winner means a loss depends on the
    // mission, since the player has the humans in mission 1 and the afoul in 12 and 16. A line of
    // 0 means that no label is expected.
    const Case cases[] = {
        {1, haBeing::Side::Humans, 1901, false}, {1, haBeing::Side::Afoul, 1921, true},
        {12, haBeing::Side::Afoul, 1912, false}, {16, haBeing::Side::Humans, 1936, true},
        {-1, haBeing::Side::Afoul, 0, false},
    };
    Launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mission " << c.mission << " won by " << static_cast<int>(c.winner));
        haSettingsManager::Instance()->SetMission(c.mission);
        haSettingsManager::Instance()->winner = c.winner;
        ShowResults();
        const eng::Label* line = Results()->closingLine;
        if (c.line == 0) {
            EXPECT_EQ(line, nullptr);
        } else {
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->getString(), haLocalizationManager::Instance()->GetString(c.line));
            EXPECT_FALSE(line->getString().empty());
        }
        EXPECT_EQ(Results()->tryAgainItem != nullptr, c.tryAgain);
    }
}

// Trying again sets the mission up afresh, at the campaign's level of now, and plays it at once;
// the battle is the mission's, not the one just lost.
TEST_F(PauseResultsTest, TryAgainPlaysTheLostMissionAfresh) {
    Launch();
    haSettingsManager* settings = haSettingsManager::Instance();
    settings->SetMission(9);
    haScreenManager::Instance()->RenewScene(Scenes::GameScene);
    haScreenManager::Instance()->SetScene(Scenes::GameScene);
    Settle();
    // The player leads the afoul in this mission, so a victory of the humans is a loss and brings
    // up the offer to try again.
    settings->winner = haBeing::Side::Humans;
    ASSERT_TRUE(haGameModel::Exists());
    haBeing& wounded = haGameModel::Instance()->humans.beings[1];
    // Marks the old battle; if it were carried over, the archer checked at the end would still
    // have a health of 1.
    wounded.health = 1;
    // Spoils the mission's setup on purpose. The afoul can be back to Person below only if trying
    // again applies the setup once more.
    settings->SetAfoul(haSettingsManager::Player::Hard);
    // Changed after the battle began, so the new setup has to read the level at the moment of
    // trying again.
    haPlayerProfile::Instance()->campaignLevel = haPlayerProfile::CampaignLevel::Veteran;
    ShowResults();
    ASSERT_NE(Results()->tryAgainItem, nullptr);
    // The tap goes to where the item really is on the screen, so the test does not depend on its
    // place in the layout.
    Tap(CentreOnScreen(Results()->tryAgainItem));
    EXPECT_EQ(haScreenManager::Instance()->current, Scenes::GameScene);
    EXPECT_EQ(settings->mission, 9) << "the end of the battle needs it";
    EXPECT_EQ(settings->afoul, haSettingsManager::Player::Person);
    EXPECT_EQ(settings->humans, haSettingsManager::Player::Medium);
    ASSERT_TRUE(haGameModel::Exists());
    EXPECT_EQ(haGameModel::Instance()->afoul.beings[3].info->id, 140) << "the mission's Dark Prince";
    // Looked up afresh, since the reference taken before belongs to the lost battle and must not
    // be used after the tap.
    const haBeing& archer = haGameModel::Instance()->humans.beings[1];
    EXPECT_EQ(archer.health, archer.info->health) << "a new battle, not the lost one";
    // The profile is reached through a shared instance, so the level is put back for whatever runs
    // next.
    haPlayerProfile::Instance()->campaignLevel = haPlayerProfile::CampaignLevel::Normal;
}

}  // namespace
