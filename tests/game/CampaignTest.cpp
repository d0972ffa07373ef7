/*
 * Plays the campaign through the real screens: a test launches the game, taps buttons by position
 * or caption, then reads back what the screens show and what the shared settings and profile hold.
 * Control runs from the campaign screen to a mission's briefing, the battle, an ending where the
 * mission has one, the results and back to the campaign. The profile keeps opened and won missions
 * along with the level, while the settings keep the mission in play and who plays each side. The
 * campaign screen reads the profile on entry, so progress is either put in before the screen is
 * opened or followed by leaving and entering again. Battles are not fought here: a test names the
 * winner and tells the board that the game has ended.
 */
#include <string>
#include <vector>

#include "haBoard.h"
#include "haCampaignScreen.h"
#include "haEndScreen.h"
#include "haGameScreen.h"
#include "haMissionScreen.h"
#include "haScreenTest.h"
#include "haScrollList.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

namespace {

using Scenes = haScreenManager::Scenes;

// The helpers keep no state of their own. Each one asks the screen manager for the campaign screen
// again and reads its live nodes, so a result describes the moment of the call and has to be taken
// again after a tap or a scene change.
class CampaignTest : public haScreenTest {
protected:
    // Settles after the switch, so a caller can tap or read the new screen at once. A test that
    // changes scene by a tap has to call Settle itself before its next tap.
    void Open(Scenes id) {
        haScreenManager::Instance()->SetScene(id);
        Settle();
    }
    haCampaignScreen* Campaign() { return ScreenOf<haCampaignScreen>(Scenes::CampaignScene); }
    // Where mission n's button is on the screen.
    eng::Vec2 MissionButton(int number) { return CentreOnScreen(Campaign()->missionItems[number - 1]); }
    // Every enabled mission number, read from what the screen shows.
    std::vector<int> EnabledMissions() {
        std::vector<int> enabled;
        // Missions count from 1 and their buttons from 0, so mission 12 is missionItems[11].
        for (int number = 1; number <= haSettingsManager::kMissions; ++number) {
            eng::MenuItem* item = Campaign()->missionItems[number - 1];
            // The flag and the picture must agree: a button that is enabled but drawn with another
            // picture is left out, as is an empty slot.
            if (item && item->isEnabled() && item->getVisibleImage() == item->getNormalImage()) enabled.push_back(number);
        }
        return enabled;
    }
    // Whether mission n's button shows the mark of a won mission.
    bool MarkedWon(int number) {
        // The mark must be a child of the button even on a mission not won, since the result is
        // used without a null check. Visibility alone tells a won mission from the others.
        return Campaign()->missionItems[number - 1]->getChildByTag(haCampaignScreen::kWonMarkTag)->isVisible();
    }
    std::string DifficultyShown() {
        return static_cast<eng::Label*>(Campaign()->difficultyItem->getCaption())->getString();
    }
    // The menu items on the campaign screen, its back and difficulty buttons included.
    int ButtonsOnScreen() {
        // Looks two levels deep, at menus directly on the screen and items directly in those
        // menus. A menu added a second time on re-entry would therefore raise the count.
        int count = 0;
        for (eng::Node* child : Campaign()->getChildren())
            if (dynamic_cast<eng::Menu*>(child))
                for (eng::Node* item : child->getChildren()) count += dynamic_cast<eng::MenuItem*>(item) != nullptr;
        return count;
    }
    // The story's texts and the notes of the levels that change a mission's battle.
    static inline const std::vector<int> kStoryIds = [] {
        // Gives 40 story ids and 100 note ids. Story() can name a paragraph only if its id is in
        // this list, so a text outside both ranges has to be added here first.
        std::vector<int> ids;
        for (int id = 800; id <= 839; ++id) ids.push_back(id);
        for (int id = 2100; id <= 2199; ++id) ids.push_back(id);
        return ids;
    }();
    // The column's items as the story form writes them: "T800" for a paragraph, "P800" for a picture.
    static std::vector<std::string> Story(const haScrollList* list) {
        // Follows the order of the list's children, so comparing the result also checks the order
        // on the page. Children that are neither labels nor sprites are passed over.
        std::vector<std::string> story;
        for (eng::Node* item : list->getChildren()) {
            if (auto* paragraph = dynamic_cast<eng::Label*>(item)) {
                // Finds the id backwards, by comparing the shown text with each string in the
                // current language. A text that matches no id adds nothing, and two ids with equal
                // text would both be added.
                for (int id : kStoryIds)
                    if (paragraph->getString() == haLocalizationManager::Instance()->GetString(id))
                        story.push_back("T" + std::to_string(id));
            } else if (auto* picture = dynamic_cast<eng::Sprite*>(item)) {
                std::string path = picture->getTexture() ? picture->getTexture()->getPath() : "(missing)";
                // Takes the three characters before a four-character extension: a path ending in
                // "800.png" gives "P800". The "(missing)" text is long enough for the subtraction
                // and yields letters, so it can't equal a numbered picture.
                story.push_back("P" + path.substr(path.size() - 7, 3));
            }
        }
        return story;
    }
};

TEST_F(CampaignTest, ANewProfileOpensOnlyTheFirstMission) {
    Launch();
    Open(Scenes::CampaignScene);
    EXPECT_EQ(EnabledMissions(), std::vector<int>{1});
    eng::MenuItem* second = Campaign()->missionItems[1];
    EXPECT_EQ(second->getVisibleImage(), second->getDisabledImage());

    // Forgets the sounds made while opening the screen, so the checks below count those of the
    // taps alone.
    eng::AudioEngine::shared().clearRecord();
    Tap(MissionButton(2));
    Tap(MissionButton(9));
    EXPECT_EQ(haScreenManager::Instance()->current, Scenes::CampaignScene);
    // -1 is the mission number while none is chosen.
    EXPECT_EQ(haSettingsManager::Instance()->mission, -1);
    EXPECT_TRUE(eng::AudioEngine::shared().getPlayedEffects().empty());

    Tap(MissionButton(1));
    EXPECT_EQ(haScreenManager::Instance()->current, Scenes::MissionScene);
    EXPECT_EQ(haSettingsManager::Instance()->mission, 1);
    EXPECT_EQ(eng::AudioEngine::shared().getPlayedEffects().size(), 1u);
}

TEST_F(CampaignTest, AWonMissionShowsTheNextEnabledOnTheNextEntry) {
    Launch();
    Open(Scenes::CampaignScene);
    // What the board does when missions are won: the humans' first three and 8th, the afoul's 11th.
    haPlayerProfile* profile = haPlayerProfile::Instance();
    // Each number is one above the mission won: the humans' wins of 1, 2, 3 and 8 open 2, 3, 4 and
    // 9, and the afoul's win of 11 opens 12.
    for (int opened : {2, 3, 4, 9, 12}) profile->AddOpenedMission(opened);
    EXPECT_EQ(EnabledMissions(), std::vector<int>{1}) << "read again only on entry";

    // Leaves first, because it is a new entry that makes the screen read the profile.
    Open(Scenes::MainMenuScene);
    Open(Scenes::CampaignScene);
    EXPECT_EQ(EnabledMissions(), (std::vector<int>{1, 2, 3, 4, 9, 12}));
    Tap(MissionButton(12));
    EXPECT_EQ(haSettingsManager::Instance()->mission, 12);
    // In mission 12 the person plays the afoul, unlike mission 3, where the person has the humans.
    EXPECT_EQ(haSettingsManager::Instance()->afoul, haSettingsManager::Player::Person);
}

TEST_F(CampaignTest, EnteringAndLeavingManyTimesNeverStacksButtons) {
    Launch();
    for (int visit = 0; visit < 4; ++visit) {
        Open(Scenes::CampaignScene);
        // The two extra buttons are back and difficulty. Buttons left over from an earlier visit
        // would show from the second round on.
        EXPECT_EQ(ButtonsOnScreen(), haSettingsManager::kMissions + 2) << "visit " << visit;
        Open(Scenes::MainMenuScene);
    }
    // The screen object outlives the visit, so it can still be asked after the main menu has taken
    // over.
    EXPECT_EQ(Campaign()->afoulMenu, nullptr) << "the afoul buttons leave with the screen";
}

TEST_F(CampaignTest, TheDifficultyButtonCyclesTheLevelsAndTheMissionsComputerFollows) {
    Launch();
    // Mission 3 names no computer of its own at any level, so each level's own computer plays it.
    haPlayerProfile::Instance()->AddOpenedMission(3);
    Open(Scenes::CampaignScene);
    haLocalizationManager* strings = haLocalizationManager::Instance();
    EXPECT_EQ(DifficultyShown(), strings->GetString(1581));

    struct Step {
        int shown;
        int stored;
        haSettingsManager::Player computer;
    };
    // The order is that of the taps. The level starts at 0, so the first tap gives 1, the second
    // 2, and the third wraps round to 0.
    const Step steps[] = {{1582, 1, haSettingsManager::Player::Medium},
                          {1583, 2, haSettingsManager::Player::Hard},
                          {1581, 0, haSettingsManager::Player::Easy}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.shown);
        eng::AudioEngine::shared().clearRecord();
        // The button is found by the caption it has now, which the tap itself changes, so the
        // caption is read afresh in each round.
        TapButton(DifficultyShown());
        EXPECT_EQ(eng::AudioEngine::shared().getPlayedEffects().size(), 1u);
        EXPECT_EQ(DifficultyShown(), strings->GetString(step.shown));
        // Opens the store anew from its path, so this checks what was written there and not the
        // profile in memory. The default of -1 is no level, so a missing entry fails even for
        // level 0.
        EXPECT_EQ(eng::KeyValueStore(StorePath()).getInt("campaign_level", -1),
                  step.stored);
        // The computer for the afoul side is checked after the mission is chosen, so the tap comes
        // after the level change.
        Tap(MissionButton(3));
        EXPECT_EQ(haSettingsManager::Instance()->afoul, step.computer);
        EXPECT_EQ(haSettingsManager::Instance()->humans, haSettingsManager::Player::Person);
        Settle();
        // Returns from the briefing to the campaign, where the next round needs the difficulty
        // button.
        Back();
        Settle();
    }
}

TEST_F(CampaignTest, OnlyAMissionWonByThePlayersSideIsMarked) {
    struct Case {
        int mission;
        haBeing::Side winner;
        bool marked;
    };
    // The order matters, as the profile keeps its wins through the loop: each mission is lost
    // first and won after. The other way round, the mark of the win would still be there when the
    // loss is checked.
    const Case cases[] = {{3, haBeing::Side::Afoul, false},
                          {3, haBeing::Side::Humans, true},
                          {12, haBeing::Side::Humans, false},
                          {12, haBeing::Side::Afoul, true}};
    Launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mission " << c.mission << " won by " << static_cast<int>(c.winner));
        // The mission is set before the game screen is renewed and opened, so the battle that ends
        // below belongs to this case and not to the one before.
        haSettingsManager::Instance()->SetMission(c.mission);
        haScreenManager::Instance()->RenewScene(Scenes::GameScene);
        Open(Scenes::GameScene);
        // The winner has to be in the settings before OnGameEnd, which is called with no argument.
        haSettingsManager::Instance()->winner = c.winner;
        ScreenOf<haGameScreen>(Scenes::GameScene)->board->OnGameEnd();
        EXPECT_EQ(haPlayerProfile::Instance()->IsMissionWon(c.mission), c.marked);
        Settle();
        Open(Scenes::CampaignScene);
        EXPECT_EQ(MarkedWon(c.mission), c.marked);
    }
    EXPECT_FALSE(MarkedWon(1));
    EXPECT_FALSE(MarkedWon(4)) << "the next mission opens, it is not won";
}

TEST_F(CampaignTest, TheWonMarkShowsTheHardestLevelEachMissionWasWonAt) {
    using Level = haPlayerProfile::CampaignLevel;
    haPlayerProfile* profile = haPlayerProfile::Instance();
    // Wins are recorded before the screen is first entered. Mission 2 is won at Veteran and later
    // at Normal, and the easier win must not lower its mark.
    profile->AddWonMission(2, Level::Veteran);
    profile->AddWonMission(3, Level::Normal);
    profile->AddWonMission(11, Level::Heroic);
    profile->AddWonMission(2, Level::Normal);
    Launch();
    Open(Scenes::CampaignScene);
    const std::pair<int, const char*> marks[] = {{2, "mission/missionWonVeteran.png"},
                                                 {3, "mission/missionWonNormal.png"},
                                                 {11, "mission/missionWonHeroic.png"}};
    for (const auto& [mission, picture] : marks) {
        SCOPED_TRACE(mission);
        // Stops the test here, since a hidden mark says nothing about which picture it should
        // carry.
        ASSERT_TRUE(MarkedWon(mission));
        const auto* mark =
            static_cast<eng::Sprite*>(Campaign()->missionItems[mission - 1]->getChildByTag(haCampaignScreen::kWonMarkTag));
        ASSERT_NE(mark->getTexture(), nullptr) << "the picture is missing";
        EXPECT_EQ(mark->getTexture()->getPath(), picture);
    }
    EXPECT_FALSE(MarkedWon(4));
}

TEST_F(CampaignTest, BackOnTheBriefingGivesTheMissionUpAndKeepsTheCampaign) {
    Launch();
    Open(Scenes::CampaignScene);
    // Kept so that the address can be compared after the return: the same pointer means the same
    // screen object.
    haCampaignScreen* campaign = Campaign();
    Tap(MissionButton(1));
    Settle();
    TapButton(haButtons::kBackCaption);
    EXPECT_EQ(haScreenManager::Instance()->current, Scenes::CampaignScene);
    EXPECT_EQ(haSettingsManager::Instance()->mission, -1);
    EXPECT_EQ(Campaign(), campaign) << "the campaign screen is not rebuilt";
    Settle();

    // The back key does the same.
    Tap(MissionButton(1));
    Settle();
    Back();
    EXPECT_EQ(haScreenManager::Instance()->current, Scenes::CampaignScene);
    EXPECT_EQ(haSettingsManager::Instance()->mission, -1);
}

TEST_F(CampaignTest, PlayOnTheBriefingStartsTheMissionsBattle) {
    Launch();
    Open(Scenes::CampaignScene);
    Tap(MissionButton(1));
    Settle();
    TapButton(kPlayCaption);
    EXPECT_EQ(haScreenManager::Instance()->current, Scenes::GameScene);
    EXPECT_TRUE(haScreenManager::Instance()->IsFilled(Scenes::GameScene));
    EXPECT_EQ(haSettingsManager::Instance()->mission, 1) << "the end of the battle needs it";
    // Shows that choosing mission 1 also chose its map.
    EXPECT_EQ(haSettingsManager::Instance()->map, 501);
}

TEST_F(CampaignTest, WinningTheLastHumansMissionTellsTheEpilogueThenOpensTheAfoulChain) {
    // Mission 8 is opened directly, without 2 to 7, which is why the list at the end is 1, 8 and
    // 9: the first is open from the start and 9 comes from the win.
    haPlayerProfile::Instance()->AddOpenedMission(8);
    Launch();
    Open(Scenes::CampaignScene);
    Tap(MissionButton(8));
    Settle();
    TapButton(kPlayCaption);
    Settle();
    // The battle is decided for the humans; the board takes it from there.
    haSettingsManager::Instance()->winner = haBeing::Side::Humans;
    ScreenOf<haGameScreen>(Scenes::GameScene)->board->OnGameEnd();
    EXPECT_EQ(haScreenManager::Instance()->current, Scenes::EndScene);
    Settle();
    // Mission 8 has an epilogue, so the end of its battle leads to the ending before the results.
    EXPECT_EQ(Story(ScreenOf<haEndScreen>(Scenes::EndScene)->list), (std::vector<std::string>{"T820", "P813"}));

    TapButton(haButtons::kNextCaption);
    EXPECT_EQ(haScreenManager::Instance()->current, Scenes::ResultsScene);
    Settle();
    TapButton(haButtons::kNextCaption);
    EXPECT_EQ(haScreenManager::Instance()->current, Scenes::CampaignScene);
    // The mission is given up by the time the results have led back to the campaign.
    EXPECT_EQ(haSettingsManager::Instance()->mission, -1);
    Settle();
    EXPECT_EQ(EnabledMissions(), (std::vector<int>{1, 8, 9}));
    EXPECT_TRUE(MarkedWon(8));
    EXPECT_FALSE(MarkedWon(9));
}

// A level that fields another band than the story tells ends its briefing with a line saying so.
TEST_F(CampaignTest, EachPageTellsItsStoryInOrder) {
    using Level = haPlayerProfile::CampaignLevel;
    struct Case {
        Scenes scene;
        int mission;
        std::vector<std::string> story;
        Level level = Level::Normal;
    };
    // The same mission appears at several levels to show when a note is added: mission 11 gains
    // T2106 at Veteran, mission 1 gains T2113 at Heroic but nothing at Veteran, and mission 16
    // stays the same at Heroic. Mission -1 and the ending of mission 3 have no story, yet their
    // screens must still have a list.
    const Case cases[] = {
        {Scenes::MissionScene, 16, {"T835", "P821", "T836"}},
        {Scenes::MissionScene, 16, {"T835", "P821", "T836"}, Level::Heroic},
        {Scenes::MissionScene, 11, {"T825", "P824", "T826", "T2106"}, Level::Veteran},
        {Scenes::MissionScene, 1, {"T800", "P800", "T801", "P801", "T802", "P802", "T803", "P803", "T804"},
         Level::Veteran},
        {Scenes::MissionScene, 1,
         {"T800", "P800", "T801", "P801", "T802", "P802", "T803", "P803", "T804", "T2113"}, Level::Heroic},
        {Scenes::MissionScene, 1, {"T800", "P800", "T801", "P801", "T802", "P802", "T803", "P803", "T804"}},
        {Scenes::MissionScene, 6, {"T814", "P809"}},
        {Scenes::MissionScene, 9, {"P814", "T821", "P815", "T822"}},
        {Scenes::MissionScene, 11, {"T825", "P824", "T826"}},
        {Scenes::MissionScene, -1, {}},
        {Scenes::EndScene, 8, {"T820", "P813"}},
        {Scenes::EndScene, 16, {"T837", "P822", "T838", "P823", "T839"}},
        {Scenes::EndScene, 3, {}},
    };
    Launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << static_cast<int>(c.scene) << " mission " << c.mission
                                        << " level " << static_cast<int>(c.level));
        // Level and mission are both set before the renewal, since the page's text depends on
        // both. Without RenewScene, a case could read the page of the case before it, as
        // neighbouring cases share a scene.
        haPlayerProfile::Instance()->campaignLevel = c.level;
        haSettingsManager::Instance()->SetMission(c.mission);
        haScreenManager::Instance()->RenewScene(c.scene);
        Open(c.scene);
        const haScrollList* list = c.scene == Scenes::EndScene ? ScreenOf<haEndScreen>(c.scene)->list
                                                                : ScreenOf<haMissionScreen>(c.scene)->list;
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(Story(list), c.story);
        // With no story there is no top to start at, so the position is checked only for a filled
        // list.
        if (!c.story.empty()) {
            EXPECT_FLOAT_EQ(list->getPositionY(), 896) << "the story starts at the top";
        }
    }
    // The level was set straight on the shared profile, so it is put back.
    haPlayerProfile::Instance()->campaignLevel = Level::Normal;
}

TEST_F(CampaignTest, TheEndingLeadsOnToTheResults) {
    Launch();
    // Goes to the ending without a battle; the mission number is enough to fill the page.
    haSettingsManager::Instance()->SetMission(8);
    haScreenManager::Instance()->RenewScene(Scenes::EndScene);
    Open(Scenes::EndScene);
    TapButton(haButtons::kNextCaption);
    EXPECT_EQ(haScreenManager::Instance()->current, Scenes::ResultsScene);
    Settle();
    haScreenManager::Instance()->RenewScene(Scenes::EndScene);
    Open(Scenes::EndScene);
    // The back key leads forward to the results, as the next button does, and not back into the
    // battle.
    Back();
    EXPECT_EQ(haScreenManager::Instance()->current, Scenes::ResultsScene);
}

}  // namespace
