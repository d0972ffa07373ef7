/*
 * Exercises the map carousel through real drags and taps, and checks which map is current, where
 * it comes to rest and what its preview draws. The game mode decides which maps are offered, so
 * the fixture sets it before entering the screen. The carousel's current index links the parts:
 * swipes change it, the current map id follows from it, and the next button stores that id in the
 * settings. Tests also write the index directly to start from a chosen map, then call Move with a
 * step of zero.
 */
#include <string>

#include "haMapMenu.h"
#include "haMapScreen.h"
#include "haSetupTest.h"
#include "scene/Sprite.h"

namespace {

using Mode = haSettingsManager::Mode;
using Scenes = haScreenManager::Scenes;

class MapScreenTest : public haSetupTest {
protected:
    void Open(Mode mode) {
        Launch();
        // The mode has to be in place before the map screen is entered, because the list of
        // previews depends on it.
        haSettingsManager::Instance()->SetGameMode(mode);
        Enter(Scenes::MapScene);
    }
    static haMapMenu* Carousel() { return ScreenOf<haMapScreen>(Scenes::MapScene)->carousel; }
    // A swipe across the middle of the screen by a fraction of its width (negative: leftwards).
    void Swipe(float width, float height = 0.5f) {
        Drag(At(0.5f, height), At(0.5f + width, height), 4);
        // Lets the carousel come to rest after the finger lifts; the positions checked by the
        // tests are those at rest.
        StepSeconds(0.25f);
    }
    // A preview's position is relative to the carousel, so it is converted to world space. The
    // result is 320, half the 640 width, when the current map is centred.
    static float CentredX() {
        haMapMenu* carousel = Carousel();
        return carousel->convertToWorldSpace(carousel->GetPreviews()[carousel->currentIndex]->getPosition()).x;
    }
};

struct ModeCase {
    const char* name;
    Mode mode;
    int first;
    int count;
};

TEST_F(MapScreenTest, TheCarouselOffersTheMapsOfTheModeAndNextStoresTheCentredOne) {
    // Capture flag offers ids 509 to 511, the other two modes 500 to 508.
    const ModeCase cases[] = {{"capture flag", Mode::CaptureFlag, 509, 3},
                              {"kill all", Mode::KillAll, 500, 9},
                              {"kill king", Mode::KillKing, 500, 9}};
    for (const ModeCase& mode : cases) {
        SCOPED_TRACE(mode.name);
        Open(mode.mode);
        ASSERT_EQ(Carousel()->GetPreviews().size(), static_cast<size_t>(mode.count));
        EXPECT_EQ(Carousel()->GetCurrentMap(), mode.first);
        EXPECT_NEAR(CentredX(), 320, 0.01f);
        for (int k = 0; k < mode.count; ++k) {
            // Only the index is written, so this checks the mapping from index to id alone: in
            // capture flag, index 2 gives 509 + 2 = 511.
            Carousel()->currentIndex = k;
            EXPECT_EQ(Carousel()->GetCurrentMap(), mode.first + k);
        }
        // Starts one before the end so that a single left swipe reaches the last map: with nine
        // maps, index 7 becomes 8 and the id 508.
        Carousel()->currentIndex = mode.count - 2;
        Carousel()->Move(0, true);
        Swipe(-0.3f);
        EXPECT_EQ(Carousel()->GetCurrentMap(), mode.first + mode.count - 1);
        EXPECT_NEAR(CentredX(), 320, 0.01f);
        eng::AudioEngine::shared().clearRecord();
        TapButton(haButtons::kNextCaption);
        EXPECT_EQ(Clicks(), 1);
        EXPECT_EQ(haSettingsManager::Instance()->map, mode.first + mode.count - 1);
        EXPECT_EQ(Current(), Scenes::RankingScene);
        application.reset();
        eng::Director::shared().purge();
    }
}

struct SwipeCase {
    const char* name;
    int startIndex;
    float width;
    float height;
    int endIndex;
};

TEST_F(MapScreenTest, ASwipeMovesAtMostOneMapAndOnlyAcrossTheMiddleOfTheScreen) {
    // Negative widths drag leftwards and raise the index. A drag of 0.15 W falls back to the same
    // map, while 0.45 W moves one on. The 0.95 W drag ends at 0.5 - 0.95 = -0.45 W, beyond the
    // left edge, and still moves only one. At either end of the list the index stays put, and
    // drags at heights 0.85 and 0.15 are ignored.
    const SwipeCase cases[] = {
        {"short left", 3, -0.15f, 0.5f, 3},
        {"short right", 3, 0.15f, 0.5f, 3},
        {"long left", 3, -0.45f, 0.5f, 4},
        {"very long left", 3, -0.95f, 0.5f, 4},
        {"long right", 3, 0.45f, 0.5f, 2},
        {"right on the first", 0, 0.45f, 0.5f, 0},
        {"left on the last", 8, -0.45f, 0.5f, 8},
        {"in the top fifth", 3, -0.45f, 0.85f, 3},
        {"in the bottom fifth", 3, -0.45f, 0.15f, 3},
    };
    Open(Mode::KillAll);
    for (const SwipeCase& swipe : cases) {
        SCOPED_TRACE(swipe.name);
        // All cases share one open screen, so each puts the carousel back to its own starting map
        // first.
        Carousel()->currentIndex = swipe.startIndex;
        Carousel()->Move(0, true);
        Swipe(swipe.width, swipe.height);
        EXPECT_EQ(Carousel()->currentIndex, swipe.endIndex);
        EXPECT_NEAR(CentredX(), 320, 0.01f) << "settles with the current map centred";
    }
}

TEST_F(MapScreenTest, TheCurrentPreviewIsLargerAndFollowsTheSwipe) {
    Open(Mode::CaptureFlag);
    const auto& previews = Carousel()->GetPreviews();
    EXPECT_FLOAT_EQ(previews[0]->getScale(), 0.75f);
    EXPECT_FLOAT_EQ(previews[1]->getScale(), 0.65f);
    Swipe(-0.3f);
    EXPECT_FLOAT_EQ(previews[0]->getScale(), 0.65f);
    EXPECT_FLOAT_EQ(previews[1]->getScale(), 0.75f);
    // Neighbouring previews are 0.76 of the screen width apart, 486.4 units; the change of scale
    // must not alter that.
    EXPECT_NEAR(previews[1]->getPositionX() - previews[0]->getPositionX(), 0.76f * 640, 0.01f);
}

TEST_F(MapScreenTest, APreviewShowsTheSpecialPositionsOfItsMapUnderTheFrame) {
    Open(Mode::KillAll);
    for (size_t k = 0; k < Carousel()->GetPreviews().size(); ++k) {
        int id = 500 + static_cast<int>(k);
        SCOPED_TRACE(id);
        eng::Sprite* preview = Carousel()->GetPreviews()[k];
        ASSERT_NE(preview->getTexture(), nullptr) << "map picture missing";
        // Three pictures serve all nine maps in turn: id 504 has k = 4, and 4 % 3 = 1 gives
        // map_501.png.
        EXPECT_EQ(preview->getTexture()->getPath(), "maps/map_" + std::to_string(500 + static_cast<int>(k) % 3) + ".png");
        const haMap::Info* map = haResourceManager::Instance()->GetMapInfo(id);
        size_t special = 0;
        // A cell of 600 gets no marker; each other cell adds one child sprite to the preview, and
        // the frame accounts for the extra one.
        for (int cell : map->cells) special += cell != 600;
        ASSERT_EQ(preview->getChildrenCount(), special + 1);
        const auto& children = preview->getChildren();
        EXPECT_EQ(static_cast<eng::Sprite*>(children.back())->getTexture()->getPath(), "interface/frame.png");
        // Leaves out the last child, the frame, which lies over the markers.
        for (size_t i = 0; i + 1 < children.size(); ++i) {
            eng::Vec2 at = children[i]->getPosition();
            // Recovers the cell from the marker's centre, then checks that it is the exact centre
            // of an 88-unit square: x = 220 gives 2.5, cut to column 2, and 2.5 * 88 = 220 again.
            int column = static_cast<int>(at.x / 88);
            int row = static_cast<int>(at.y / 88);
            EXPECT_FLOAT_EQ(at.x, (static_cast<float>(column) + 0.5f) * 88);
            EXPECT_FLOAT_EQ(at.y, (static_cast<float>(row) + 0.5f) * 88);
            // Cells are stored column by column, nine to a column, so column 2 and row 3 read
            // index 21.
            EXPECT_EQ(static_cast<eng::Sprite*>(children[i])->getTexture()->getPath(),
                      "position/position_" + std::to_string(map->cells[column * 9 + row]) + ".png");
        }
    }
}

TEST_F(MapScreenTest, BackRebuildsTheAfoulScreenAndTheLineUpComesBackToTheSameMap) {
    Open(Mode::KillAll);
    Swipe(-0.3f);
    Swipe(-0.3f);
    TapButton(haButtons::kNextCaption);
    Settle();
    ASSERT_EQ(Current(), Scenes::RankingScene);
    haMapMenu* kept = Carousel();
    Back();
    Settle();
    EXPECT_EQ(Current(), Scenes::MapScene);
    // The same object, not just the same map: returning from the line-up must not rebuild the
    // carousel.
    EXPECT_EQ(Carousel(), kept);
    EXPECT_EQ(Carousel()->GetCurrentMap(), 502);
    EXPECT_NEAR(CentredX(), 320, 0.01f);

    eng::Layer* afoul = haScreenManager::Instance()->GetLayer(Scenes::AfoulScene);
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        haScreenManager::Instance()->SetScene(Scenes::MapScene);
        Settle();
        GoBack(key);
        EXPECT_EQ(Clicks(), 1);
        EXPECT_EQ(Current(), Scenes::AfoulScene);
        EXPECT_NE(haScreenManager::Instance()->GetLayer(Scenes::AfoulScene), afoul);
        // Remembers the layer just built, so the second way back is compared with it and has to
        // build another.
        afoul = haScreenManager::Instance()->GetLayer(Scenes::AfoulScene);
    }
}

}  // namespace
