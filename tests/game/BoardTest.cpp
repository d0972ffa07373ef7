// The battle board as a person plays it: layout, taps, drags, long presses, the next and back
// buttons, and what the end of a battle opens.
#include <gtest/gtest.h>

#include "haAIController.h"
#include "haBoardTestBattle.h"
#include "haInfoMenu.h"
#include "haRandom.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/ProgressTimer.h"

// Drives battles through touches on the board and checks both the model and the pictures. A tap
// changes the model at once while the sprites follow in playback, so the tests compare model
// positions straight away and sprite positions after WaitForPlayback or some stepped seconds. In a
// battle from StartPersonBattle the goblin acts first and the archer after it, which the tests
// rely on when they pass turns. A few cases call the board's own listener methods or change the
// model directly, to reach states that would take many turns to play.
class BoardTest : public haBoardDuelTest {};

// Needs no battle, only the alignment manager, which is created by hand at the top and discarded
// at the end because no fixture does it here.
TEST(BoardGeometryTest, CellsAndTouchAreaMeetAtTheCellCentres) {
    haAligmentManager::Instance();
    // CellCentre measures from the middle of the board, while CellAt takes a screen point. Half of
    // the 640 by 960 screen is added to get from one to the other.
    const eng::Vec2 centre(320, 480);
    for (int x = 0; x < haMap::kColumns; ++x) {
        for (int y = 0; y < haMap::kRows; ++y) {
            // Starting from -1, which no cell uses, means that a CellAt that leaves its outputs
            // unwritten cannot pass for column 0 or row 0.
            int column = -1;
            int row = -1;
            ASSERT_TRUE(haBoard::CellAt(haBoard::CellCentre(x, y) + centre, column, row)) << x << "," << y;
            EXPECT_EQ(column, x);
            EXPECT_EQ(row, y);
        }
    }
    int column = -1;
    int row = -1;
    // The bounds themselves lie outside; the partial strip at the top still counts as the last row.
    EXPECT_FALSE(haBoard::CellAt({0.018f * 640, 500}, column, row));
    // The lower bound is 0.141 * 960 = 135.36, and a point exactly on it is already outside, just
    // as x = 0.018 * 640 = 11.52 is above.
    EXPECT_FALSE(haBoard::CellAt({300, 0.141f * 960}, column, row));
    EXPECT_TRUE(haBoard::CellAt({626, 927}, column, row));
    EXPECT_EQ(column, 6);
    EXPECT_EQ(row, 8);
    EXPECT_EQ(haBoard::AbilitySlotAt({69, 67}), 0);
    EXPECT_EQ(haBoard::AbilitySlotAt({190, 67}), 1);
    // Level with the two icons but to the right of both, so no slot is hit; the next point is in
    // the first icon's column but too high. Both give -1.
    EXPECT_EQ(haBoard::AbilitySlotAt({320, 67}), -1);
    EXPECT_EQ(haBoard::AbilitySlotAt({69, 200}), -1);
    haAligmentManager::Discard();
}

TEST(BoardGeometryTest, PointerTurnsFromTheFingerBackToTheTarget) {
    // dx and dy run from the target to the finger, and the angle turns clockwise from straight up.
    // A finger to the right (1, 0) gives 270, a pointer to the left. A finger straight below gives
    // 360, not 0, and the sword's rotation is later compared with that value.
    struct Case {
        float dx, dy, degrees;
    };
    // Finger one cell above, below, right of and left of the target.
    for (const Case& c : {Case{0, 1, 180}, Case{0, -1, 360}, Case{1, 0, 270}, Case{-1, 0, 90}, Case{1, 1, 225},
                          Case{-1, -1, 45}})
        EXPECT_NEAR(haBoard::PointerAngle(c.dx, c.dy), c.degrees, 1e-3) << c.dx << "," << c.dy;
}

TEST_F(BoardTest, LaysOutTheCellsTheBeingsTheButtonsAndTheTitle) {
    StartBattle(kHumans, kAfoul, Person, Person);
    ASSERT_EQ(board->GetView().BeingSprites().size(), 4u);
    // Afoul first, then the humans, each on its home row in its slot's column.
    EXPECT_EQ(board->GetBeing(kGoblin), board->GetView().BeingSprites()[0]);
    EXPECT_EQ(board->GetBeing(kSergeant), board->GetView().BeingSprites()[2]);
    EXPECT_TRUE(Near(board->GetBeing(kArcher)->getPosition(), haBoard::CellCentre(1, 0), 1.0f));
    EXPECT_TRUE(Near(board->GetBeing(8)->getPosition(), haBoard::CellCentre(1, 8), 1.0f));
    // Both sides have a marker for every cell from the start. Turns only show or hide them, so
    // other tests can index these lists without checking for null.
    for (int cell = 0; cell < haMap::kCells; ++cell) {
        ASSERT_NE(board->GetView().HumansMarkers()[cell], nullptr);
        ASSERT_NE(board->GetView().AfoulMarkers()[cell], nullptr);
    }
    eng::Sprite* goblin = board->GetBeing(kGoblin);
    auto* health = dynamic_cast<eng::ProgressTimer*>(
        goblin->getChildByTag(haBoard::kHealthFrameTag)->getChildByTag(haBoard::kHealthBarTag));
    ASSERT_NE(health, nullptr);
    EXPECT_FLOAT_EQ(health->getPercentage(), 100.0f);
    EXPECT_NE(goblin->getChildByTag(haBoard::kTimerFrameTag)->getChildByTag(haBoard::kTimerTag), nullptr);
    // Without a history to go back to, back is off from the start.
    EXPECT_FALSE(board->GetView().BackButton()->isEnabled());
    EXPECT_TRUE(Shows(board->GetView().NextButton()->getNormalImage(), "interface/next.png"));
    EXPECT_TRUE(Near(board->GetView().NextButton()->convertToWorldSpace({50, 50}), At(0.5f, 0.07f)));
    EXPECT_TRUE(Near(board->GetView().BackButton()->convertToWorldSpace({50, 50}), At(0.695f, 0.07f)));
    // The title is looked for by its text among all labels of the board, since the test has no tag
    // or accessor for it.
    bool titled = false;
    for (eng::Node* child : board->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(child))
            titled = titled || label->getString() == haLocalizationManager::Instance()->GetString(28);
    EXPECT_TRUE(titled);
}

TEST_F(BoardTest, EveryThirdMapSharesABackground) {
    Launch();
    // The picture follows from the remainder by three, counted from 500: for map 511, 11 % 3 = 2
    // gives map_502, and for 506, 6 % 3 = 0 gives map_500.
    struct Case {
        int map;
        const char* picture;
    };
    for (const Case& c : {Case{500, "maps/map_500.png"}, Case{503, "maps/map_500.png"}, Case{506, "maps/map_500.png"},
                          Case{509, "maps/map_500.png"}, Case{501, "maps/map_501.png"},
                          Case{511, "maps/map_502.png"}}) {
        // CreateBackdrop is given only a position and takes the map from the settings, so the map
        // has to be set before the call.
        haSettingsManager::Instance()->map = c.map;
        // Background, map and grid, bottom to top, composed into one picture.
        eng::ComposedNode* backdrop = haBoard::CreateBackdrop(At(0.5f, 0.5f));
        ASSERT_EQ(backdrop->getChildren().size(), 3u);
        EXPECT_TRUE(Shows(backdrop->getChildren()[0], "interface/background.png"));
        EXPECT_TRUE(Shows(backdrop->getChildren()[1], c.picture)) << c.map;
        EXPECT_TRUE(Shows(backdrop->getChildren()[2], "interface/grid.png"));
        EXPECT_TRUE(Near(backdrop->getChildren()[1]->getPosition(), At(0.5f, 0.554f))) << c.map;
    }
}

TEST_F(BoardTest, ATapOnAMarkedCellMovesTheActingBeing) {
    StartPersonBattle();
    // Kept now because the tap ends the goblin's turn, after which Acting() no longer returns it.
    haBeing* goblin = Acting();
    // The acting side's markers, on free reachable cells only.
    int shown = 0;
    for (int x = 0; x < haMap::kColumns; ++x) {
        for (int y = 0; y < haMap::kRows; ++y) {
            const haPosition* position = Model().map.GetPosition(x, y);
            // Markers are stored column by column. With nine rows, cell (2, 3) has index 2 * 9 + 3
            // = 21.
            const int cell = x * haMap::kRows + y;
            EXPECT_FALSE(board->GetView().HumansMarkers()[cell]->isVisible());
            EXPECT_EQ(board->GetView().AfoulMarkers()[cell]->isVisible(), position->moveable && !position->GetBeing());
            shown += board->GetView().AfoulMarkers()[cell]->isVisible();
        }
    }
    // Without this, the loop would also pass if nothing were reachable and no marker were shown.
    EXPECT_GT(shown, 0);
    ASSERT_NE(board->GetView().SelectionRing(), nullptr);
    EXPECT_NE(board->GetView().AbilityIcons()[0], nullptr);

    // The cell found may be another than (0, 5) if that one cannot be reached, so the checks below
    // use the returned position and not fixed coordinates.
    haPosition* destination = MoveableNearest(0, 5);
    ASSERT_NE(destination, nullptr);
    Tap(CellPoint(destination));
    EXPECT_EQ(goblin->position, destination);
    EXPECT_TRUE(board->GetView().IsPlaying());
    // The ring, the ability icons and the markers go with the tap, while the walk is still
    // playing, so nothing on the board invites a second order.
    EXPECT_EQ(board->GetView().SelectionRing(), nullptr);
    EXPECT_EQ(board->GetView().AbilityIcons()[0], nullptr);
    EXPECT_FALSE(board->GetView().AfoulMarkers()[destination->x * haMap::kRows + destination->y]->isVisible());
    ASSERT_TRUE(WaitForPlayback());
    EXPECT_TRUE(Near(board->GetBeing(kGoblin)->getPosition(), haBoard::CellCentre(destination->x, destination->y)));
    ASSERT_TRUE(WaitForPersonTurn());
    EXPECT_EQ(Acting()->runtimeId, kArcher);
}

TEST_F(BoardTest, DraggingHighlightsOnlyCellsThatShowAMarker) {
    StartPersonBattle();
    haPosition* reachable = MoveableNearest(0, 6);
    ASSERT_NE(reachable, nullptr);
    eng::MenuItem* marker = board->GetView().AfoulMarkers()[reachable->x * haMap::kRows + reachable->y];
    eng::Director& director = eng::Director::shared();
    // The finger goes down on the goblin's own cell and drags from there, so the highlight has to
    // come from the move and not from the first touch.
    director.sendTouch(eng::TouchPhase::Began, 0, CellPoint(0, 8));
    director.sendTouch(eng::TouchPhase::Moved, 0, CellPoint(reachable));
    Step();
    EXPECT_TRUE(marker->isSelected());
    EXPECT_EQ(board->GetView().HoverColumn(), reachable->x);
    // The skeleton's cell shows no marker: the highlight moves off and nothing takes its place.
    director.sendTouch(eng::TouchPhase::Moved, 0, CellPoint(1, 8));
    Step();
    EXPECT_FALSE(marker->isSelected());
    EXPECT_EQ(board->GetView().HoverColumn(), -1);
    director.sendTouch(eng::TouchPhase::Moved, 0, CellPoint(reachable));
    // The finger returns to the marked cell and is lifted at 0.03 * 960 = 28.8, below the lowest
    // row. The release there must clear the highlight without moving the goblin to the cell it
    // last passed.
    director.sendTouch(eng::TouchPhase::Ended, 0, At(0.5f, 0.03f));
    Step();
    EXPECT_FALSE(marker->isSelected());
    EXPECT_EQ(Acting()->position, Model().map.GetPosition(0, 8));
}

TEST_F(BoardTest, ArmingAnAbilityPreviewsItsTargetsAndATapStrikes) {
    StartPersonBattle();
    PassTurn();
    ASSERT_EQ(Acting()->runtimeId, kArcher);
    // This tap only arms the ability: the state changes and the targets are marked, but no health
    // is lost until a target is tapped.
    Tap(AbilityPoint(0));
    ASSERT_EQ(Controller().GetState(), haGameController::AbilitySelected);
    ASSERT_NE(board->GetView().AbilityHighlight(), nullptr);
    EXPECT_EQ(board->GetView().AbilityHighlight()->getParent(), board->GetView().AbilityIcons()[0]);
    eng::Sprite* goblin = board->GetBeing(kGoblin);
    EXPECT_TRUE(Shows(goblin->getChildByTag(haBoard::kPurposeTag), "interface/dotted.png"));
    // The text is searched from its second character on, past a leading minus sign, so a '-' found
    // there shows that it holds a range and not one number.
    auto* preview = dynamic_cast<eng::Label*>(goblin->getChildByTag(haBoard::kPreviewNumberTag));
    ASSERT_NE(preview, nullptr);
    // A shot of -14 spread 6 at the goblin: a range, in red.
    EXPECT_NE(preview->getString().find('-', 1), std::string::npos) << preview->getString();
    EXPECT_EQ(preview->getColor(), (eng::Color3B{255, 0, 0}));
    EXPECT_TRUE(Shows(goblin->getChildByTag(haBoard::kPreviewPictureTag), "interface/health.png"));
    EXPECT_FALSE(goblin->getChildByTag(haBoard::kHealthFrameTag)->isVisible());

    // The damage is drawn at random within its spread, so the strike is checked as a drop from
    // this value and not as an exact figure.
    const float before = Model().GetBeing(kGoblin)->health;
    // A sprite's position is relative to the middle of the board; adding the screen's centre turns
    // it into the point to touch.
    Tap(board->GetBeing(kGoblin)->getPosition() + At(0.5f, 0.5f));
    EXPECT_LT(Model().GetBeing(kGoblin)->health, before);
    // The preview goes with the targets.
    EXPECT_EQ(goblin->getChildByTag(haBoard::kPreviewNumberTag), nullptr);
    EXPECT_EQ(goblin->getChildByTag(haBoard::kPurposeTag), nullptr);
    EXPECT_TRUE(goblin->getChildByTag(haBoard::kHealthFrameTag)->isVisible());
    ASSERT_TRUE(WaitForPlayback());
    auto* health = dynamic_cast<eng::ProgressTimer*>(
        goblin->getChildByTag(haBoard::kHealthFrameTag)->getChildByTag(haBoard::kHealthBarTag));
    const haBeing* struck = Model().GetBeing(kGoblin);
    // The bar shows current health as a share of the full health in the being's info. It is read
    // after playback because the pictures lag behind the model.
    EXPECT_NEAR(health->getPercentage(), struck->health / struck->info->health * 100.0f, 1e-3);
}

TEST_F(BoardTest, DraggingFromATargetToAFreeCellBesideItStrikesFromThere) {
    StartPersonBattle();
    // Two walks bring the goblin to (0, 2), within the sergeant's reach.
    PlayMoveToward(0, 2);
    // Three passes after the first walk bring the turn round to the goblin again. After its second
    // walk the archer is next, so the single pass there leads to the sergeant.
    for (int turn = 0; turn < 3; ++turn) PassTurn();
    ASSERT_EQ(Acting()->runtimeId, kGoblin);
    PlayMoveToward(0, 2);
    PassTurn();
    ASSERT_EQ(Acting()->runtimeId, kSergeant);
    const haPosition* goblinCell = Model().GetBeing(kGoblin)->position;
    // The cell one row nearer the humans' side. The sergeant will walk here and strike from it, so
    // it must be free and within the sergeant's reach.
    const haPosition* below = Model().map.GetPosition(goblinCell->x, goblinCell->y - 1);
    ASSERT_TRUE(below->moveable) << "the goblin stopped out of the sergeant's reach";
    Tap(AbilityPoint(0));
    ASSERT_TRUE(goblinCell->target);

    eng::Director& director = eng::Director::shared();
    // A touch that goes down on a marked target opens the side attack; the sword appears only once
    // the finger has moved to a cell beside it.
    director.sendTouch(eng::TouchPhase::Began, 0, CellPoint(goblinCell));
    Step();
    EXPECT_TRUE(board->GetView().IsSideAttackShown());
    director.sendTouch(eng::TouchPhase::Moved, 0, CellPoint(below));
    Step();
    ASSERT_NE(board->GetView().Sword(), nullptr);
    // The finger is one cell below the target, the case (0, -1) of PointerAngle, which gives 360.
    EXPECT_NEAR(board->GetView().Sword()->getRotation(), 360.0f, 1e-3);
    EXPECT_TRUE(Near(board->GetView().Sword()->getPosition(), haBoard::CellCentre(goblinCell->x, goblinCell->y) +
                                                      eng::Vec2(0, 0.001f * 960), 1e-3f));
    // Further away than one cell the pointer goes.
    director.sendTouch(eng::TouchPhase::Moved, 0, CellPoint(below->x, below->y - 1));
    Step();
    EXPECT_EQ(board->GetView().Sword(), nullptr);
    // Coming back beside the target brings the sword up again, so leaving the range hides the
    // pointer without ending the gesture.
    director.sendTouch(eng::TouchPhase::Moved, 0, CellPoint(below));
    Step();
    ASSERT_NE(board->GetView().Sword(), nullptr);

    const float before = Model().GetBeing(kGoblin)->health;
    // One release gives both orders: the sergeant walks to the cell under the finger and strikes
    // the goblin from there, and the model shows both at once.
    director.sendTouch(eng::TouchPhase::Ended, 0, CellPoint(below));
    Step();
    EXPECT_EQ(board->GetView().Sword(), nullptr);
    EXPECT_FALSE(board->GetView().IsSideAttackShown());
    EXPECT_EQ(Model().GetBeing(kSergeant)->position, below);
    EXPECT_LT(Model().GetBeing(kGoblin)->health, before);
    ASSERT_TRUE(WaitForPlayback());
    EXPECT_TRUE(Near(board->GetBeing(kSergeant)->getPosition(), haBoard::CellCentre(below->x, below->y)));
}

TEST_F(BoardTest, NextPassesTheTurnWithoutAMove) {
    StartPersonBattle();
    haPosition* start = Acting()->position;
    Tap(NextPoint());
    // Between turns nobody acts and the next button is off, so a second tap cannot pass the
    // following being's turn as well. The button comes back with the next person's turn.
    EXPECT_EQ(Acting(), nullptr);
    EXPECT_FALSE(board->GetView().NextButton()->isEnabled());
    ASSERT_TRUE(WaitForPersonTurn());
    EXPECT_EQ(Acting()->runtimeId, kArcher);
    EXPECT_EQ(Model().GetBeing(kGoblin)->position, start);
    EXPECT_TRUE(board->GetView().NextButton()->isEnabled());
}

TEST_F(BoardTest, ThePauseScreenDropsTheComputersSearchAndItThinksAgainAfterIt) {
    haAIController::SetThreaded(true);
    // The request for threads can be refused by the build, so the result is asked for. An inline
    // search would leave no running thread to interrupt.
    if (!haAIController::IsThreaded()) GTEST_SKIP() << "built without threads: the search runs inline";
    // The computer's goblin acts first.
    StartBattle(kHumans, kAfoul, Person, Player::Hard);
    ASSERT_TRUE(StepUntil([] { return haAIController::GetSearchThreads() == 1; }));
    // The count so far is the base for the later checks, which expect exactly one more search.
    const long searches = haAIController::Instance()->GetSearches();
    const int computersBeing = Acting()->runtimeId;

    haScreenManager::Instance()->SetScene(haScreenManager::Scenes::PauseScene);
    Settle();
    EXPECT_EQ(haAIController::GetSearchThreads(), 0);
    // With no valid best move left over, the turn after the pause cannot be ended by a result of
    // the dropped search.
    EXPECT_FALSE(haAIController::Instance()->bestMove.valid);

    // Back in the battle the computer searches afresh, and only that search's move ends its turn.
    haScreenManager::Instance()->SetScene(haScreenManager::Scenes::GameScene);
    ASSERT_TRUE(StepUntil([searches] { return haAIController::Instance()->GetSearches() == searches + 1; }));
    // Frames here take no time; the search takes what it needs on its thread (long under a sanitizer).
    haAIController::Instance()->WaitForSearch();
    // Either state shows that the computer has moved: nobody acting in the gap between turns, or
    // already another being.
    ASSERT_TRUE(StepUntil([computersBeing] { return !Acting() || Acting()->runtimeId != computersBeing; }));
    // The count is checked again after the move, so a second search started along the way would be
    // noticed.
    EXPECT_EQ(haAIController::Instance()->GetSearches(), searches + 1);
    EXPECT_EQ(haAIController::GetSearchThreads(), 0);
}

TEST_F(BoardTest, BackTakesTheLastTurnBackAndPutsThePicturesBack) {
    StartPersonBattle();
    EXPECT_FALSE(board->GetView().BackButton()->isEnabled());
    haPosition* start = Acting()->position;
    haPosition* destination = PlayMoveToward(0, 4);
    ASSERT_EQ(Acting()->runtimeId, kArcher);
    ASSERT_TRUE(board->GetView().BackButton()->isEnabled());
    ASSERT_TRUE(Near(board->GetBeing(kGoblin)->getPosition(), haBoard::CellCentre(destination->x, destination->y)));

    Tap(BackPoint());
    // Like a move, the step back changes the model at once. The goblin's was the only turn played,
    // so no history is left and the button goes off again.
    EXPECT_EQ(Model().GetBeing(kGoblin)->position, start);
    EXPECT_FALSE(board->GetView().BackButton()->isEnabled());
    ASSERT_TRUE(WaitForPersonTurn());
    EXPECT_EQ(Acting()->runtimeId, kGoblin);
    // Gives the pictures time to follow the model back before the sprite is compared with its
    // first cell.
    StepSeconds(1.0f);
    EXPECT_TRUE(Near(board->GetBeing(kGoblin)->getPosition(), haBoard::CellCentre(start->x, start->y)));
    EXPECT_NE(board->GetView().SelectionRing(), nullptr);
    EXPECT_EQ(board->GetView().SelectionRing()->getParent(), board->GetBeing(kGoblin));
    // The cell the goblin had walked to is free and reachable again, so the markers were worked
    // out anew for the restored position.
    EXPECT_TRUE(board->GetView().AfoulMarkers()[destination->x * haMap::kRows + destination->y]->isVisible());
}

TEST_F(BoardTest, ALongPressOnABeingOpensItsPanelAndStopsTheBattleClock) {
    StartPersonBattle();
    eng::Director& director = eng::Director::shared();
    // Held on a free reachable cell, nothing happens.
    haPosition* empty = MoveableNearest(0, 6);
    director.sendTouch(eng::TouchPhase::Began, 0, CellPoint(empty));
    StepSeconds(0.6f);
    director.sendTouch(eng::TouchPhase::Ended, 0, CellPoint(empty));
    Step();
    EXPECT_EQ(board->GetView().InfoPanel(), nullptr);
    // The release after the hold must not count as a tap either: the cell is reachable, and a tap
    // on it would have moved the goblin there.
    EXPECT_EQ(Acting()->position, Model().map.GetPosition(0, 8));

    // A finger that slides off the being's cell before the hold time is not asking about it,
    // even when it comes back and is lifted there.
    director.sendTouch(eng::TouchPhase::Began, 0, CellPoint(1, 0));
    // Half the hold time on the cell and twice the hold time off it add up to 2.5 times what is
    // needed, so only the slide can be the reason that no panel opens.
    StepSeconds(0.5f * haBoard::kLongPressSeconds);
    director.sendTouch(eng::TouchPhase::Moved, 0, CellPoint(2, 1));
    StepSeconds(2 * haBoard::kLongPressSeconds);
    EXPECT_EQ(board->GetView().InfoPanel(), nullptr);
    director.sendTouch(eng::TouchPhase::Moved, 0, CellPoint(1, 0));
    director.sendTouch(eng::TouchPhase::Ended, 0, CellPoint(1, 0));
    Step();
    EXPECT_EQ(board->GetView().InfoPanel(), nullptr);

    // Held still, the panel opens while the finger is down, and letting go keeps it open.
    director.sendTouch(eng::TouchPhase::Began, 0, CellPoint(1, 0));
    StepSeconds(0.5f * haBoard::kLongPressSeconds);
    EXPECT_EQ(board->GetView().InfoPanel(), nullptr) << "not yet";
    // Brings the total to one and a half times the hold time with the finger still down; the check
    // before came at half of it.
    StepSeconds(haBoard::kLongPressSeconds);
    ASSERT_NE(board->GetView().InfoPanel(), nullptr) << "before the finger is lifted";
    director.sendTouch(eng::TouchPhase::Ended, 0, CellPoint(1, 0));
    Step();
    ASSERT_NE(board->GetView().InfoPanel(), nullptr);
    EXPECT_EQ(board->GetView().InfoPanel()->getParent(), board);
    EXPECT_TRUE(Controller().IsInfoShown());
    EXPECT_FALSE(board->GetView().NextButton()->isEnabled());
    EXPECT_TRUE(board->GetView().Substrate()->isVisible());
    // Two clocks are compared over the next second: the turn's time must stand still while the
    // panel is open, and the board's own time must run on.
    const float turnTime = Controller().GetTurnTime();
    const float boardTime = board->GetView().BoardTime();
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Controller().GetTurnTime(), turnTime);
    EXPECT_GT(board->GetView().BoardTime(), boardTime + 0.9f);

    // A touch outside the panel's band closes it; the acting person gets the buttons back.
    Tap(At(0.5f, 0.9f));
    EXPECT_EQ(board->GetView().InfoPanel(), nullptr);
    EXPECT_FALSE(Controller().IsInfoShown());
    EXPECT_TRUE(board->GetView().NextButton()->isEnabled());
    EXPECT_FALSE(board->GetView().Substrate()->isVisible());
    // The closing touch, at 0.9 * 960 = 864, lies over the cells, yet it must only close the panel
    // and not be taken as a move.
    EXPECT_EQ(Acting()->position, Model().map.GetPosition(0, 8));
}

TEST_F(BoardTest, TheFlagHolderCarriesACaptureBarRebuiltAtEveryTurnSwitch) {
    StartBattle(kHumans, kAfoul, Person, Person, Mode::CaptureFlag, 509);
    ASSERT_TRUE(WaitForPersonTurn());
    haPosition* flag = Model().map.GetFlagPosition();
    ASSERT_NE(flag, nullptr);
    // The goblin stands on the flag for seven turns of fourteen, put there out of the board's sight.
    haBeing* goblin = Model().GetBeing(kGoblin);
    // Without a listener the move does not reach the board, so no walk is queued and the capture
    // bar can come only from OnSwitchMove. The listener is put back afterwards.
    goblin->listener = nullptr;
    goblin->Move(flag, true);
    goblin->listener = board;
    // Seven of fourteen turns make the 50 percent expected of the bar below.
    Model().map.captureCounter = 7;
    for (int turn = 0; turn < 2; ++turn) {
        board->OnSwitchMove();
        eng::Sprite* holder = board->GetBeing(kGoblin);
        // Counting the frames among all children reveals an old one left behind at the second
        // switch, which a lookup by tag could hide.
        int bars = 0;
        for (eng::Node* child : holder->getChildren()) bars += child->getTag() == haBoard::kCaptureFrameTag;
        EXPECT_EQ(bars, 1);
        ASSERT_EQ(board->GetView().FlagBar(), holder->getChildByTag(haBoard::kCaptureFrameTag));
        auto* bar =
            dynamic_cast<eng::ProgressTimer*>(board->GetView().FlagBar()->getChildByTag(haBoard::kCaptureBarTag));
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->getPercentage(), 50.0f);
        EXPECT_TRUE(Shows(bar->getSprite(), "interface/flagBar.png"));
    }
    goblin->listener = nullptr;
    // The blow takes the goblin off the flag, again without the board being told, so the next turn
    // switch has to notice that there is no holder and drop the bar.
    goblin->ChangeHealth(-1000, 200);
    board->OnSwitchMove();
    EXPECT_EQ(board->GetView().FlagBar(), nullptr);
    EXPECT_EQ(board->GetBeing(kGoblin)->getChildByTag(haBoard::kCaptureFrameTag), nullptr);
}

TEST_F(BoardTest, AReleaseOnTheBoardReachesTheControllerWhereverTheTouchWentDown) {
    StartPersonBattle();
    haPosition* cell = MoveableNearest(0, 6);
    eng::Director& director = eng::Director::shared();
    director.sendTouch(eng::TouchPhase::Began, 0, CellPoint(cell));
    StepSeconds(0.6f);
    director.sendTouch(eng::TouchPhase::Ended, 0, CellPoint(cell));
    Step();
    // The first gesture was a long press, whose release is swallowed. The second one then shows
    // that this is forgotten when a new touch begins, even one that begins off the cells.
    ASSERT_NE(Acting()->position, cell);
    // Down above the board, a while later, up on the cell of that long press: a plain release.
    director.sendTouch(eng::TouchPhase::Began, 0, At(0.5f, 0.99f));
    StepSeconds(0.6f);
    director.sendTouch(eng::TouchPhase::Ended, 0, CellPoint(cell));
    Step();
    EXPECT_EQ(Model().GetBeing(kGoblin)->position, cell);
}

TEST_F(BoardTest, ABoardThatGoesLeavesNoListenerBehind) {
    StartPersonBattle();
    haScreenManager::Instance()->SetScene(haScreenManager::Scenes::MainMenuScene);
    Settle();
    // Renewing the game scene after leaving it is what removes the board. From here on the test
    // must not touch the board pointer and asks only the model and the managers.
    haScreenManager::Instance()->RenewScene(haScreenManager::Scenes::GameScene);
    Step();
    EXPECT_EQ(Controller().GetListener(), nullptr);
    EXPECT_EQ(haHistoryManager::Instance()->GetListener(), nullptr);
    EXPECT_EQ(haAbilityController::Instance()->GetListener(), nullptr);
    EXPECT_EQ(haAIController::Instance()->GetListener(), nullptr);
    for (auto& column : Model().map.positions)
        for (haPosition& position : column) ASSERT_EQ(position.GetListener(), nullptr);
    // Goes through every id of the model and not just the beings on the board, since any being or
    // ability that keeps a listener would call into a board that is gone.
    for (int id = 0; id < haGameModel::kBeings; ++id) {
        haBeing* being = Model().GetBeing(id);
        ASSERT_EQ(being->listener, nullptr) << id;
        for (haAbility& ability : being->abilities) ASSERT_EQ(ability.listener, nullptr) << id;
    }
    // The model lives on and may still change: nobody is called.
    Model().GetBeing(kGoblin)->ChangeHealth(-5, 200);
}

// Calls OnGameEnd directly with a chosen winner instead of playing battles to their end.
class BoardGameEndTest : public BoardTest {};

TEST_F(BoardGameEndTest, AWonMissionOpensTheNextAndTheLastOfAChainEndsIt) {
    using Scenes = haScreenManager::Scenes;
    struct Case {
        int mission;
        haBeing::Side winner;
        int opened;
        Scenes scene;
    };
    // An opened value of -1 means that nothing new opens. Which side has to win depends on the
    // mission: 8 opens 9 for the humans, 12 opens 13 for the afoul. The end scene does not depend
    // on an opening: 16 shows it and opens nothing.
    const Case cases[] = {
        {8, haBeing::Side::Humans, 9, Scenes::EndScene},     {8, haBeing::Side::Afoul, -1, Scenes::ResultsScene},
        {3, haBeing::Side::Humans, 4, Scenes::ResultsScene}, {12, haBeing::Side::Humans, -1, Scenes::ResultsScene},
        {12, haBeing::Side::Afoul, 13, Scenes::ResultsScene}, {16, haBeing::Side::Afoul, -1, Scenes::EndScene},
        {-1, haBeing::Side::Humans, -1, Scenes::ResultsScene},
    };
    Launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        // Each pass starts with one opened mission, so a size of 2 afterwards means that exactly
        // one was added.
        haPlayerProfile::Instance()->openedMissions = {1};
        haSettingsManager::Instance()->SetMission(c.mission);
        EnterBoard();
        haSettingsManager::Instance()->winner = c.winner;
        board->OnGameEnd();
        // The second call must change nothing: no further mission opens, and the previous scene is
        // still the game scene and not the one just opened.
        board->OnGameEnd();
        EXPECT_EQ(haPlayerProfile::Instance()->openedMissions.size(), c.opened < 0 ? 1u : 2u);
        if (c.opened > 0) {
            EXPECT_TRUE(haPlayerProfile::Instance()->IsMissionOpened(c.opened));
        }
        EXPECT_EQ(haScreenManager::Instance()->current, c.scene);
        EXPECT_EQ(haScreenManager::Instance()->previous, Scenes::GameScene);
        Settle();
        // Clears away this pass's board, so that EnterBoard starts the next case with a new one.
        haScreenManager::Instance()->RenewScene(Scenes::GameScene);
    }
}
