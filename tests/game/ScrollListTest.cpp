/*
 * Checks how a haScrollList stacks its items and how its own y position, which is the scroll
 * offset, answers to touches. Y rests at 896 with the first item at the top and at HighestY, 256
 * plus the items' total height, at the end. A test builds a list with MakeList, calls ReorderItems
 * to lay it out, then moves it by touches or by setting y and velocity, and steps the director to
 * let it glide or return.
 */
#include <initializer_list>

#include "haScreenTest.h"
#include "haScrollList.h"
#include "scene/Scene.h"

namespace {

// A list of plain items of known heights, alone in the running scene, placed as its users do.
class ScrollListTest : public haScreenTest {
protected:
    static constexpr float kTop = 896;     // 1.4 W: the first item's top at the top
    static constexpr float kGap = 19.2f;   // 0.02 H

    // Only adds the items; nothing is stacked until the test calls ReorderItems, which lets a test
    // change scales first. After a purge the list has to be made anew before it is used.
    haScrollList* MakeList(std::initializer_list<float> heights) {
        eng::Scene* scene = eng::Scene::create();
        list = haScrollList::create();
        list->setPosition(At(0.5f, 0.5f));
        for (float height : heights) {
            eng::Node* item = eng::Node::create();
            item->setContentSize(eng::Size(600, height));
            list->addChild(item);
        }
        scene->addChild(list);
        eng::Director::shared().runWithScene(scene);
        Step();
        return list;
    }
    // Lets a release glide and return to rest.
    static void Rest() { Step(90); }
    // Grows as the content moves up, towards the end of the list.
    float Y() const { return list->getPositionY(); }

    haScrollList* list = nullptr;
};

TEST_F(ScrollListTest, ReorderStacksItemsDownFromTheTopWithGapsAndScales) {
    MakeList({100, 300, 50});
    list->getChildren()[1]->setScale(0.5f);
    list->ReorderItems();
    const std::vector<eng::Node*>& items = list->getChildren();
    // An item's y is its centre, measured down from the list's origin: -50 for the first, -100 -
    // 19.2 - 75 = -194.2 for the second, whose 300 is scaled to 150, and -313.4 for the third.
    EXPECT_FLOAT_EQ(items[0]->getPositionY(), -50);
    EXPECT_FLOAT_EQ(items[1]->getPositionY(), -100 - kGap - 75);
    EXPECT_FLOAT_EQ(items[2]->getPositionY(), -100 - kGap - 150 - kGap - 25);
    // 100 + 150 + 50: scaled heights count, the gaps do not.
    EXPECT_FLOAT_EQ(list->total, 300);
    EXPECT_FLOAT_EQ(Y(), kTop);
    EXPECT_FLOAT_EQ(list->getPositionX(), 320) << "the owner's x stays";
    EXPECT_FLOAT_EQ(list->HighestY(), 256 + 300);
}

TEST_F(ScrollListTest, AnEmptyListKeepsWhereItsOwnerPutIt) {
    MakeList({});
    list->ReorderItems();
    // With no items y stays at 480 instead of moving to 896.
    EXPECT_EQ(list->getPosition(), At(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(list->total, 0);
}

TEST_F(ScrollListTest, FingerMovesTheColumnAndReleasePastABoundReturnsToIt) {
    struct Case {
        const char* name;
        float fromY, toY;  // design y of the finger
        float bound;
    };
    // Content of 1500: the bounds are 896 and 256 + 1500.
    const Case cases[] = {
        {"dragged down past the first item", 600, 300, kTop},
        {"dragged up past the end", 200, 900, 1756},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeList({500, 500, 500});
        list->ReorderItems();
        // From 896 a drag of 700 would end near 1596, short of the bound at 1756; from 1500 it
        // goes well past it.
        if (c.bound > kTop) list->setPositionY(1500);
        float start = Y();
        // The cases give points of the 960 high design, while At takes fractions.
        Drag(At(0.5f, c.fromY / 960), At(0.5f, c.toY / 960));
        EXPECT_GT(std::fabs(Y() - start), 100) << "the column followed the finger";
        Rest();
        EXPECT_FLOAT_EQ(Y(), c.bound);
        EXPECT_FLOAT_EQ(list->velocity, 0);
        eng::Director::shared().purge();
    }
}

TEST_F(ScrollListTest, ReturnTakesTwoTenthsOfASecondAndOnlyOnceTheGlideStopped) {
    MakeList({500, 500, 500});
    list->ReorderItems();
    // 200 below the top bound, so the list has a way to return.
    list->setPositionY(696);
    list->velocity = 50;
    list->Return();
    EXPECT_EQ(list->getNumberOfRunningActions(), 0u) << "a gliding list does not return yet";
    list->velocity = 0;
    list->Return();
    Step(6);
    // Six steps are half of the 0.2 seconds and cover half of the 200, which gives 796. Seven more
    // run past the end, where y has to be exact.
    EXPECT_NEAR(Y(), 796, 2);
    Step(7);
    EXPECT_FLOAT_EQ(Y(), kTop);
}

TEST_F(ScrollListTest, OnShortContentTheCrossedBoundsSendEachReleaseToTheOtherOne) {
    MakeList({100, 200});
    list->ReorderItems();
    // 256 + 300 lies below 896: a tap sends the column from one bound to the other.
    Tap(At(0.5f, 0.5f));
    Rest();
    // Resting at 896, the column is above its upper bound of 556 and is sent there; at 556 it is
    // below 896 and is sent back.
    EXPECT_FLOAT_EQ(Y(), 556);
    Tap(At(0.5f, 0.5f));
    Rest();
    EXPECT_FLOAT_EQ(Y(), kTop);
}

TEST_F(ScrollListTest, MovesInTheBottomBandDoNotScroll) {
    MakeList({500, 500, 500});
    list->ReorderItems();
    // 0.14 H = 134.4 from the bottom is where the buttons are.
    Drag(At(0.3f, 0.13f), At(0.7f, 0.01f));
    EXPECT_FLOAT_EQ(Y(), kTop);
    EXPECT_FLOAT_EQ(list->velocity, 0);
    // Once the finger leaves the band the column follows it again.
    Drag(At(0.5f, 0.10f), At(0.5f, 0.60f), 10);
    // The drag begins inside the band at 0.10 and leaves it early, so most of its 480 points still
    // move the column.
    EXPECT_GT(Y(), kTop + 200);
}

TEST_F(ScrollListTest, AFlickGlidesOnAndANewTouchStopsItWhereItIs) {
    MakeList({500, 500, 500, 500});
    list->ReorderItems();
    // Far from both bounds, 896 and 2256, so neither the drag of 288 nor the glide after it sets
    // off a return.
    list->setPositionY(1200);
    Drag(At(0.5f, 0.3f), At(0.5f, 0.6f), 3);
    float released = Y();
    Step(3);
    EXPECT_GT(Y(), released) << "the column glides on after the release";
    // Only the touch's beginning is sent: the finger stays down, so no release can start a new
    // movement.
    eng::Director::shared().sendTouch(eng::TouchPhase::Began, 1, At(0.5f, 0.5f));
    float stopped = Y();
    Step(10);
    EXPECT_FLOAT_EQ(Y(), stopped);
    EXPECT_FLOAT_EQ(list->velocity, 0);
}

TEST_F(ScrollListTest, TheGlideSlowsPerUpdateNotPerSecond) {
    struct Case {
        float dt;
        float y;
        float expectedVelocity;
    };
    const Case cases[] = {
        {1.0f / 60, 1200, 900},
        {1.0f / 30, 1200, 900},
        {1.0f / 60, 2500, 90},  // past the end: ten times harder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << " y " << c.y);
        MakeList({500, 500, 500});
        list->ReorderItems();
        list->setPositionY(c.y);
        list->velocity = 1000;
        Step(1, c.dt);
        // One update leaves 0.9 of the speed whatever dt is, so 1000 becomes 900; past the end at
        // 1756 it becomes 90.
        EXPECT_FLOAT_EQ(list->velocity, c.expectedVelocity);
        // The slowed speed moves the list, and a positive one lowers y: 1200 - 900 / 60 = 1185, or
        // 1170 at half the frame rate.
        EXPECT_NEAR(Y(), c.y - c.expectedVelocity * c.dt, 0.01f);
        eng::Director::shared().purge();
    }
}

}  // namespace
