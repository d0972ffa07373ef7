/*
 * Drives the quick game's settings screen by touch and checks that the settings manager, the store
 * on disk and the highlighted options agree. Most tests open the screen, tap an option and compare
 * the manager's fields with Shown, which packs the highlights of the three rows into a short
 * string. The manager is a singleton that outlives the screens, so other tests change it from
 * outside, rebuild the screen while it is registered as listener, or play a mission in between.
 * The rest follow the ways out of the screen: back, next and the random battle.
 */
#include <set>

#include "haBoard.h"
#include "haCampaignScreen.h"
#include "haGameScreen.h"
#include "haGameSettingsMenu.h"
#include "haGameSettingsScreen.h"
#include "haRandom.h"
#include "haSetupTest.h"
#include "scene/Label.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

namespace {

using Player = haSettingsManager::Player;
using Mode = haSettingsManager::Mode;
using Scenes = haScreenManager::Scenes;

class GameSettingsTest : public haSetupTest {
protected:
    // Gives null when the settings screen is not there. Shown and most tests use the result
    // unchecked, so the screen has to be open before they run.
    haGameSettingsMenu* Options() {
        auto* screen = ScreenOf<haGameSettingsScreen>(Scenes::GameSettingsScene);
        return screen ? screen->options : nullptr;
    }
    static haSettingsManager* Settings() { return haSettingsManager::Instance(); }

    // Which items of each row show as chosen, as "humans/afoul/mode" indices, '-' for none.
    std::string Shown() {
        // Adds the index of each selected item, so two highlights in one row give two digits, such
        // as "03", and a highlight that failed to leave the old item is caught.
        auto row = [](eng::MenuItem* const* items, int count) {
            std::string chosen;
            for (int i = 0; i < count; ++i)
                if (items[i]->isSelected()) chosen += static_cast<char>('0' + i);
            return chosen.empty() ? std::string("-") : chosen;
        };
        haGameSettingsMenu* options = Options();
        return row(options->humansItems, 4) + "/" + row(options->afoulItems, 4) + "/" + row(options->modeItems, 3);
    }
};

// Centres of the options as fractions of the screen, in the order person, easy, medium, hard; the
// three modes use the first three of these columns.
constexpr float kPlayerX[] = {0.42f, 0.58f, 0.74f, 0.90f};
constexpr float kModeX[] = {0.42f, 0.58f, 0.74f};
constexpr float kHumansY = 0.75f;
constexpr float kAfoulY = 0.60f;
constexpr float kModeY = 0.45f;

// The choices are stored before the screen is opened and no option is tapped, so the highlights
// can come from the settings alone: hard is index 3, person 0 and kill king 1, which gives
// "3/0/1".
TEST_F(GameSettingsTest, OpensShowingTheStoredChoicesOnly) {
    Launch();
    Settings()->SetHumans(Player::Hard);
    Settings()->SetAfoul(Player::Person);
    Settings()->SetGameMode(Mode::KillKing);
    TapButton(kSkirmishCaption);
    Settle();
    ASSERT_EQ(Current(), Scenes::GameSettingsScene);
    EXPECT_EQ(Shown(), "3/0/1");
}

// The two players and the mode are the full state expected after the tap, not just the value that
// changes, so a tap that also disturbs another row fails.
struct OptionCase {
    const char* name;
    float x, y;
    Player humans;
    Player afoul;
    Mode mode;
    const char* shown;
};

// From humans Person, afoul Person, kill all.
const OptionCase kOptions[] = {
    {"humans person", kPlayerX[0], kHumansY, Player::Person, Player::Person, Mode::KillAll, "0/0/0"},
    {"humans easy", kPlayerX[1], kHumansY, Player::Easy, Player::Person, Mode::KillAll, "1/0/0"},
    {"humans medium", kPlayerX[2], kHumansY, Player::Medium, Player::Person, Mode::KillAll, "2/0/0"},
    {"humans hard", kPlayerX[3], kHumansY, Player::Hard, Player::Person, Mode::KillAll, "3/0/0"},
    {"afoul easy", kPlayerX[1], kAfoulY, Player::Person, Player::Easy, Mode::KillAll, "0/1/0"},
    {"afoul medium", kPlayerX[2], kAfoulY, Player::Person, Player::Medium, Mode::KillAll, "0/2/0"},
    {"afoul hard", kPlayerX[3], kAfoulY, Player::Person, Player::Hard, Mode::KillAll, "0/3/0"},
    {"kill all", kModeX[0], kModeY, Player::Person, Player::Person, Mode::KillAll, "0/0/0"},
    {"kill king", kModeX[1], kModeY, Player::Person, Player::Person, Mode::KillKing, "0/0/1"},
    {"capture flag", kModeX[2], kModeY, Player::Person, Player::Person, Mode::CaptureFlag, "0/0/2"},
};

TEST_F(GameSettingsTest, EachOptionClicksWritesTheSettingAndMovesTheHighlight) {
    Enter(Scenes::GameSettingsScene);
    for (const OptionCase& option : kOptions) {
        SCOPED_TRACE(option.name);
        // Each case starts from the same state whatever the previous one chose. For "humans
        // person" and "kill all" the tap therefore lands on the option already chosen, and it
        // still has to click once.
        Settings()->SetHumans(Player::Person);
        Settings()->SetAfoul(Player::Person);
        Settings()->SetGameMode(Mode::KillAll);
        eng::AudioEngine::shared().clearRecord();
        Tap(At(option.x, option.y));
        EXPECT_EQ(Settings()->humans, option.humans);
        EXPECT_EQ(Settings()->afoul, option.afoul);
        EXPECT_EQ(Settings()->gameMode, option.mode);
        EXPECT_EQ(Shown(), option.shown);
        EXPECT_EQ(Clicks(), 1);
        // On disk at once, not only when the game goes to the background.
        eng::KeyValueStore onDisk(StorePath());
        // The store is opened anew from its path, so these numbers come from the file and not from
        // the manager's memory; -1 is what a missing key would give.
        EXPECT_EQ(onDisk.getInt("humans_player", -1), static_cast<int>(option.humans));
        EXPECT_EQ(onDisk.getInt("afoul_player", -1), static_cast<int>(option.afoul));
        EXPECT_EQ(onDisk.getInt("game_mode", -1), static_cast<int>(option.mode));
    }
    // The afoul side was changed last by the table; the person option brings it back.
    Settings()->SetAfoul(Player::Hard);
    Tap(CentreOnScreen(Options()->afoulItems[0]));
    EXPECT_EQ(Settings()->afoul, Player::Person);
}

// Texts are looked up by number: the four player options take strings 17 to 20 in both rows, and
// the three modes take 28 to 30.
TEST_F(GameSettingsTest, OptionTextsAndRowCaptionsComeFromTheStrings) {
    Enter(Scenes::GameSettingsScene);
    haGameSettingsMenu* options = Options();
    // The cast is unchecked, so it relies on the captions of this menu being labels.
    auto text = [](eng::MenuItem* item) { return static_cast<eng::Label*>(item->getCaption())->getString(); };
    haLocalizationManager* strings = haLocalizationManager::Instance();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(text(options->humansItems[i]), strings->GetString(17 + i));
        EXPECT_EQ(text(options->afoulItems[i]), strings->GetString(17 + i));
        EXPECT_EQ(options->humansItems[i]->getNormalImage()->getContentSize().width, 96) << "option picture missing";
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(text(options->modeItems[i]), strings->GetString(28 + i));
    std::set<std::string> captions;
    for (eng::Node* child : options->getChildren()) {
        auto* item = dynamic_cast<eng::MenuItem*>(child);
        // Row captions are menu items without a picture, which is how they are told from the
        // options. They are gathered in a set because their order among the children does not
        // matter.
        if (item && item->getNormalImage()->getContentSize().width == 0)
            captions.insert(static_cast<eng::Label*>(item->getCaption())->getString());
    }
    EXPECT_EQ(captions, (std::set<std::string>{strings->GetString(25), strings->GetString(26), strings->GetString(33)}));
}

// The second tap hits an item that is already selected. It must not work as a toggle that clears
// the highlight or the setting.
TEST_F(GameSettingsTest, TappingTheChosenOptionKeepsItChosen) {
    Enter(Scenes::GameSettingsScene);
    Tap(CentreOnScreen(Options()->humansItems[2]));
    Tap(CentreOnScreen(Options()->humansItems[2]));
    EXPECT_EQ(Settings()->humans, Player::Medium);
    EXPECT_EQ(Shown(), "2/0/0");
}

// The press alone chooses nothing: the finger goes down on easy, slides to hard and lifts there,
// and hard is the one that gets stored.
TEST_F(GameSettingsTest, ReleaseDecidesWhichOptionIsChosen) {
    Enter(Scenes::GameSettingsScene);
    Press(At(kPlayerX[1], kAfoulY));
    MoveTouch(At(kPlayerX[3], kAfoulY));
    Release(At(kPlayerX[3], kAfoulY));
    EXPECT_EQ(Settings()->afoul, Player::Hard);
    EXPECT_EQ(Shown(), "0/3/0");

    // Off every option the press changes nothing, and the chosen item shows again.
    Press(At(kPlayerX[3], kAfoulY));
    // Height 0.52 lies between the afoul row at 0.60 and the mode row at 0.45, and 0.5 across lies
    // between the columns at 0.42 and 0.58, so the finger is over no option.
    MoveTouch(At(0.5f, 0.52f));
    EXPECT_FALSE(Options()->afoulItems[3]->isSelected()) << "the engine unselects the item the finger left";
    Release(At(0.5f, 0.52f));
    EXPECT_EQ(Settings()->afoul, Player::Hard);
    EXPECT_EQ(Shown(), "0/3/0");
}

TEST_F(GameSettingsTest, AModeOutsideTheThreeShowsNoModeUntilOneIsTapped) {
    Launch();
    // Written straight into the field, past the setter. The modes with an item are 28 to 30, so 31
    // matches none and the row shows '-'.
    Settings()->gameMode = static_cast<Mode>(31);
    Enter(Scenes::GameSettingsScene);
    EXPECT_EQ(Shown(), "0/0/-");
    Tap(CentreOnScreen(Options()->modeItems[1]));
    EXPECT_EQ(Shown(), "0/0/1");
}

// No option is tapped here. SetMission changes the settings while the main menu is showing, and
// "1/0/0" is what it leaves: easy humans, a person for the afoul side, kill all.
TEST_F(GameSettingsTest, ChangesMadeElsewhereShowWhenTheScreenIsShownAgain) {
    Enter(Scenes::GameSettingsScene);
    Back();
    Settle();
    Settings()->SetMission(12);
    TapButton(kSkirmishCaption);
    Settle();
    EXPECT_EQ(Shown(), "1/0/0");
}

TEST_F(GameSettingsTest, ARebuiltScreenStaysTheListenerAndTheOldMenuLetsGo) {
    Enter(Scenes::GameSettingsScene);
    haScreenManager::Instance()->RenewScenes();
    Step();
    haGameSettingsMenu* rebuilt = Options();
    ASSERT_NE(rebuilt, nullptr);
    // The old menu goes away in the same rebuild that brings the new one. Its leaving must not
    // clear the registration of its successor, or later changes would no longer reach the screen.
    EXPECT_EQ(Settings()->gameSettingsListener, rebuilt);
    Settings()->SetAfoul(Player::Medium);
    EXPECT_EQ(Shown(), "0/2/0");

    haScreenManager::Instance()->RenewScene(Scenes::GameSettingsScene);
    Step();
    EXPECT_EQ(Settings()->gameSettingsListener, nullptr);
    // Nothing is checked afterwards: the call itself is the test, since the setter has to cope
    // with having no listener.
    Settings()->SetHumans(Player::Easy);
}

// Both ends of the map range belong to it, so capture the flag may draw 509, 510 or 511.
struct FastCase {
    Mode mode;
    int firstMap;
    int lastMap;
};

TEST_F(GameSettingsTest, FastButtonStartsARandomBattleForTheChosenModeAndControllers) {
    const FastCase cases[] = {{Mode::CaptureFlag, 509, 511}, {Mode::KillKing, 500, 508}};
    for (const FastCase& fast : cases) {
        SCOPED_TRACE(static_cast<int>(fast.mode));
        Enter(Scenes::GameSettingsScene);
        Tap(CentreOnScreen(Options()->humansItems[3]));
        Tap(CentreOnScreen(Options()->afoulItems[1]));
        // Turns the mode's number into its item's index: kill king is 29 and gives 1, capture the
        // flag is 30 and gives 2.
        Tap(CentreOnScreen(Options()->modeItems[static_cast<int>(fast.mode) - 28]));
        // A set seed makes the draw repeatable. The object lives to the end of the loop body, past
        // the tap that starts the battle.
        haScopedRandom rolls = haScopedRandom::Seed(7);
        eng::AudioEngine::shared().clearRecord();
        TapButton(kRandomCaption);
        EXPECT_EQ(Clicks(), 1);
        EXPECT_EQ(Current(), Scenes::GameScene);
        EXPECT_EQ(Settings()->humans, Player::Hard);
        EXPECT_EQ(Settings()->afoul, Player::Easy);
        EXPECT_EQ(Settings()->gameMode, fast.mode);
        EXPECT_GE(Settings()->map, fast.firstMap);
        EXPECT_LE(Settings()->map, fast.lastMap);
        // Both sides go into one set, so 14 entries mean that no being was drawn twice, neither
        // within a side nor across the two. An empty slot of -1 would count as an entry of its
        // own, hence the separate check for it.
        std::set<int> beings(Settings()->humansBeings, Settings()->humansBeings + 7);
        beings.insert(Settings()->afoulBeings, Settings()->afoulBeings + 7);
        EXPECT_EQ(beings.size(), 14u);
        EXPECT_FALSE(beings.count(-1));
        EXPECT_TRUE(Settings()->ContainsHumansBeing(Settings()->humansKing));
        EXPECT_TRUE(Settings()->ContainsAfoulBeing(Settings()->afoulKing));
        application.reset();
        eng::Director::shared().purge();
    }
}

// The button's point is used only when backKey is false; the back key case leaves it empty.
struct LeaveCase {
    const char* name;
    bool backKey;
    eng::Vec2 button;
    Scenes to;
};

TEST_F(GameSettingsTest, BackAndNextLeadOnWithAClick) {
    const LeaveCase cases[] = {
        {"back button", false, At(0.25f, 0.06f), Scenes::MainMenuScene},
        {"back key", true, {}, Scenes::MainMenuScene},
        {"next button", false, At(0.75f, 0.06f), Scenes::HumansScene},
    };
    Enter(Scenes::GameSettingsScene);
    for (const LeaveCase& leave : cases) {
        SCOPED_TRACE(leave.name);
        // The previous case has left for another screen, so each one returns here first.
        haScreenManager::Instance()->SetScene(Scenes::GameSettingsScene);
        Settle();
        eng::Layer* before = haScreenManager::Instance()->GetLayer(Scenes::GameSettingsScene);
        eng::AudioEngine::shared().clearRecord();
        if (leave.backKey)
            Back();
        else
            Tap(leave.button);
        // Checked without letting time pass: the change of screen, the click and the filling of
        // the next screen all have to be done when the tap returns.
        EXPECT_EQ(Current(), leave.to);
        EXPECT_EQ(Clicks(), 1);
        EXPECT_TRUE(haScreenManager::Instance()->IsFilled(leave.to));
        EXPECT_EQ(haScreenManager::Instance()->GetLayer(Scenes::GameSettingsScene), before)
            << "the setup screen is kept";
    }
}

// A mission plays with its own controllers and mode; the quick game afterwards shows, keeps and
// starts what the player chose for it, won or lost, Continue or not.
TEST_F(GameSettingsTest, AfterAMissionTheQuickGameShowsKeepsAndStartsThePlayersOwnChoice) {
    for (haBeing::Side winner : {haBeing::Side::Afoul, haBeing::Side::Humans}) {
        SCOPED_TRACE(winner == haBeing::Side::Afoul ? "mission won" : "mission lost");
        // Opens mission 9, whose item is at index 8 in the campaign list, so that the tap further
        // down can start it.
        haPlayerProfile::Instance()->AddOpenedMission(9);
        Enter(Scenes::GameSettingsScene);
        Tap(CentreOnScreen(Options()->humansItems[0]));
        Tap(CentreOnScreen(Options()->afoulItems[3]));
        Tap(CentreOnScreen(Options()->modeItems[1]));
        // The choice has to differ from the mission's own. Person humans against the mission's
        // easy ones make a leftover of the mission visible.
        ASSERT_EQ(Shown(), "0/3/1");

        haScreenManager::Instance()->SetScene(Scenes::CampaignScene);
        Settle();
        Tap(CentreOnScreen(ScreenOf<haCampaignScreen>(Scenes::CampaignScene)->missionItems[8]));
        Settle();
        TapButton(kPlayCaption);
        Settle();
        ASSERT_EQ(Settings()->humans, Player::Easy) << "the mission's own controllers";
        // The battle is not played out: the winner is set first and the board is then told that
        // the game has ended, so the result is in place when OnGameEnd runs.
        Settings()->winner = winner;
        ScreenOf<haGameScreen>(Scenes::GameScene)->board->OnGameEnd();
        Settle();
        EXPECT_EQ(eng::KeyValueStore(StorePath()).getInt("afoul_player", -1), static_cast<int>(Player::Hard))
            << "the store keeps the player's own choice through the mission";
        TapButton(haButtons::kNextCaption);
        Settle();

        // Goes to the main menu directly, so a won and a lost mission continue from the same place
        // wherever the button before led.
        haScreenManager::Instance()->SetScene(Scenes::MainMenuScene);
        Settle();
        TapButton(kSkirmishCaption);
        Settle();
        ASSERT_EQ(Current(), Scenes::GameSettingsScene);
        EXPECT_EQ(Shown(), "0/3/1");
        TapButton(kRandomCaption);
        EXPECT_EQ(Current(), Scenes::GameScene);
        // -1 means that no mission is set. The checks after it spell out "0/3/1" as settings:
        // person, hard, kill king.
        EXPECT_EQ(Settings()->mission, -1);
        EXPECT_EQ(Settings()->humans, Player::Person);
        EXPECT_EQ(Settings()->afoul, Player::Hard);
        EXPECT_EQ(Settings()->gameMode, Mode::KillKing);
        application.reset();
        eng::Director::shared().purge();
    }
}

}  // namespace
