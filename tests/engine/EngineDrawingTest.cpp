/*
 * Draws small pictures, labels and progress bars through the SDL backend and checks the pixels
 * that come out, mostly by reading a screenshot at design coordinates, where y grows upwards. The
 * main picture has a different colour in each quadrant, so one sample per quadrant shows its
 * place, turn and mirroring. Where the pixels alone cannot tell how a frame was made, the tests
 * compare the backend's counters before and after a step: copies, geometry draws, skipped clears,
 * pictures made again and bytes kept. Tests that bring a renderer of their own must put the
 * director's former backend back before that renderer goes.
 */
#include <memory>
#include <string>

#include "EngineTest.h"
#include "scene/ComposedNode.h"
#include "scene/Label.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"
#include "sdl/SdlRenderBackend.h"

namespace {

// Samples the middle of each quadrant, far from the edges where neighbouring colours could blend.
// With centre (100, 200) and half 32 the top left is read at (84, 216).
struct Quadrants {
    eng::Vec2 centre;
    float half;  // half the drawn size
    SDL_Color topLeft(const EngineTest::Shot& shot) const { return shot.at(centre.x - half / 2, centre.y + half / 2); }
    SDL_Color topRight(const EngineTest::Shot& shot) const { return shot.at(centre.x + half / 2, centre.y + half / 2); }
    SDL_Color bottomLeft(const EngineTest::Shot& shot) const { return shot.at(centre.x - half / 2, centre.y - half / 2); }
    SDL_Color bottomRight(const EngineTest::Shot& shot) const { return shot.at(centre.x + half / 2, centre.y - half / 2); }
};

struct Rgb {
    int r, g, b;
};
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kBlack{0, 0, 0};

::testing::AssertionResult Shows(const SDL_Color& actual, Rgb expected) {
    if (SameColour(actual, expected.r, expected.g, expected.b)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel is (" << int(actual.r) << ", " << int(actual.g) << ", "
                                         << int(actual.b) << "), expected (" << expected.r << ", " << expected.g
                                         << ", " << expected.b << ")";
}

// Walks the area in steps of one design unit, from the minimum edge up to but not including the
// maximum, so areas that touch do not count a pixel twice.
int countLit(const EngineTest::Shot& shot, const eng::Rect& area) {
    int lit = 0;
    for (float y = area.getMinY(); y < area.getMaxY(); y += 1)
        for (float x = area.getMinX(); x < area.getMaxX(); x += 1) {
            SDL_Color c = shot.at(x, y);
            // The three channels are summed, so faint edges of letters do not count: (32, 32, 32)
            // makes exactly 96 and is still dark.
            if (c.r + c.g + c.b > 96) ++lit;
        }
    return lit;
}

}  // namespace

class EngineDrawingTest : public EngineTest {
protected:
    // The position is the centre of the picture, whose 16 x 16 pixels are multiplied by the scale:
    // 4 gives a square of 64. The returned pointer is for adjusting the sprite after the scene has
    // taken it.
    eng::Sprite* AddQuadrants(eng::Vec2 at, float scale) {
        eng::Sprite* sprite = eng::Sprite::create("quadrants.png");
        sprite->setPosition(at);
        sprite->setScale(scale);
        scene->addChild(sprite);
        return sprite;
    }
    // Looked up on each call, so it follows a change of the director's backend. The cast to a
    // reference throws if the current backend is not the SDL one.
    eng::SdlRenderBackend& backend() { return dynamic_cast<eng::SdlRenderBackend&>(director().getRenderBackend()); }
};

TEST_F(EngineDrawingTest, ScreenshotShowsASpriteAtItsPlace) {
    AddQuadrants({100, 200}, 4);  // 64 x 64 around (100, 200)
    Step();
    auto shot = Screenshot();
    ASSERT_TRUE(shot->ok());
    ASSERT_EQ(shot->width(), 640);
    ASSERT_EQ(shot->height(), 960);
    Quadrants q{{100, 200}, 32};
    EXPECT_TRUE(Shows(q.topLeft(*shot), kRed));
    EXPECT_TRUE(Shows(q.topRight(*shot), kGreen));
    EXPECT_TRUE(Shows(q.bottomLeft(*shot), kBlue));
    EXPECT_TRUE(Shows(q.bottomRight(*shot), kWhite));
    // The sprite ends 32 from its centre; this point and the next lie 40 away, just outside it.
    EXPECT_TRUE(Shows(shot->at(100, 240), kBlack)) << "nothing above the sprite";
    EXPECT_TRUE(Shows(shot->at(140, 200), kBlack)) << "nothing right of the sprite";
}

// The four colours are those expected on the screen after the turn, not those of the file: a
// clockwise quarter turn brings the blue bottom left to the top left.
struct TurnCase {
    const char* name;
    float rotation, scaleX, scaleY;
    Rgb topLeft, topRight, bottomLeft, bottomRight;
};

TEST_F(EngineDrawingTest, RotationAndMirroringTurnThePicture) {
    const TurnCase cases[] = {
        {"quarter turn clockwise", 90, 4, 4, kBlue, kRed, kWhite, kGreen},
        {"half turn", 180, 4, 4, kWhite, kBlue, kGreen, kRed},
        {"mirrored", 0, -4, 4, kGreen, kRed, kWhite, kBlue},
        {"upside down", 0, 4, -4, kBlue, kWhite, kRed, kGreen},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Sprite* sprite = AddQuadrants({320, 480}, 1);
        sprite->setRotation(c.rotation);
        sprite->setScale(c.scaleX, c.scaleY);
        // Read before the step, so that the difference is the work of this one frame.
        long copies = backend().getCopyCount();
        Step();
        EXPECT_EQ(backend().getCopyCount(), copies + 1) << "a scale and a rotation are one copy";
        auto shot = Screenshot();
        Quadrants q{{320, 480}, 32};
        EXPECT_TRUE(Shows(q.topLeft(*shot), c.topLeft));
        EXPECT_TRUE(Shows(q.topRight(*shot), c.topRight));
        EXPECT_TRUE(Shows(q.bottomLeft(*shot), c.bottomLeft));
        EXPECT_TRUE(Shows(q.bottomRight(*shot), c.bottomRight));
        // The next case draws at the same place and expects a single copy, so this sprite must not
        // stay.
        sprite->removeFromParent();
    }
}

TEST_F(EngineDrawingTest, SkewFromNestedScalesIsDrawnAsGeometry) {
    eng::Node* stretched = eng::Node::create();
    stretched->setPosition(320, 480);
    // Stretching x after the child's turn of 45 degrees leaves its sides no longer at right
    // angles, which a rotated rectangle copy cannot show. The 32-wide square reaches 22.6 from its
    // centre along each axis, and the stretch makes that 90.5 along x. Hence 50 to the right is
    // covered and 40 upwards is not.
    stretched->setScale(4, 1);
    scene->addChild(stretched);
    eng::Sprite* turned = eng::Sprite::create("quadrants.png");
    turned->setRotation(45);
    turned->setScale(2);
    stretched->addChild(turned);
    long geometry = backend().getGeometryCount();
    Step();
    EXPECT_EQ(backend().getGeometryCount(), geometry + 1);
    auto shot = Screenshot();
    EXPECT_FALSE(Shows(shot->at(320, 480), kBlack)) << "the centre is covered";
    EXPECT_FALSE(Shows(shot->at(370, 480), kBlack)) << "stretched along x";
    EXPECT_TRUE(Shows(shot->at(320, 520), kBlack)) << "but not along y";
}

TEST_F(EngineDrawingTest, OpacityCascadesAndNegativeZDrawsBelowTheParent) {
    eng::Sprite* parent = AddQuadrants({200, 200}, 4);  // spans 168..232
    parent->setOpacity(128);
    eng::Sprite* under = eng::Sprite::create("quadrants.png");
    under->setScale(2);  // centred on the parent's bottom-left corner: spans 104..232
    // The child gets its half opacity from the parent alone. At (216, 184) its green over black
    // gives (0, 128, 0), and the parent's white at one half over that gives about (128, 191, 128).
    // With the order reversed green would dominate instead.
    parent->addChild(under, -1);
    Step();
    auto shot = Screenshot();
    // The parent's white quadrant over the child's green one, both half transparent: white on top.
    EXPECT_TRUE(SameColour(shot->at(216, 184), 128, 191, 128, 12));
    // Where only the child reaches: its blue quadrant, half transparent.
    EXPECT_TRUE(SameColour(shot->at(120, 120), 0, 0, 128, 12));
}

TEST_F(EngineDrawingTest, TransparentPartsOfAPictureShowWhatLiesBelow) {
    AddQuadrants({320, 480}, 4);
    AddQuadrants({320, 480}, 4)->setTexture("ring.png");  // opaque frame, clear hole
    Step();
    auto shot = Screenshot();
    // The points in the hole lie 8 from the centre, two picture pixels at scale 4. The frame is
    // probed 28 to the left, in the second pixel column from the edge.
    EXPECT_TRUE(Shows(shot->at(312, 488), kRed)) << "through the hole";
    EXPECT_TRUE(Shows(shot->at(328, 472), kWhite)) << "through the hole: the white quadrant";
    EXPECT_TRUE(Shows(shot->at(312, 472), kBlue)) << "through the hole";
    EXPECT_TRUE(Shows(shot->at(292, 500), kWhite)) << "the frame covers the red quadrant";
}

TEST_F(EngineDrawingTest, TurnedPictureLeavesWhatIsBesideItsCorners) {
    eng::Sprite* ground = eng::Sprite::create("quadrants.png", eng::Rect(8, 8, 8, 8));  // the white quadrant
    ground->setPosition(320, 480);
    // The 8 x 8 part becomes 320 x 320, far larger than the turned picture, so a wrongly filled
    // corner would show against white.
    ground->setScale(40);  // white all around the turned picture
    scene->addChild(ground);
    AddQuadrants({320, 480}, 4)->setRotation(45);
    Step();
    auto shot = Screenshot();
    // The turned square reaches 45.3 from its centre along the axes, and a point is inside while
    // its two distances add up to no more than that. Here 30 + 30 = 60 is outside the square,
    // though still within its bounding box.
    EXPECT_TRUE(Shows(shot->at(290, 510), kWhite)) << "outside the turned square, inside its box";
    EXPECT_FALSE(Shows(shot->at(320, 500), kWhite)) << "the turned square itself";
}

TEST_F(EngineDrawingTest, MissingPictureLogsOneLineAndDrawsNothing) {
    eng::Sprite* missing = eng::Sprite::create("interface/no-such-picture.png");
    // The same missing path a second time must not log again; the undecodable file accounts for
    // the second of the two lines.
    eng::Sprite* again = eng::Sprite::create("interface/no-such-picture.png");
    eng::Sprite* broken = eng::Sprite::create("broken.png");
    for (eng::Sprite* sprite : {missing, again, broken}) {
        sprite->setPosition(320, 480);
        scene->addChild(sprite);
    }
    Step();
    EXPECT_EQ(log.CountContaining("interface/no-such-picture.png"), 1);
    EXPECT_EQ(log.CountContaining("broken.png"), 1);
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(missing->getContentSize(), eng::Size());
    EXPECT_TRUE(Shows(Screenshot()->at(320, 480), kBlack));
}

TEST_F(EngineDrawingTest, TextureRectangleShowsThatPartOnly) {
    // The rectangle is in picture pixels counted from the top left, unlike the scene's
    // coordinates, so y 0 means the upper half.
    eng::Sprite* sprite = eng::Sprite::create("quadrants.png", eng::Rect(8, 0, 8, 8));  // the green top right
    sprite->setPosition(320, 480);
    sprite->setScale(4);
    scene->addChild(sprite);
    EXPECT_EQ(sprite->getContentSize(), eng::Size(8, 8));
    Step();
    auto shot = Screenshot();
    // At scale 4 the part spans 304 to 336 across and 464 to 496 upwards; the two probes sit near
    // opposite corners, so any other quadrant showing would be caught.
    EXPECT_TRUE(Shows(shot->at(310, 470), kGreen));
    EXPECT_TRUE(Shows(shot->at(330, 490), kGreen));
}

class EngineLabelTest : public EngineDrawingTest {
protected:
    // Anchored at its bottom left corner, so the box begins exactly at (100, 400); the areas in
    // which ink is counted rely on this. A zero in the box leaves that dimension to the text.
    eng::Label* AddLabel(const std::string& text, eng::Size box, eng::TextAlignment alignment) {
        eng::Label* label = eng::Label::create(text, "fonts/DejaVuSansMono.ttf", 20, box, alignment);
        label->setAnchorPoint({0, 0});
        label->setPosition(100, 400);
        scene->addChild(label);
        return label;
    }
};

TEST_F(EngineLabelTest, SizeFollowsTheTextOrTheBox) {
    eng::Label* free = AddLabel("abcd", {}, eng::TextAlignment::Left);
    eng::Size one = free->getContentSize();
    EXPECT_GT(one.width, 30);
    EXPECT_GT(one.height, 15);
    free->setString("abcdabcd");
    EXPECT_NEAR(free->getContentSize().width, 2 * one.width, 2) << "monospace: twice the letters, twice the width";

    eng::Label* wrapped = AddLabel("one two three four five six seven", {120, 0}, eng::TextAlignment::Left);
    EXPECT_EQ(wrapped->getContentSize().width, 120);
    // With no height given, the box grows with the wrapped lines; one pixel is allowed for
    // rounding.
    EXPECT_GE(wrapped->getContentSize().height, 3 * one.height - 1) << "wrapped onto several lines";

    eng::Label* boxed = AddLabel("short", {300, 100}, eng::TextAlignment::Left);
    EXPECT_EQ(boxed->getContentSize(), eng::Size(300, 100));
}

struct AlignmentCase {
    const char* name;
    eng::TextAlignment alignment;
    // Each range is 150 wide, half the box, so the text has to be narrower than that for the check
    // to hold.
    float litFrom, litTo;  // where, across the 300-wide box at x 100, the ink must lie
};

TEST_F(EngineLabelTest, TextIsAlignedInsideItsBox) {
    const AlignmentCase cases[] = {
        {"left", eng::TextAlignment::Left, 100, 250},
        {"centre", eng::TextAlignment::Center, 175, 325},
        {"right", eng::TextAlignment::Right, 250, 400},
    };
    for (const AlignmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Label* label = AddLabel("MMMM", {300, 40}, c.alignment);
        Step();
        auto shot = Screenshot();
        eng::Rect band(100, 400, 300, 40);
        int total = countLit(*shot, band);
        // Without this a label that drew nothing would pass the next check with zero equal to
        // zero.
        EXPECT_GT(total, 50);
        // Equal counts in the range and in the whole box mean that no ink lies outside the range.
        EXPECT_EQ(countLit(*shot, eng::Rect(c.litFrom, 400, c.litTo - c.litFrom, 40)), total);
        label->removeFromParent();
    }
}

TEST_F(EngineLabelTest, MissingFontLogsOnceAndDrawsNothing) {
    eng::Label* label = eng::Label::create("hello", "fonts/none.ttf", 30);
    // Asks for the same font a second time, to show that its failure is reported once for both
    // labels.
    eng::Label::create("again", "fonts/none.ttf", 30);
    scene->addChild(label);
    Step();
    EXPECT_EQ(log.CountContaining("fonts/none.ttf"), 1);
    EXPECT_EQ(label->getContentSize(), eng::Size());
}

TEST_F(EngineDrawingTest, ProgressBarsShowTheirPercentage) {
    eng::ProgressTimer* bar = eng::ProgressTimer::create(eng::Sprite::create("quadrants.png"));
    bar->setType(eng::ProgressTimer::Type::HorizontalBar);
    bar->setPercentage(50);
    bar->setPosition(200, 480);
    bar->setScale(4);
    // Keeps the type a new timer starts with, which the checks below show to be the clockwise
    // sweep.
    eng::ProgressTimer* radial = eng::ProgressTimer::create(eng::Sprite::create("quadrants.png"));
    radial->setPercentage(25);
    radial->setPosition(440, 480);
    radial->setScale(4);
    scene->addChild(bar);
    scene->addChild(radial);
    Step();
    auto shot = Screenshot();
    Quadrants barQ{{200, 480}, 32}, radialQ{{440, 480}, 32};
    EXPECT_TRUE(Shows(barQ.topLeft(*shot), kRed));
    EXPECT_TRUE(Shows(barQ.bottomLeft(*shot), kBlue));
    EXPECT_TRUE(Shows(barQ.topRight(*shot), kBlack));
    EXPECT_TRUE(Shows(barQ.bottomRight(*shot), kBlack));
    // A quarter sweep clockwise from twelve o'clock: the top-right quadrant only.
    EXPECT_TRUE(Shows(radialQ.topRight(*shot), kGreen));
    EXPECT_TRUE(Shows(radialQ.topLeft(*shot), kBlack));
    EXPECT_TRUE(Shows(radialQ.bottomRight(*shot), kBlack));
    EXPECT_TRUE(Shows(radialQ.bottomLeft(*shot), kBlack));
}

TEST_F(EngineDrawingTest, ShowAllFitsTheDesignAreaIntoAnyOutput) {
    // A 900 x 600 output: the 640 x 960 design area becomes 400 x 600, centred, borders black.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 900, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    // Remembered so that the director can be given it again before the local backend goes out of
    // scope.
    eng::RenderBackend* headless = &director().getRenderBackend();
    {
        eng::SdlRenderBackend wide(renderer);
        director().setRenderBackend(&wide);
        // The smaller of 900 / 640 and 600 / 960 is taken, so 0.625. The picture is then 400 wide
        // and leaves 250 on each side, which puts the middle of the window at the middle of the
        // design area, (320, 480).
        EXPECT_FLOAT_EQ(wide.getPixelScale(), 0.625f);
        eng::Vec2 view = wide.windowToView(450, 300, 900, 600);
        EXPECT_FLOAT_EQ(view.x, 320);
        EXPECT_FLOAT_EQ(view.y, 480);

        eng::Sprite* cover = eng::Sprite::create("quadrants.png");
        cover->setAnchorPoint({0, 0});
        cover->setScale(40, 60);  // the whole design area
        scene->addChild(cover);
        Step();
        // Reads the surface directly in output pixels, with y growing downwards, so that the
        // borders can be seen too. The pitch is in bytes and is divided by 4 to step in 32-bit
        // pixels; ARGB8888 holds red in bits 16 to 23.
        auto pixel = [surface](int x, int y) {
            Uint32 value = static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
            return SDL_Color{static_cast<Uint8>(value >> 16), static_cast<Uint8>(value >> 8), static_cast<Uint8>(value), 255};
        };
        // The picture spans x 250 to 650, so the probes at 245 and 655 fall in the borders and
        // those at 260 and 640 just inside.
        EXPECT_TRUE(Shows(pixel(245, 100), kBlack)) << "left border";
        EXPECT_TRUE(Shows(pixel(260, 100), kRed));
        EXPECT_TRUE(Shows(pixel(640, 500), kWhite));
        EXPECT_TRUE(Shows(pixel(655, 500), kBlack)) << "right border";
        // Must come before the end of the block, where the wide backend is destroyed, or the next
        // step would draw through a dead object. The block itself ends before the renderer is
        // destroyed.
        director().setRenderBackend(headless);
    }
    // Its pictures outlive that renderer; drawing them now shows nothing and breaks nothing.
    Step();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

TEST_F(EngineDrawingTest, AComposedStackIsDrawnAsOnePictureUntilInvalidated) {
    eng::ComposedNode* backdrop = eng::ComposedNode::create(director().getWinSize());
    eng::Sprite* cover = eng::Sprite::create("quadrants.png");
    cover->setAnchorPoint({0, 0});
    cover->setScale(40, 60);  // the whole design area in four quadrants
    backdrop->addChild(cover);
    eng::Sprite* ring = eng::Sprite::create("ring.png");  // white frame, clear hole
    ring->setPosition(160, 720);
    ring->setScale(4);
    backdrop->addChild(ring);
    scene->addChild(backdrop);
    AddQuadrants({480, 720}, 4);  // drawn over the composed picture, as usual

    long copies = backend().getCopyCount();
    Step();
    // Two layers composed, then the one picture and the sprite above it copied to the screen.
    EXPECT_EQ(backend().getCopyCount(), copies + 4);
    ASSERT_NE(backdrop->getPicture(), nullptr);
    auto shot = Screenshot();
    EXPECT_TRUE(Shows(shot->at(160, 720), kRed)) << "the cover through the ring's hole";
    EXPECT_TRUE(Shows(shot->at(132, 740), kWhite)) << "the ring's frame";
    EXPECT_TRUE(Shows(shot->at(100, 900), kRed)) << "the cover beside the ring";
    EXPECT_TRUE(Shows(shot->at(600, 100), kWhite)) << "the cover's far corner";
    Quadrants q{{480, 720}, 32};
    EXPECT_TRUE(Shows(q.bottomLeft(*shot), kBlue)) << "the sprite above the composed picture";

    // A change to a child shows only once the picture is composed again.
    ring->setPosition(160, 240);
    copies = backend().getCopyCount();
    long skipped = backend().getSkippedClearCount();
    Step();
    // The finished picture and the sprite above it; four again would mean that the stack had been
    // composed anew.
    EXPECT_EQ(backend().getCopyCount(), copies + 2);
    EXPECT_EQ(backend().getSkippedClearCount(), skipped + 1) << "the composed picture is opaque and covers all";
    EXPECT_TRUE(Shows(Screenshot()->at(132, 740), kWhite)) << "still the ring of the first picture";
    // Moving a child does not mark the picture as stale, so whoever changes the stack has to call
    // this.
    backdrop->invalidate();
    Step();
    shot = Screenshot();
    EXPECT_TRUE(Shows(shot->at(132, 740), kRed)) << "the cover where the ring was";
    EXPECT_TRUE(Shows(shot->at(132, 260), kWhite)) << "the ring's frame, moved";
    EXPECT_TRUE(Shows(shot->at(160, 240), kBlue)) << "the cover through the moved hole";
}

TEST_F(EngineDrawingTest, AStackComposedAheadIsNotComposedAgainByItsFirstFrame) {
    eng::ComposedNode* backdrop = eng::ComposedNode::create(director().getWinSize());
    eng::Sprite* cover = eng::Sprite::create("quadrants.png");
    cover->setAnchorPoint({0, 0});
    cover->setScale(40, 60);
    backdrop->addChild(cover);

    long copies = backend().getCopyCount();
    // Composing needs only a backend: the node is not in the scene yet, and the work is done
    // before any frame shows it.
    ASSERT_TRUE(backdrop->compose(director().getRenderBackend()));
    EXPECT_EQ(backend().getCopyCount(), copies + 1) << "its one layer, into the picture";
    const eng::Texture* picture = backdrop->getPicture();
    // Stops here on null, since the comparisons with this pointer below would otherwise pass with
    // two nulls.
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(backdrop->compose(director().getRenderBackend()));
    EXPECT_EQ(backdrop->getPicture(), picture) << "composed already at this pixel scale";

    scene->addChild(backdrop);
    // Taken afresh, so that the copy spent on composing ahead is not charged to the first frame.
    copies = backend().getCopyCount();
    Step();
    EXPECT_EQ(backend().getCopyCount(), copies + 1) << "the picture alone, copied to the screen";
    EXPECT_EQ(backdrop->getPicture(), picture);
    auto shot = Screenshot();
    EXPECT_TRUE(Shows(shot->at(100, 900), kRed)) << "the cover's top left, as composed";
    EXPECT_TRUE(Shows(shot->at(600, 100), kWhite)) << "the cover's far corner";

    // A renderer that cannot compose leaves the layers to be drawn one by one.
    eng::RenderBackend* composing = &director().getRenderBackend();
    // With null set the director still hands out a backend, one on which composing fails.
    director().setRenderBackend(nullptr);
    // Drops the picture composed earlier; while it was valid, compose returned true without making
    // a new one.
    backdrop->invalidate();
    EXPECT_FALSE(backdrop->compose(director().getRenderBackend()));
    EXPECT_EQ(backdrop->getPicture(), nullptr);
    director().setRenderBackend(composing);
}

TEST_F(EngineDrawingTest, AComposedPictureIsClearedUnlessItsFirstLayerCoversItOpaquely) {
    struct Case {
        const char* name;
        const char* firstLayer;
        int skippedWhenComposed;  // the picture's own clear, then the frame's under it
        eng::Vec2 probe;
        Rgb shown;
    };
    const Case cases[] = {
        {"opaque cover first", "quadrants.png", 2, {100, 900}, kRed},
        {"a ring first, its hole transparent over the frame's clear", "ring.png", 0, {320, 480}, kBlack},
    };
    for (const Case& c : cases) {
        // Removes the stack of the case before, which would otherwise be drawn in this frame as
        // well and change the count.
        scene->removeAllChildrenWithCleanup(true);
        eng::ComposedNode* backdrop = eng::ComposedNode::create(director().getWinSize());
        eng::Sprite* first = eng::Sprite::create(c.firstLayer);
        first->setAnchorPoint({0, 0});
        first->setScale(40, 60);
        backdrop->addChild(first);
        scene->addChild(backdrop);
        const long skipped = backend().getSkippedClearCount();
        Step();
        EXPECT_EQ(backend().getSkippedClearCount() - skipped, c.skippedWhenComposed) << c.name;
        EXPECT_TRUE(Shows(Screenshot()->at(c.probe.x, c.probe.y), c.shown)) << c.name;
    }
}

TEST_F(EngineDrawingTest, TheClearIsSkippedOnlyUnderAnOpaquePictureOverTheWholeOutput) {
    struct Case {
        const char* name;
        const char* picture;
        eng::Vec2 scale;
        // Left at the origin for the opaque cover, where it only places the moving sprite and is
        // not probed.
        eng::Vec2 gap;  // a point the first picture does not cover
        bool skipped;
    };
    const Case cases[] = {
        {"opaque, whole output", "quadrants.png", {40, 60}, {}, true},
        {"opaque, part of the output", "quadrants.png", {20, 60}, {500, 480}, false},
        {"with a hole, whole output", "ring.png", {40, 60}, {320, 480}, false},
    };
    for (const Case& c : cases) {
        scene->removeAllChildrenWithCleanup(true);
        eng::Sprite* first = eng::Sprite::create(c.picture);
        first->setAnchorPoint({0, 0});
        // A factor of 40 by 60 turns 16 x 16 into the full 640 x 960; 20 by 60 covers only the
        // left half, so x 500 lies in the gap.
        first->setScale(c.scale.x, c.scale.y);
        scene->addChild(first);
        // Something bright in the gap, moved away next frame: without a clear it would linger.
        eng::Sprite* mover = AddQuadrants(c.gap, 4);
        Step();
        // At scale 4 the sprite now covers 8 to 72 on both axes, away from both probed gaps.
        mover->setPosition(40, 40);
        // Read after the first frame, so that only the clear of the second one is counted.
        long skipped = backend().getSkippedClearCount();
        Step();
        EXPECT_EQ(backend().getSkippedClearCount() - skipped, c.skipped ? 1 : 0) << c.name;
        if (!c.skipped) {
            EXPECT_TRUE(Shows(Screenshot()->at(c.gap.x, c.gap.y), kBlack)) << c.name;
        }
    }
}

// A backend of its own with a small byte limit, drawing into a 640 x 960 surface.
class EngineCacheTest : public EngineLabelTest {
protected:
    // To be called before the pictures are added, so that they are made under the limit. A failed
    // assertion leaves this helper but not the calling test; the limited backend is then still
    // null.
    void UseLimit(std::size_t bytes) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        headless = &director().getRenderBackend();
        limited = std::make_unique<eng::SdlRenderBackend>(renderer, bytes);
        director().setRenderBackend(limited.get());
    }
    void TearDown() override {
        // Null in a test that never set a limit. The order matters: the director lets go of the
        // limited backend before it is destroyed, its textures go before their renderer, and the
        // renderer before the surface it draws into.
        if (limited) {
            scene->removeAllChildrenWithCleanup(true);
            director().setRenderBackend(headless);
            limited.reset();
            SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(surface);
        }
        EngineLabelTest::TearDown();
    }
    eng::Sprite* AddPicture(const char* path, eng::Vec2 at) {
        eng::Sprite* sprite = AddQuadrants(at, 4);
        sprite->setTexture(path);
        return sprite;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    eng::RenderBackend* headless = nullptr;
    std::unique_ptr<eng::SdlRenderBackend> limited;
};

TEST_F(EngineCacheTest, PastTheLimitThePicturesDrawnLongestAgoAreReleasedAndMadeAgainWhenDrawn) {
    // 1024 bytes at four per pixel, so the limit set below has room for two pictures out of three.
    constexpr std::size_t kPicture = 16 * 16 * 4;  // each of the three pictures
    UseLimit(2 * kPicture);
    eng::Sprite* quadrants = AddPicture("quadrants.png", {100, 100});
    eng::Sprite* ring = AddPicture("ring.png", {300, 100});
    eng::Sprite* frames = AddPicture("frames.png", {500, 100});
    frames->setVisible(false);
    // The frames picture has not been drawn, so it is the one to go when three pictures of 1024
    // bytes meet a limit of 2048.
    Step(2);
    EXPECT_EQ(limited->getResidentBytes(), 2 * kPicture) << "the hidden picture is released";

    quadrants->setVisible(false);
    frames->setVisible(true);
    Step(2);
    EXPECT_EQ(limited->getRemadeCount(), 1) << "the shown picture is read again";
    EXPECT_EQ(limited->getResidentBytes(), 2 * kPicture) << "the one hidden now is released";

    quadrants->setVisible(true);
    ring->setVisible(false);
    Step();
    // One for the frames picture and now one for the quadrants, released while hidden. The ring
    // stayed in use until this step and was not read again.
    EXPECT_EQ(limited->getRemadeCount(), 2);
    auto shot = Screenshot();
    Quadrants q{{100, 100}, 32};
    EXPECT_TRUE(Shows(q.topLeft(*shot), kRed)) << "made again from its file, as it was";
    EXPECT_TRUE(Shows(q.bottomRight(*shot), kWhite));
}

TEST_F(EngineCacheTest, TextsAreRenderedOncePerStringFontAndSizeAndMadeAgainWhenReleased) {
    // With no bytes allowed, only what is being drawn can stay, so hiding the label is enough to
    // have its text released.
    UseLimit(0);
    eng::TextRequest request;
    request.fontPath = "fonts/DejaVuSansMono.ttf";
    request.fontSize = 20;
    request.text = "Sixteen";
    eng::TextImage first = limited->renderText(request);
    // Two null textures would be equal and let the next check pass for the wrong reason.
    ASSERT_NE(first.texture, nullptr);
    EXPECT_EQ(limited->renderText(request).texture, first.texture) << "the same text again";
    request.fontSize = 24;
    EXPECT_NE(limited->renderText(request).texture, first.texture) << "another size";
    // Back to the first size, so that only the string differs from the first request.
    request.fontSize = 20;
    request.text = "Seventeen";
    EXPECT_NE(limited->renderText(request).texture, first.texture) << "another string";

    eng::Label* label = AddLabel("Sixteen", {}, eng::TextAlignment::Left);
    Step();
    const eng::Rect band(100, 400, 200, 40);
    // Kept as the measure for the text made again later: the same request must light exactly as
    // many points.
    const int lit = countLit(*Screenshot(), band);
    EXPECT_GT(lit, 50);
    label->setVisible(false);
    // No picture is visible in these frames, so the label's texture no longer counts as in use and
    // the total falls to zero.
    Step(2);
    EXPECT_EQ(limited->getResidentBytes(), 0u) << "nothing drawn, nothing kept";
    label->setVisible(true);
    Step();
    EXPECT_EQ(limited->getRemadeCount(), 1);
    EXPECT_EQ(countLit(*Screenshot(), band), lit) << "the text made again looks the same";
}
