/*
 * Plays the two army screens through touches, buttons and the back key, then compares what stands
 * in the rows with what the settings hold. The usual path is to write an army straight into the
 * settings, open the side's screen so that it shows that army, move beings by id, and read both
 * places again. The helpers work on the side kept in the fixture, so that side must be chosen
 * before an army is written or a being's id is worked out. The parameterized tests repeat the
 * shared behaviour for both sides; the plain ones cover panels, flicks, hints, fingers and the way
 * back.
 */
#include <algorithm>
#include <set>
#include <vector>

#include "core/KeyValueStore.h"
#include "haAfoulScreen.h"
#include "haAligmentManager.h"
#include "haBeingMenu.h"
#include "haBeingSelectedMenu.h"
#include "haCrownMenu.h"
#include "haHumansScreen.h"
#include "haInfoMenu.h"
#include "haRandom.h"
#include "haResourceManager.h"
#include "haSetupTest.h"
#include "scene/Label.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

namespace {

using Side = haBeing::Side;
using Scenes = haScreenManager::Scenes;

// Ties a side to its screen and to its first being id, so one test body can serve both sides by
// offsets from that id.
struct SideCase {
    const char* name;
    Side side;
    Scenes scene;
    int first;
};

// The 28 ids of each side follow one another: humans run from 100 to 127 and afoul start at 128,
// so Being(4) is 104 on one side and 132 on the other.
const SideCase kHumans = {"humans", Side::Humans, Scenes::HumansScene, 100};
const SideCase kAfoul = {"afoul", Side::Afoul, Scenes::AfoulScene, 128};

// Reads and writes settings directly but acts on the screen only through input. Its helpers look
// up the screen and its rows at each call, so a test that opens another screen does not go on with
// pointers into the old one.
class ArmyScreenTest : public haSetupTest {
protected:
    // Also switches the fixture to the given side. Opening comes after SetArmy in a test, since
    // the rows are expected to show the army as it stood when the screen was entered.
    void Open(const SideCase& side) {
        sideCase = side;
        Enter(side.scene);
        ASSERT_NE(Screen(), nullptr);
    }
    // Looks the layer up by the current side's scene, so it follows sideCase and not whichever
    // scene is showing.
    haArmyScreen* Screen() const { return ScreenOf<haArmyScreen>(sideCase.scene); }
    haBeingMenu* Picker() const { return Screen()->picker; }
    haBeingSelectedMenu* Strip() const { return Screen()->strip; }
    haCrownMenu* Crowns() const { return Screen()->crowns; }
    static haSettingsManager* Settings() { return haSettingsManager::Instance(); }

    // The being `k` of the side, by id order.
    int Being(int k) const { return sideCase.first + k; }
    // Points into the live settings, not at a copy: seven slots, with -1 in an empty one.
    const int* Army() const {
        return sideCase.side == Side::Humans ? Settings()->humansBeings : Settings()->afoulBeings;
    }
    // Drops the empty slots and the slot order, so tests compare membership only and do not depend
    // on which slot the screen filled.
    std::set<int> ArmySet() const {
        std::set<int> ids;
        for (int slot = 0; slot < 7; ++slot)
            if (Army()[slot] != -1) ids.insert(Army()[slot]);
        return ids;
    }
    // The king's being id, or -1 when the side has no king.
    int King() const { return sideCase.side == Side::Humans ? Settings()->humansKing : Settings()->afoulKing; }
    // Overwrites the side's army without going through the screen. It takes at most seven ids,
    // because they are copied into the seven slots with no check, and it stores the king as given,
    // so the caller passes one of the ids, or -1 with an empty army.
    void SetArmy(const std::vector<int>& ids, int king) {
        int* army = sideCase.side == Side::Humans ? Settings()->humansBeings : Settings()->afoulBeings;
        // Clears all seven slots first; otherwise a shorter army would keep members of the
        // previous one behind its own.
        std::fill(army, army + 7, -1);
        std::copy(ids.begin(), ids.end(), army);
        if (sideCase.side == Side::Humans)
            Settings()->humansKing = king;
        else
            Settings()->afoulKing = king;
    }

    // Finds a being by the record its node carries, not by position, since the rows close gaps and
    // reorder their children. Each child must have a record, and null means the being is not in
    // this row, which several tests check for.
    static eng::Sprite* Find(const eng::Node* row, int id) {
        for (eng::Node* child : row->getChildren())
            if (haBeingRow::RecordOf(child)->id == id) return static_cast<eng::Sprite*>(child);
        return nullptr;
    }
    // Sorted, because touching a being can change the child order; it serves the crowns too, as
    // their items carry the same records.
    static std::vector<int> Ids(const eng::Node* row) {
        std::vector<int> ids;
        for (eng::Node* child : row->getChildren()) ids.push_back(haBeingRow::RecordOf(child)->id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // The ids of the lit crowns.
    std::vector<int> LitCrowns() const {
        // Keeps the child order and collects every selected item, so a second crown left lit shows
        // up as an extra id.
        std::vector<int> lit;
        for (eng::Node* child : Crowns()->getChildren())
            if (static_cast<eng::MenuItem*>(child)->isSelected()) lit.push_back(haBeingRow::RecordOf(child)->id);
        return lit;
    }

    // Drags the being straight down (negative `height`: up) by a fraction of the screen.
    void DragDown(const eng::Node* row, int id, float height) {
        // The y axis points up, so a positive height is subtracted: 0.3 moves the finger 288 units
        // down, and -0.3 moves it 288 up.
        eng::Sprite* being = Find(row, id);
        ASSERT_NE(being, nullptr) << "being " << id;
        eng::Vec2 from = OnScreen(being);
        Drag(from, from - eng::Vec2(0, height * 960));
        Rest();
    }
    // A swipe along the picker's row, `moves` moves of `step` design units a frame.
    void Flick(float step, int moves) {
        // Starts on the being numbered 6, which therefore must still be in the picker. The finger
        // moves only sideways, so the gesture slides the row and does not pull the being out.
        eng::Vec2 at = OnScreen(Find(Picker(), Being(6)));
        Press(at);
        for (int i = 0; i < moves; ++i) {
            at.x += step;
            MoveTouch(at);
        }
        // Lets go straight after the last move, with no pause, so the row still has speed when the
        // tests read its velocity.
        Release(at);
    }

    // Counts the panels among the screen's direct children, which catches an old panel left behind
    // when infoPanel already points to a new one.
    int PanelsShown() const {
        int panels = 0;
        for (eng::Node* child : Screen()->getChildren())
            if (dynamic_cast<haInfoMenu*>(child)) ++panels;
        return panels;
    }

    // The side that Being, Army, King, SetArmy and Screen refer to. Plain tests start with humans;
    // parameterized ones must assign it before SetArmy, because Open sets it only later.
    SideCase sideCase = kHumans;
};

// Positions come out of sums of fractions; a hundredth of a design unit is exact enough.
void ExpectAt(const eng::Vec2& actual, const eng::Vec2& expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

// Adds the side as a parameter; each TEST_P on it runs once for humans and once for afoul.
class ArmyScreenSidesTest : public ArmyScreenTest, public ::testing::WithParamInterface<SideCase> {};

// The case name becomes part of the test's name, so a failure tells the side; GoogleTest accepts
// only letters, digits and underscores there, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(BothSides, ArmyScreenSidesTest, ::testing::Values(kHumans, kAfoul),
                         [](const ::testing::TestParamInfo<SideCase>& info) { return std::string(info.param.name); });

TEST_P(ArmyScreenSidesTest, OpensWithTheArmyInTheStripTheKingLitAndTheRestInThePicker) {
    Launch();
    sideCase = GetParam();
    // Given out of order on purpose: the strip must still stand by number, with 2 on the left, 5
    // in the middle and 9 on the right.
    SetArmy({Being(5), Being(2), Being(9)}, Being(2));
    Open(GetParam());
    EXPECT_EQ(Ids(Strip()), (std::vector<int>{Being(2), Being(5), Being(9)}));
    EXPECT_EQ(Ids(Crowns()), (std::vector<int>{Being(2), Being(5), Being(9)}));
    EXPECT_EQ(LitCrowns(), (std::vector<int>{Being(2)}));
    // 28 beings less the 3 in the army.
    EXPECT_EQ(Picker()->getChildrenCount(), 25u);
    EXPECT_EQ(Find(Picker(), Being(5)), nullptr);

    // Beings stand a cell apart by number; the strip and its crowns are centred on the screen.
    const float cell = haAligmentManager::kCellWidthFraction;
    ExpectAt(OnScreen(Find(Picker(), Being(0))), At(0.1f, 0.82f));
    // Being 2 is in the army, so 3 is the third one in the picker, after 0 and 1, and stands two
    // cells from the start.
    ExpectAt(OnScreen(Find(Picker(), Being(3))), At(0.1f + 2 * cell, 0.82f));
    ExpectAt(OnScreen(Find(Strip(), Being(2))), At(0.5f - cell, 0.19f));
    ExpectAt(OnScreen(Find(Strip(), Being(9))), At(0.5f + cell, 0.19f));
    ExpectAt(OnScreen(Crowns()->GetCrownItem(Being(5))), At(0.5f, 0.282f));
    EXPECT_GT(Find(Picker(), Being(0))->getContentSize().width, 0) << "being picture missing";
}

TEST_P(ArmyScreenSidesTest, ABeingDraggedDownOutOfThePickerJoinsTheArmyAndAFirstOneIsKing) {
    Launch();
    sideCase = GetParam();
    SetArmy({}, -1);
    Open(GetParam());
    DragDown(Picker(), Being(4), 0.3f);
    EXPECT_EQ(ArmySet(), (std::set<int>{Being(4)}));
    EXPECT_EQ(King(), Being(4));
    EXPECT_EQ(LitCrowns(), (std::vector<int>{Being(4)}));
    EXPECT_EQ(Find(Picker(), Being(4)), nullptr);
    ExpectAt(OnScreen(Find(Strip(), Being(4))), At(0.5f, 0.19f));
    // Before the drag 5 stood five cells from the start; with 4 gone it moves up to the fourth.
    ExpectAt(OnScreen(Find(Picker(), Being(5))), At(0.1f + 4 * haAligmentManager::kCellWidthFraction, 0.82f), "the picker closes the gap");

    DragDown(Picker(), Being(1), 0.3f);
    EXPECT_EQ(ArmySet(), (std::set<int>{Being(1), Being(4)}));
    EXPECT_EQ(King(), Being(4)) << "a king stays king";
    // Two beings are centred as a pair, so each stands half a cell from the middle, and 1 goes
    // left of 4 although it joined later.
    ExpectAt(OnScreen(Find(Strip(), Being(1))), At(0.5f - haAligmentManager::kCellWidthFraction / 2, 0.19f), "ordered by number");
    ExpectAt(OnScreen(Crowns()->GetCrownItem(Being(1))), At(0.5f - haAligmentManager::kCellWidthFraction / 2, 0.282f));
}

TEST_P(ArmyScreenSidesTest, ABeingLetGoAboveTheLineOrIntoAFullArmyFliesBack) {
    Launch();
    sideCase = GetParam();
    std::vector<int> full;
    // Beings 10 to 16 fill all seven slots and leave being 3 in the picker, where both cases drag
    // it.
    for (int k = 10; k < 17; ++k) full.push_back(Being(k));
    struct Case {
        const char* name;
        std::vector<int> army;
        float height;
    } cases[] = {{"short drop", {Being(0)}, 0.15f}, {"full army", full, 0.3f}};
    // The two cases fail for different reasons: 0.15 is a drop of 144 units, too short to count,
    // while 0.3 is far enough but finds no free slot.
    for (const Case& drop : cases) {
        SCOPED_TRACE(drop.name);
        SetArmy(drop.army, drop.army.front());
        Open(GetParam());
        eng::Vec2 home = OnScreen(Find(Picker(), Being(3)));
        DragDown(Picker(), Being(3), drop.height);
        EXPECT_EQ(ArmySet(), std::set<int>(drop.army.begin(), drop.army.end()));
        ASSERT_NE(Find(Picker(), Being(3)), nullptr);
        // Compared exactly, not with ExpectAt: the being must end on its old place itself, and at
        // full scale, with nothing left over from the drag.
        EXPECT_EQ(OnScreen(Find(Picker(), Being(3))), home);
        EXPECT_FLOAT_EQ(Find(Picker(), Being(3))->getScale(), 1.0f);
        EXPECT_EQ(Strip()->getChildrenCount(), drop.army.size());
    }
}

TEST_P(ArmyScreenSidesTest, ABeingDraggedOutOfTheStripGoesBackAndTheKingPasses) {
    Launch();
    sideCase = GetParam();
    SetArmy({Being(7), Being(2), Being(5)}, Being(2));
    Open(GetParam());
    DragDown(Strip(), Being(5), -0.3f);
    EXPECT_EQ(ArmySet(), (std::set<int>{Being(2), Being(7)}));
    EXPECT_EQ(King(), Being(2));
    // The picker now holds 0, 1, 3, 4 and 5 before the rest, as 2 and 7 are still in the army, so
    // 5 is the fifth being, four cells from the start.
    ExpectAt(OnScreen(Find(Picker(), Being(5))), At(0.1f + 4 * haAligmentManager::kCellWidthFraction, 0.82f), "back at its sorted place");
    EXPECT_EQ(Crowns()->GetCrownItem(Being(5)), nullptr);

    // The king leaves (downwards this time): the strip's first child takes the crown.
    DragDown(Strip(), Being(2), 0.25f);
    EXPECT_EQ(ArmySet(), (std::set<int>{Being(7)}));
    EXPECT_EQ(King(), Being(7));
    EXPECT_EQ(LitCrowns(), (std::vector<int>{Being(7)}));
    ExpectAt(OnScreen(Find(Strip(), Being(7))), At(0.5f, 0.19f));

    // The last being takes the crown with it: no king may remain once the army is empty, and the
    // picker has all 28 beings again.
    DragDown(Strip(), Being(7), -0.3f);
    EXPECT_TRUE(ArmySet().empty());
    EXPECT_EQ(King(), -1);
    EXPECT_EQ(Picker()->getChildrenCount(), 28u);
}

TEST_P(ArmyScreenSidesTest, NextFillsAnEmptyArmyAtRandomWithAKingAndBuildsTheNextScreen) {
    Launch();
    sideCase = GetParam();
    SetArmy({Being(3)}, Being(3));
    Open(GetParam());
    // Empties the army through the screen itself, so the random fill is tried on the state a
    // player would leave.
    DragDown(Strip(), Being(3), -0.3f);
    ASSERT_TRUE(ArmySet().empty());
    // Fixes the rolls so that the random army is the same on each run.
    haScopedRandom rolls = haScopedRandom::Seed(11);
    // Forgets the sounds made so far, so that the click count below covers only the button.
    eng::AudioEngine::shared().clearRecord();
    TapButton(haButtons::kNextCaption);
    EXPECT_EQ(Clicks(), 1);
    // Since ArmySet is a set, a size of 7 also proves that no being was picked twice.
    EXPECT_EQ(ArmySet().size(), 7u);
    for (int id : ArmySet()) {
        EXPECT_GE(id, Being(0));
        EXPECT_LE(id, Being(27));
    }
    EXPECT_TRUE(ArmySet().count(King())) << "king " << King();
    // The steps go from humans to afoul to the map, so the afoul screen leads on to the map.
    Scenes next = GetParam().side == Side::Humans ? Scenes::AfoulScene : Scenes::MapScene;
    EXPECT_EQ(Current(), next);
    EXPECT_TRUE(haScreenManager::Instance()->IsFilled(next));
}

TEST_P(ArmyScreenSidesTest, NextKeepsAChosenArmy) {
    Launch();
    sideCase = GetParam();
    SetArmy({Being(3), Being(8)}, Being(8));
    Open(GetParam());
    TapButton(haButtons::kNextCaption);
    EXPECT_EQ(ArmySet(), (std::set<int>{Being(3), Being(8)}));
    EXPECT_EQ(King(), Being(8));
}

// Mission 8 fields a being of its own as the afoul king. The army screen lists only the side's
// roster, so an own being left in the army after the mission would fight in the quick game
// unseen: what the strip shows is the whole army, and its king is one of it.
TEST_F(ArmyScreenTest, AMissionsOwnBeingStaysOutOfTheQuickGameAfterIt) {
    Launch();
    Settings()->SetMission(8);
    // Without an own being as king after the mission is set, the checks below would pass without
    // trying anything.
    ASSERT_TRUE(haResourceManager::IsOwnBeing(Settings()->afoulKing));
    Settings()->SetMission(-1);
    Open(kAfoul);
    const std::vector<int> strip = Ids(Strip());
    // An own being missing from the strip but still in a settings slot would make these two sets
    // differ.
    EXPECT_EQ(std::set<int>(strip.begin(), strip.end()), ArmySet());
    EXPECT_EQ(ArmySet().size(), 4u);
    EXPECT_EQ(ArmySet().count(King()), 1u);
    for (int id : Ids(Picker())) EXPECT_FALSE(haResourceManager::IsOwnBeing(id)) << id;
}

TEST_F(ArmyScreenTest, TheKingIsTheStripsFirstChildNotItsLeftmostBeing) {
    Launch();
    SetArmy({Being(1), Being(2), Being(3)}, Being(1));
    Open(kHumans);
    // Touching a strip being brings it to the end of the child order.
    Tap(OnScreen(Find(Strip(), Being(2))));
    Rest();
    DragDown(Strip(), Being(1), -0.3f);
    // The tap leaves 2 behind 3 in the child order, so once 1 is gone 3 comes first, although 2
    // stands to its left.
    EXPECT_EQ(King(), Being(3));
}

TEST_F(ArmyScreenTest, TappingACrownCrownsItsBeingAndAnUnfinishedTapChangesNothing) {
    Launch();
    SetArmy({Being(1), Being(2), Being(3)}, Being(1));
    Open(kHumans);
    eng::AudioEngine::shared().clearRecord();
    Tap(OnScreen(Crowns()->GetCrownItem(Being(3))));
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(King(), Being(3));
    EXPECT_EQ(LitCrowns(), (std::vector<int>{Being(3)}));

    eng::Vec2 crown = OnScreen(Crowns()->GetCrownItem(Being(2)));
    Press(crown);
    // Pressing only lights the touched crown. The king's crown stays lit and the king is unchanged
    // until the finger is let go on the crown, so sliding off to the middle puts everything back.
    EXPECT_EQ(LitCrowns(), (std::vector<int>{Being(2), Being(3)})) << "the pressed crown lights up";
    MoveTouch(At(0.5f, 0.5f));
    Release(At(0.5f, 0.5f));
    EXPECT_EQ(King(), Being(3));
    EXPECT_EQ(LitCrowns(), (std::vector<int>{Being(3)}));
}

TEST_F(ArmyScreenTest, TouchingABeingOpensItsPanelAgainClosesItAnotherMovesIt) {
    Launch();
    SetArmy({Being(2)}, Being(2));
    Open(kHumans);
    haArmyScreen* screen = Screen();
    EXPECT_FALSE(screen->backdrop->isVisible());

    eng::Sprite* first = Find(Picker(), Being(0));
    Tap(OnScreen(first));
    Rest();
    ASSERT_NE(screen->infoPanel, nullptr);
    EXPECT_EQ(screen->infoPanel->kindId, Being(0));
    EXPECT_EQ(screen->infoPanel->getParent(), screen);
    EXPECT_EQ(screen->infoPanel->getPosition(), eng::Vec2(0, 0.03f * 960));
    EXPECT_EQ(screen->infoHighlight->getParent(), first);
    EXPECT_TRUE(screen->backdrop->isVisible());
    EXPECT_TRUE(screen->highlightedBackdrop->isVisible());
    EXPECT_EQ(PanelsShown(), 1);

    eng::Sprite* member = Find(Strip(), Being(2));
    Tap(OnScreen(member));
    Rest();
    EXPECT_EQ(screen->infoPanel->kindId, Being(2));
    EXPECT_EQ(screen->infoHighlight->getParent(), member);
    // The highlight is a child of the being it marks, so having no children shows it has moved on
    // to the other being.
    EXPECT_EQ(first->getChildrenCount(), 0u);
    EXPECT_EQ(PanelsShown(), 1);

    Tap(OnScreen(member));
    EXPECT_EQ(screen->infoPanel, nullptr);
    EXPECT_EQ(member->getChildrenCount(), 0u);
    EXPECT_FALSE(screen->backdrop->isVisible());
    EXPECT_EQ(PanelsShown(), 0);
}

TEST_F(ArmyScreenTest, TheBackKeyClosesAnOpenPanelBeforeItLeavesTheScreen) {
    Launch();
    // Visits the settings screen first, as the second press of the back key must lead there.
    Enter(Scenes::GameSettingsScene);
    SetArmy({}, -1);
    Open(kHumans);
    Tap(OnScreen(Find(Picker(), Being(0))));
    Rest();
    ASSERT_NE(Screen()->infoPanel, nullptr);
    GoBack(true);
    EXPECT_EQ(Current(), Scenes::HumansScene);
    EXPECT_EQ(Screen()->infoPanel, nullptr);
    EXPECT_FALSE(Screen()->backdrop->isVisible());
    GoBack(true);
    EXPECT_EQ(Current(), Scenes::GameSettingsScene);
}

TEST_F(ArmyScreenTest, DraggingTheBeingWhosePanelIsOpenIntoTheArmyClosesThePanel) {
    Launch();
    SetArmy({}, -1);
    Open(kHumans);
    DragDown(Picker(), Being(6), 0.3f);
    EXPECT_EQ(Screen()->infoPanel, nullptr);
    EXPECT_FALSE(Screen()->backdrop->isVisible());
    // The highlight must not travel into the strip together with the dragged being.
    EXPECT_EQ(Find(Strip(), Being(6))->getChildrenCount(), 0u);
}

TEST_F(ArmyScreenTest, AFlickGlidesSlowingByATenthInsideTheBoundsThenSpringsBack) {
    Launch();
    Open(kHumans);
    Flick(-20, 3);
    ASSERT_LT(Picker()->velocity, 0);
    float before = Picker()->velocity;
    float x = Picker()->getPositionX();
    Step();
    // Velocity is negative here, so the tolerance is built from its negation to stay positive: a
    // thousandth of the speed.
    EXPECT_NEAR(Picker()->velocity, before * 0.9f, 1e-3f * -before);
    EXPECT_LT(Picker()->getPositionX(), x);
    StepSeconds(2);
    EXPECT_EQ(Picker()->velocity, 0);
    float rest = Picker()->getPositionX();
    // 64 is 0.1 of the width, where the row starts, and 60 is what the finger itself moved in
    // three steps of 20; resting further left proves that the row glided on after the release.
    EXPECT_LT(rest, 64.0f - 60);
    EXPECT_GT(rest, Picker()->MinX());

    // Past the right bound the glide brakes hard and the row returns to 0.2 W.
    Picker()->setPositionX(0.2f * 640);
    Flick(40, 2);
    ASSERT_GT(Picker()->getPositionX(), 0.2f * 640);
    before = Picker()->velocity;
    Step();
    // Beyond the bound one frame leaves a tenth of the speed, where inside it leaves nine tenths.
    EXPECT_NEAR(Picker()->velocity, before * 0.1f, 1e-3f * before);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(Picker()->getPositionX(), 0.2f * 640);

    // A hard flick to the left ends at the last being's bound.
    Flick(-250, 2);
    StepSeconds(2);
    EXPECT_FLOAT_EQ(Picker()->getPositionX(), Picker()->MinX());
    // This comes to 640 - 2112 - 128 = -1600, written out so that the bound is checked against
    // numbers and not only against itself.
    EXPECT_FLOAT_EQ(Picker()->MinX(), 640 - 24 * 88.0f - 128);
}

TEST_F(ArmyScreenTest, ATouchOffTheBeingsStopsAGlideAndDoesNothingElse) {
    Launch();
    Open(kHumans);
    std::set<int> army = ArmySet();
    Flick(-30, 3);
    Step(2);
    ASSERT_NE(Picker()->velocity, 0);
    // This height lies between the picker at 0.82 and the strip at 0.19, so the finger meets no
    // being.
    Press(At(0.5f, 0.45f));
    float x = Picker()->getPositionX();
    Step(5);
    EXPECT_EQ(Picker()->velocity, 0);
    EXPECT_FLOAT_EQ(Picker()->getPositionX(), x);
    Release(At(0.5f, 0.45f));
    EXPECT_EQ(Screen()->infoPanel, nullptr) << "a flick that slid the row opens no panel";
    EXPECT_EQ(ArmySet(), army);
}

TEST_F(ArmyScreenTest, AFingerRestingOnABeingOpensItsPanelOneThatSlidesTheRowDoesNot) {
    Launch();
    Open(kHumans);
    const eng::Vec2 at = OnScreen(Find(Picker(), Being(3)));
    Press(at);
    // Waits half the hold time and then a whole one, so the panel is checked on both sides of the
    // limit while the finger stays down.
    StepSeconds(0.5f * haBeingMenu::kHoldSeconds);
    EXPECT_EQ(Screen()->infoPanel, nullptr) << "not yet";
    StepSeconds(haBeingMenu::kHoldSeconds);
    ASSERT_NE(Screen()->infoPanel, nullptr) << "held still, before it is let go";
    EXPECT_EQ(Screen()->infoPanel->kindId, Being(3));
    Release(at);
    Tap(OnScreen(Find(Picker(), Being(3))));
    // The second tap on the same being has to close the panel, or the sliding case below would
    // start with one already open.
    ASSERT_EQ(Screen()->infoPanel, nullptr);

    // Slid a little, then held: the row moved, so the finger means the row, not the being.
    eng::Vec2 finger = OnScreen(Find(Picker(), Being(4)));
    Press(finger);
    // Four moves of 6 slide the row 24 units before the finger rests; twice the hold time would be
    // ample to open a panel had the row not moved.
    for (int i = 0; i < 4; ++i) {
        finger.x -= 6;
        MoveTouch(finger);
    }
    StepSeconds(2 * haBeingMenu::kHoldSeconds);
    Release(finger);
    Rest();
    EXPECT_EQ(Screen()->infoPanel, nullptr);
}

TEST_F(ArmyScreenTest, TheHintShowsOnFirstUseUntilABeingIsDraggedInAndNotAgainAfterARestart) {
    Launch();
    SetArmy({}, -1);
    Open(kHumans);
    ASSERT_NE(Screen()->hint, nullptr);
    EXPECT_TRUE(Screen()->hint->isVisible()) << "a store without the key reads as not seen";
    EXPECT_EQ(Screen()->hint->getString(), "Drag a being down to add it");
    // Switches the side before SetArmy, which would otherwise empty the human army a second time.
    sideCase = kAfoul;
    SetArmy({}, -1);
    Open(kAfoul);
    EXPECT_TRUE(Screen()->hint->isVisible()) << "only looking at a screen does not count";

    Open(kHumans);
    DragDown(Picker(), Being(0), 0.3f);
    EXPECT_FALSE(Screen()->hint->isVisible()) << "the army has a being now";
    EXPECT_NE(StoreFile().find("army_hint_seen=true"), std::string::npos) << StoreFile();
    DragDown(Strip(), Being(0), -0.3f);
    ASSERT_TRUE(ArmySet().empty());
    EXPECT_FALSE(Screen()->hint->isVisible()) << "an empty army again is no first use";
    Open(kAfoul);
    EXPECT_FALSE(Screen()->hint->isVisible()) << "learnt on one side is learnt on both";

    ShutDown();
    // Points the store at the same file again, so the second launch depends on what the first one
    // saved.
    eng::KeyValueStore::shared().setPath(StorePath());
    Launch();
    SetArmy({}, -1);
    Open(kHumans);
    EXPECT_FALSE(Screen()->hint->isVisible()) << "remembered after a restart";
}

TEST_F(ArmyScreenTest, AFullArmyRefusesAnEighthBeingAloud) {
    Launch();
    SetArmy({}, -1);
    Open(kHumans);
    // Each drag finds its being afresh, as the picker closes up after every one that leaves.
    for (int k = 0; k < 7; ++k) DragDown(Picker(), Being(k), 0.3f);
    ASSERT_EQ(ArmySet().size(), 7u);
    EXPECT_EQ(Screen()->refusalNotice, nullptr);

    eng::AudioEngine::shared().clearRecord();
    DragDown(Picker(), Being(7), 0.3f);
    EXPECT_EQ(ArmySet().size(), 7u);
    EXPECT_NE(Find(Picker(), Being(7)), nullptr) << "it flew back to the picker";
    ASSERT_NE(Screen()->refusalNotice, nullptr);
    EXPECT_EQ(Screen()->refusalNotice->getString(), "The army is full: seven beings");
    EXPECT_EQ(TimesPlayed(haSoundManager::kRefusalSound), 1);

    // Taking one out and putting the refused being in works as ever.
    DragDown(Strip(), Being(0), -0.3f);
    DragDown(Picker(), Being(7), 0.3f);
    EXPECT_EQ(ArmySet().count(Being(7)), 1u);
}

TEST_F(ArmyScreenTest, ABeingHeldByOneFingerIsNotTakenOverByAnother) {
    Launch();
    SetArmy({}, -1);
    Open(kHumans);
    eng::Vec2 first = OnScreen(Find(Picker(), Being(1)));
    eng::Vec2 second = OnScreen(Find(Picker(), Being(4)));
    Press(first, 0);
    Press(second, 1);
    Release(second, 1);
    // Finger 0 goes down in ten moves of 30 units, 300 in all, after finger 1 has already touched
    // and left another being; only the being held first may join.
    for (int i = 1; i <= 10; ++i) MoveTouch(first - eng::Vec2(0, 30.0f * static_cast<float>(i)), 0);
    Release(first - eng::Vec2(0, 300), 0);
    Rest();
    EXPECT_EQ(ArmySet(), (std::set<int>{Being(1)}));
    EXPECT_FLOAT_EQ(Find(Picker(), Being(4))->getScale(), 1.0f);
}

// Names where the way back leads and whether that screen must come back as a new layer.
struct BackCase {
    const char* name;
    SideCase side;
    Scenes to;
    bool rebuilt;
};

TEST_F(ArmyScreenTest, BackLeadsToThePreviousStepRebuildingTheHumansScreenOnlyFromTheAfoulOne) {
    const BackCase cases[] = {{"humans", kHumans, Scenes::GameSettingsScene, false},
                              {"afoul", kAfoul, Scenes::HumansScene, true}};
    for (const BackCase& back : cases) {
        for (bool key : {false, true}) {
            SCOPED_TRACE(std::string(back.name) + (key ? " key" : " button"));
            Enter(back.to);
            // Remembers the layer from before the army screen opened, so that a rebuilt screen can
            // be told from a kept one by its pointer.
            eng::Layer* before = haScreenManager::Instance()->GetLayer(back.to);
            Open(back.side);
            GoBack(key);
            EXPECT_EQ(Current(), back.to);
            EXPECT_EQ(Clicks(), 1);
            EXPECT_EQ(haScreenManager::Instance()->GetLayer(back.to) != before, back.rebuilt);
        }
    }
}

}  // namespace
