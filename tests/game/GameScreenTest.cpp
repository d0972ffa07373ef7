/*
 * Plays a battle in the running game and checks three things: that a pause returns to the same
 * battle, that the board and its slot frames sit where touches expect them, and that the backdrop
 * picture is ready before it is first drawn. A test starts with StartBattle or its own launch,
 * since the helpers read the game through singletons and the built screen. The pause test makes
 * one move by tap, takes a Snapshot of cells and sprites, and compares it with another taken after
 * resuming.
 */
#include <string>
#include <vector>

#include "haBoard.h"
#include "haGameScreen.h"
#include "haPauseScreen.h"
#include "haScreenTest.h"
#include "scene/ComposedNode.h"
#include "scene/Sprite.h"

namespace {

using Scenes = haScreenManager::Scenes;

class GameScreenTest : public haScreenTest {
protected:
    void StartBattle() {
        Launch();
        haScreenManager::Instance()->SetScene(Scenes::GameScene);
        Settle();
        // The first turn begins once the empty opening playback and the turn pause are over.
        StepSeconds(1.0f);
    }
    static haGameScreen* Game() { return ScreenOf<haGameScreen>(Scenes::GameScene); }
    // Cell centres are relative to the board's node, which stands at the middle of the screen, so
    // adding that point gives the place to tap.
    static eng::Vec2 ScreenPointOfCell(int column, int row) { return At(0.5f, 0.5f) + haBoard::CellCentre(column, row); }
    // Counts over the whole record of played effects, so a test clears the record just before the
    // action whose clicks it wants.
    static int Clicks() {
        int clicks = 0;
        for (const std::string& effect : eng::AudioEngine::shared().getPlayedEffects())
            if (effect == haSoundManager::SoundPath(haSoundManager::kClickSound)) ++clicks;
        return clicks;
    }

    // Walks the acting being to the first cell that shows a marker; false when none shows.
    bool MoveActingBeing() {
        haBoard* board = Game()->board;
        for (int column = 0; column < haMap::kColumns; ++column)
            for (int row = 0; row < haMap::kRows; ++row) {
                // The markers lie column after column: column 2, row 3 is at index 2 * kRows + 3.
                int cell = column * haMap::kRows + row;
                const haBoard::View view = board->GetView();
                if (!view.HumansMarkers()[cell]->isVisible() && !view.AfoulMarkers()[cell]->isVisible()) continue;
                Tap(ScreenPointOfCell(column, row));
                // The time passes before returning so that the caller's snapshot shows the being
                // after its walk, not on the way.
                StepSeconds(2.0f);
                return true;
            }
        return false;
    }

    struct Snapshot {
        std::vector<int> columns, rows;
        std::vector<eng::Vec2> sprites;
    };
    // The board puts its sprites back on their cells when it is shown again, by a formula that
    // may differ from a walk's end by a fraction of a point.
    static void ExpectSamePlaces(const Snapshot& now, const Snapshot& before) {
        EXPECT_EQ(now.columns, before.columns);
        EXPECT_EQ(now.rows, before.rows);
        // A failed size check leaves this function, which keeps the loop from reading past the
        // shorter list.
        ASSERT_EQ(now.sprites.size(), before.sprites.size());
        for (size_t i = 0; i < now.sprites.size(); ++i) {
            EXPECT_NEAR(now.sprites[i].x, before.sprites[i].x, 1.0f) << "sprite " << i;
            EXPECT_NEAR(now.sprites[i].y, before.sprites[i].y, 1.0f) << "sprite " << i;
        }
    }
    static Snapshot TakeSnapshot() {
        Snapshot snapshot;
        haGameModel* model = haGameModel::Instance();
        for (int id = 0; id < haGameModel::kBeings; ++id) {
            haBeing* being = model->GetBeing(id);
            // Beings that are gone or stand on no cell are skipped, so one lost between two
            // snapshots shows up as lists of different length.
            if (!being || !being->valid || !being->position) continue;
            snapshot.columns.push_back(being->position->x);
            snapshot.rows.push_back(being->position->y);
        }
        for (eng::Sprite* sprite : Game()->board->GetView().BeingSprites())
            snapshot.sprites.push_back(sprite->getPosition());
        return snapshot;
    }
};

enum class Way { Button, BackKey };

struct PauseCase {
    Way pause;
    Way resume;
    const char* name;
};

const PauseCase kPauseCases[] = {
    {Way::Button, Way::Button, "menu button, resume button"},
    {Way::BackKey, Way::BackKey, "back key, back key"},
    {Way::Button, Way::BackKey, "menu button, back key"},
};

TEST_F(GameScreenTest, PausingAndResumingComesBackToTheSameBattle) {
    for (const PauseCase& way : kPauseCases) {
        SCOPED_TRACE(way.name);
        StartBattle();
        haGameScreen* game = Game();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->board, nullptr);
        // The move takes the battle away from its opening placement; without it a battle started
        // afresh could pass for a resumed one.
        ASSERT_TRUE(MoveActingBeing()) << "the first turn shows no cell to move to";
        const Snapshot before = TakeSnapshot();
        const float turnTime = haGameController::Instance()->GetTurnTime();

        eng::AudioEngine::shared().clearRecord();
        if (way.pause == Way::Button)
            TapButton(haGameScreen::kMenuCaption);
        else
            Back();
        EXPECT_EQ(haScreenManager::Instance()->current, Scenes::PauseScene);
        EXPECT_EQ(eng::AudioEngine::shared().getStopAllEffectsCount(), 1) << "the battle's sounds go on in the pause";
        EXPECT_EQ(Clicks(), 1);
        Settle();
        // Read after the change of screens has settled, so the comparison covers just the two
        // seconds spent in the pause.
        const float pausedAt = haGameController::Instance()->GetTurnTime();
        StepSeconds(2.0f);
        EXPECT_FLOAT_EQ(haGameController::Instance()->GetTurnTime(), pausedAt) << "the battle ran on behind the pause";

        if (way.resume == Way::Button)
            TapButton(kResumeCaption);
        else
            Back();
        Settle();
        EXPECT_EQ(haScreenManager::Instance()->current, Scenes::GameScene);
        EXPECT_EQ(Game(), game) << "the battle was rebuilt instead of resumed";
        EXPECT_TRUE(haScreenManager::Instance()->inBattle);
        ExpectSamePlaces(TakeSnapshot(), before);
        // Not an exact match, because the clock may run on during the screen changes; it must not
        // have gone back to an earlier time.
        EXPECT_GE(haGameController::Instance()->GetTurnTime(), turnTime);

        // Ends the whole run, so the next way of pausing starts from a new launch.
        application.reset();
        eng::Director::shared().purge();
    }
}

TEST_F(GameScreenTest, TheBoardSitsAtTheCentreOverTheSlotFrames) {
    StartBattle();
    haGameScreen* game = Game();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->board->getPosition(), At(0.5f, 0.5f));
    EXPECT_EQ(game->board->getZOrder(), 2);
    int frames = 0;
    for (eng::Node* child : game->getChildren()) {
        auto* sprite = dynamic_cast<eng::Sprite*>(child);
        if (!sprite || !sprite->getTexture()) continue;
        const std::string& path = sprite->getTexture()->getPath();
        // rfind with position 0 tests for a prefix, so other sprites of the screen are passed
        // over.
        if (path.rfind("interface/abilitySlot0", 0) != 0) continue;
        ++frames;
        EXPECT_EQ(sprite->getZOrder(), 1) << path;
        // Under the board's ability buttons, whose touch areas they frame.
        EXPECT_EQ(haBoard::AbilitySlotAt(sprite->getPosition()), path == "interface/abilitySlot01.png" ? 0 : 1);
    }
    // Without this count the test would pass when the loop found no frame at all.
    EXPECT_EQ(frames, 2);
}

TEST_F(GameScreenTest, TheBackdropIsComposedWhileTheBattleIsBuilt) {
    Launch();
    haScreenManager::Instance()->SetScene(Scenes::GameScene);
    eng::ComposedNode* backdrop = nullptr;
    for (eng::Node* child : Game()->getChildren())
        if (auto* composed = dynamic_cast<eng::ComposedNode*>(child)) backdrop = composed;
    ASSERT_NE(backdrop, nullptr);
    // Built, not drawn yet: its first frame, halfway through the fade, only copies the picture.
    const eng::Texture* picture = backdrop->getPicture();
    // The pointer is kept for the check after the fade: the same texture then means that the
    // picture was not composed a second time.
    EXPECT_NE(picture, nullptr);
    Settle();
    EXPECT_EQ(backdrop->getPicture(), picture) << "composed again when first drawn";
}

}  // namespace
