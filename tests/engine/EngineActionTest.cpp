/*
 * Checks how actions and scheduled callbacks on nodes respond to time. Each test puts nodes in the
 * fixture's scene, advances the clock by hand with Step(count, seconds) and compares positions,
 * opacity, frames or call counts with values worked out from the elapsed time. No real time is
 * waited for, so the step sizes decide exactly which moment a check sees.
 */
#include <functional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "scene/Actions.h"
#include "scene/Sprite.h"

namespace {

// One action with the value it should show at the start, at half time and at the end. `make` is a
// function so that the action is created only when its case runs, and `read` picks the property
// the action changes.
struct TimedCase {
    const char* name;
    std::function<eng::Action*()> make;
    std::function<float(const eng::Node*)> read;
    float start, half, end;
};

// Records the time passed to each update, so a test can check both how often it ran and with what
// interval.
class CountingNode : public eng::Node {
public:
    void update(float dt) override { calls.push_back(dt); }
    std::vector<float> calls;
};

}  // namespace

using EngineActionTest = EngineTest;

TEST_F(EngineActionTest, ActionsAreHalfwayAtHalfTheirDuration) {
    const TimedCase cases[] = {
        {"MoveTo", [] { return eng::MoveTo::create(0.2f, {200, 0}); },
         [](const eng::Node* n) { return n->getPositionX(); }, 100, 150, 200},
        {"MoveBy", [] { return eng::MoveBy::create(0.2f, {-40, 0}); },
         [](const eng::Node* n) { return n->getPositionX(); }, 100, 80, 60},
        {"ScaleTo", [] { return eng::ScaleTo::create(0.2f, 3); },
         [](const eng::Node* n) { return n->getScaleY(); }, 1, 2, 3},
        {"FadeIn", [] { return eng::FadeIn::create(0.2f); },
         [](const eng::Node* n) { return static_cast<float>(n->getOpacity()); }, 0, 128, 255},
        {"FadeOut", [] { return eng::FadeOut::create(0.2f); },
         [](const eng::Node* n) { return static_cast<float>(n->getOpacity()); }, 255, 127, 0},
    };
    for (const TimedCase& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Node* node = eng::Node::create();
        node->setPosition(100, 0);
        // Only FadeIn starts from 0, so its node begins transparent and the others opaque.
        node->setOpacity(c.start == 0 ? 0 : 255);
        scene->addChild(node);
        node->runAction(c.make());
        // Two steps of 0.05 s make 0.1 s, half of the 0.2 s duration. The tolerance of 1 is for
        // opacity, whose midpoint of 127.5 has to become a whole number.
        Step(2, 0.05f);
        EXPECT_NEAR(c.read(node), c.half, 1.0f);
        Step(2, 0.05f);
        EXPECT_FLOAT_EQ(c.read(node), c.end);
        // A finished action must leave the node in the same step that reaches its end value.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        node->removeFromParent();
    }
}

TEST_F(EngineActionTest, SequenceCarriesLeftoverTimeToTheNextPart) {
    eng::Node* node = eng::Node::create();
    scene->addChild(node);
    int called = 0;
    node->runAction(eng::Sequence::create({eng::MoveBy::create(0.2f, {100, 0}),
                                           eng::CallFunc::create([&called] { ++called; }),
                                           eng::MoveBy::create(0.2f, {100, 0})}));
    // One step crosses three parts: the first move uses 0.2 s, the call takes no time, and the
    // remaining 0.1 s is half of the second move, so x is 100 + 50.
    Step(1, 0.3f);
    EXPECT_EQ(called, 1);
    EXPECT_NEAR(node->getPositionX(), 150, 1e-3);
    Step(1, 0.1f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 200);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // A further step after the end shows that the finished sequence does not call again.
    Step(1, 0.1f);
    EXPECT_EQ(called, 1);
}

TEST_F(EngineActionTest, ChainOfShortMovesTakesTheSumOfItsDurations) {
    eng::Node* node = eng::Node::create();
    scene->addChild(node);
    std::vector<eng::Action*> steps;
    for (int i = 0; i < 3; ++i) steps.push_back(eng::MoveBy::create(0.1f, {10, 0}));
    node->runAction(eng::Sequence::create(steps));
    Step(17, kFrame);  // 0.2833 s
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // Each 0.1 s move fills six frames, so the 18th frame must finish all three. Time lost where
    // one move hands over to the next would leave the chain running here.
    Step(1, kFrame);  // 0.3 s
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
}

TEST_F(EngineActionTest, StopByTagLeavesTheOthers) {
    eng::Node* node = eng::Node::create();
    scene->addChild(node);
    eng::Action* scale = eng::ScaleTo::create(1, 2);
    // Only the scale carries this tag, so the stop below must leave the move running.
    scale->setTag(2);
    node->runAction(scale);
    node->runAction(eng::MoveBy::create(1, {10, 0}));
    EXPECT_EQ(node->getActionByTag(2), scale);
    node->stopActionByTag(2);
    EXPECT_EQ(node->getActionByTag(2), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(EngineActionTest, AnimateShowsEachFrameForItsDelay) {
    std::vector<eng::SpriteFrame*> frames;
    for (int i = 0; i < 4; ++i) frames.push_back(eng::SpriteFrame::create("frames.png", eng::Rect(8.0f * i, 0, 8, 8)));
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(frames[0]);
    scene->addChild(sprite);
    sprite->runAction(eng::Animate::create(eng::Animation::create(frames, 0.1f)));
    // 0.15 s falls in the second 0.1 s slot, which is frames[1]. The next step brings the total to
    // 0.35 s, in the fourth slot, and so skips frames[2] without showing it at a check.
    Step(1, 0.15f);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[1]));
    Step(1, 0.2f);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[3]));
}

TEST_F(EngineActionTest, NodesOutsideTheRunningSceneOrPausedDoNotAct) {
    eng::Node* outside = eng::Node::create();
    outside->runAction(eng::MoveBy::create(0.2f, {100, 0}));
    eng::Node* paused = eng::Node::create();
    scene->addChild(paused);
    paused->runAction(eng::MoveBy::create(0.2f, {100, 0}));
    paused->pauseSchedulerAndActions();
    // This node has no parent to hold it, so the test keeps its own reference until the last
    // check.
    outside->retain();
    Step(5, 0.1f);
    EXPECT_EQ(outside->getPositionX(), 0);
    EXPECT_EQ(paused->getPositionX(), 0);
    paused->resumeSchedulerAndActions();
    // Half of the 0.2 s move gives 50. Had the 0.5 s spent paused counted, the move would be over
    // at 100.
    Step(1, 0.1f);
    EXPECT_NEAR(paused->getPositionX(), 50, 1e-3);
    outside->release();
}

TEST_F(EngineActionTest, UpdateRunsAtItsIntervalWithTheTimeSinceTheLastCall) {
    auto* node = eng::create<CountingNode>();
    scene->addChild(node);
    node->scheduleUpdate(0.5f);
    // One second in quarters reaches the 0.5 s interval twice, and each call gets the time
    // gathered since the one before, not the 0.25 s of a single step. These values are exact in
    // binary, so they can be compared for equality.
    Step(4, 0.25f);
    EXPECT_EQ(node->calls, (std::vector<float>{0.5f, 0.5f}));

    // The game's 0.016 s interval at 60 frames a second: every frame.
    node->calls.clear();
    // A frame of about 0.0167 s is longer than this interval, so each of the three steps is due a
    // call.
    node->scheduleUpdate(0.016f);
    Step(3);
    EXPECT_EQ(node->calls.size(), 3u);
}

TEST_F(EngineActionTest, PausedOrRemovedNodesGetNoUpdates) {
    auto* node = eng::create<CountingNode>();
    scene->addChild(node);
    // Keeps the node alive after removeFromParent, since its calls are still read then.
    node->retain();
    node->scheduleUpdate(0.5f);
    node->pauseSchedulerAndActions();
    Step(4, 0.25f);
    EXPECT_TRUE(node->calls.empty());
    node->resumeSchedulerAndActions();
    // This step alone is below the 0.5 s interval; with the paused second added, an update would
    // be due.
    Step(1, 0.25f);
    EXPECT_TRUE(node->calls.empty()) << "paused time does not count";
    node->removeFromParent();
    Step(4, 0.25f);
    EXPECT_TRUE(node->calls.empty());
    EXPECT_FALSE(node->isUpdateScheduled());
    node->release();
}

TEST_F(EngineActionTest, ScheduleOnceFiresOnceAfterItsDelay) {
    eng::Node* node = eng::Node::create();
    scene->addChild(node);
    int fired = 0;
    node->scheduleOnce([&fired] { ++fired; }, 0.5f, "later");
    Step(1, 0.25f);
    EXPECT_EQ(fired, 0);
    // The total reaches 1 s, twice the delay, so a callback that repeated would have fired again
    // by now.
    Step(3, 0.25f);
    EXPECT_EQ(fired, 1);

    node->scheduleOnce([&fired] { ++fired; }, 0.5f, "later");
    // Cancelled by its key before any time passes, so the count stays at 1 from the first round.
    node->unschedule("later");
    Step(4, 0.25f);
    EXPECT_EQ(fired, 1);
}
