/*
 * Runs the director through scene changes, input, stopped time, purging and frame sizes, and
 * checks what the scenes and layers saw of it. Test scenes append their enters and exits to one
 * journal owned by the fixture, so comparing the whole vector checks the order of the calls as
 * well as their presence. A counting layer does the same for touches, back keys and updates. Each
 * test begins with the first scene running and an empty journal, then moves time on with Step,
 * whose plain steps are a sixtieth of a second.
 */
#include <string>
#include <vector>

#include "EngineTest.h"
#include "scene/Actions.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

namespace {

// Logs its enter after the base class has entered and its exit before the base class exits, so
// both entries are written while the scene is still entered.
class JournalScene : public eng::Scene {
public:
    // The journal is borrowed, not owned, and must be set before the scene enters: onEnter and
    // onExit write through the pointer without a check.
    static JournalScene* create(std::vector<std::string>* journal, const std::string& name) {
        auto* scene = eng::create<JournalScene>();
        scene->journal_ = journal;
        scene->name_ = name;
        return scene;
    }
    void onEnter() override {
        eng::Scene::onEnter();
        journal_->push_back(name_ + " enter");
    }
    void onExit() override {
        journal_->push_back(name_ + " exit");
        eng::Scene::onExit();
    }

private:
    std::vector<std::string>* journal_ = nullptr;
    std::string name_;
};

class CountingLayer : public eng::Layer {
public:
    bool ccTouchBegan(eng::Touch*) override { return ++touches, true; }
    void keyBackClicked() override { ++backs; }
    void update(float) override { ++updates; }
    int touches = 0, backs = 0, updates = 0;
};

using Journal = std::vector<std::string>;

}  // namespace

class EngineDirectorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        first = JournalScene::create(&journal, "first");
        second = JournalScene::create(&journal, "second");
        director().runWithScene(first.get());
        // Running the first scene has already logged its enter; the tests compare only what
        // follows.
        journal.clear();
    }

    // Declared before the scenes, so that it is destroyed after their references are let go: they
    // write to it through a bare pointer.
    Journal journal;
    // Held, as the screen manager holds its scenes: a scene that leaves the director is not dropped.
    eng::RefPtr<JournalScene> first;
    eng::RefPtr<JournalScene> second;
};

TEST_F(EngineDirectorTest, FadeSwapsTheScenesAfterPointFourSeconds) {
    director().replaceScene(second.get());
    EXPECT_EQ(journal, (Journal{"second enter"}));
    EXPECT_EQ(director().getRunningScene(), first.get());
    EXPECT_TRUE(director().isInTransition());

    Step(23);  // 0.383 s
    EXPECT_EQ(director().getRunningScene(), first.get());
    Step(1);  // 0.4 s
    EXPECT_EQ(director().getRunningScene(), second.get());
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(journal, (Journal{"second enter", "first exit"}));
}

TEST_F(EngineDirectorTest, InputWaitsForTheFadeAndTheNewSceneUpdatesDuringIt) {
    auto* layer = eng::create<CountingLayer>();
    layer->setBackKeyEnabled(true);
    second->addChild(layer);
    layer->scheduleUpdate();
    director().replaceScene(second.get());
    layer->registerTouchHandler(0, true);
    // Two steps are well inside the 24 of a fade: the incoming layer already gets both updates,
    // while the touch and the back key sent below reach nobody.
    Step(2);
    director().sendTouch(eng::TouchPhase::Began, 0, {10, 10});
    director().sendBackKey();
    EXPECT_EQ(layer->touches, 0);
    EXPECT_EQ(layer->backs, 0);
    EXPECT_EQ(layer->updates, 2);

    // With the two steps above this makes 32, past the 24 the fade takes, so input passes again.
    Step(30);
    director().sendTouch(eng::TouchPhase::Began, 1, {10, 10});
    director().sendBackKey();
    EXPECT_EQ(layer->touches, 1);
    EXPECT_EQ(layer->backs, 1);
}

TEST_F(EngineDirectorTest, ReplacingDuringAFadeCompletesTheFadeFirst) {
    eng::RefPtr<JournalScene> third = JournalScene::create(&journal, "third");
    director().replaceScene(second.get());
    Step(6);
    // Only 0.1 s into the first fade. The call finishes that fade on the spot, which is why "first
    // exit" stands before "third enter" in the journal, and the new fade then needs its full 24
    // steps.
    director().replaceScene(third.get());
    EXPECT_EQ(director().getRunningScene(), second.get());
    EXPECT_EQ(director().getNextScene(), third.get());
    Step(24);
    EXPECT_EQ(director().getRunningScene(), third.get());
    EXPECT_EQ(journal, (Journal{"second enter", "first exit", "third enter", "second exit"}));

    // Back to a scene that left earlier: it enters again.
    journal.clear();
    director().replaceScene(first.get());
    Step(24);
    EXPECT_EQ(journal, (Journal{"first enter", "third exit"}));
}

TEST_F(EngineDirectorTest, ReplacingWithTheRunningSceneChangesNothing) {
    director().replaceScene(first.get());
    EXPECT_FALSE(director().isInTransition());
    EXPECT_TRUE(journal.empty());
}

TEST_F(EngineDirectorTest, StoppedAnimationHoldsTimeStill) {
    auto* layer = eng::create<CountingLayer>();
    first->addChild(layer);
    layer->scheduleUpdate();
    layer->runAction(eng::MoveBy::create(1, {100, 0}));
    director().stopAnimation();
    Step(10);
    EXPECT_EQ(layer->updates, 0);
    EXPECT_EQ(layer->getPositionX(), 0);
    director().startAnimation();
    // Half of the one-second move by 100 gives 50. A larger value would mean that the ten held
    // steps had been saved up and caught up with.
    Step(1, 0.5f);
    EXPECT_EQ(layer->updates, 1);
    EXPECT_NEAR(layer->getPositionX(), 50, 1e-3);
}

TEST_F(EngineDirectorTest, QueuedInputIsDispatchedByTheNextStep) {
    auto* layer = eng::create<CountingLayer>();
    layer->setBackKeyEnabled(true);
    first->addChild(layer);
    layer->registerTouchHandler(0, false);
    director().queueTouch(eng::TouchPhase::Began, 0, {5, 5});
    director().queueBackKey();
    EXPECT_EQ(layer->touches, 0);
    Step();
    EXPECT_EQ(layer->touches, 1);
    EXPECT_EQ(layer->backs, 1);
}

TEST_F(EngineDirectorTest, PurgeExitsEverythingAndStartsAfresh) {
    // Purging in mid-fade finds two entered scenes; the incoming one exits first, then the running
    // one.
    director().replaceScene(second.get());
    director().end();
    EXPECT_TRUE(director().hasEnded());
    director().purge();
    EXPECT_EQ(journal, (Journal{"second enter", "second exit", "first exit"}));
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_FALSE(director().hasEnded());
}

TEST_F(EngineDirectorTest, BadSettingsAreRefusedWithALogLine) {
    // Three refusals, one log line each: an interval of zero, a design width of zero and a null
    // scene. The earlier interval and size stay in force.
    director().setAnimationInterval(0);
    director().setDesignResolutionSize({0, 960}, eng::ResolutionPolicy::ShowAll);
    director().replaceScene(nullptr);
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(director().getWinSize(), eng::Size(640, 960));
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST_F(EngineDirectorTest, AFixedWidthDesignFollowsTheFrameFromItsHeightToTheTallestAndNoFurther) {
    // The expected height is 640 * frame height / frame width, held between 960 and 1493.33. So
    // 1080 x 2640 would give 1564.4 and is cut to the maximum, while 768 x 1024 would give 853.3
    // and is raised to 960.
    const struct {
        eng::Size frame;
        float height;
    } cases[] = {
        {{720, 1080}, 960},                   // 2:3 as given
        {{360, 800}, 640.0f * 800 / 360},     // a tall phone: no bars
        {{1080, 2520}, 1493.3334f},           // 9:21, the tallest
        {{1080, 2640}, 1493.3334f},           // taller still: bars above and below
        {{768, 1024}, 960},                   // a tablet: bars at the sides
        {{800, 360}, 960},                    // held sideways
        {{0, 0}, 960},                        // nothing reported yet
    };
    for (const auto& c : cases) {
        director().setFrameSize(c.frame);
        director().setDesignResolutionSize({640, 960}, eng::ResolutionPolicy::FixedWidth, 640.0f * 21 / 9);
        EXPECT_EQ(director().getWinSize().width, 640) << c.frame.width << "x" << c.frame.height;
        EXPECT_FLOAT_EQ(director().getWinSize().height, c.height) << c.frame.width << "x" << c.frame.height;
    }
    director().purge();
    EXPECT_EQ(director().getWinSize(), eng::Size(640, 960)) << "a fresh start lays out at the size given";
}

TEST_F(EngineDirectorTest, AResizedFrameWaitsForTheHookToApplyItsDesignSize) {
    director().setFrameSize({360, 640});
    director().setDesignResolutionSize({640, 960}, eng::ResolutionPolicy::FixedWidth, 640.0f * 21 / 9);
    const eng::Size before = director().getWinSize();
    int told = 0;
    // The hook captures a local by reference, so it must be gone before the test returns; the
    // purge below sees to that.
    director().setFrameResizedHook([&] { ++told; });
    director().setFrameSize({720, 1280});
    EXPECT_EQ(told, 0) << "the same shape at another size asks for nothing";
    // The frame goes from 9:16 to 9:20, so the fitting height grows from 1137.8 to 1422.2. The
    // hook is told, but the window size moves only when the design size is set again.
    director().setFrameSize({360, 800});
    EXPECT_EQ(told, 1);
    EXPECT_EQ(director().getWinSize(), before) << "a screen being shown keeps its layout until the application rebuilds";
    EXPECT_FLOAT_EQ(director().fittingDesignSize(director().getFrameSize()).height, 640.0f * 800 / 360);
    director().setDesignResolutionSize({640, 960}, eng::ResolutionPolicy::FixedWidth, 640.0f * 21 / 9);
    EXPECT_FLOAT_EQ(director().getWinSize().height, 640.0f * 800 / 360);
    director().purge();
    director().setDesignResolutionSize({640, 960}, eng::ResolutionPolicy::FixedWidth, 640.0f * 21 / 9);
    director().setFrameSize({360, 640});
    EXPECT_EQ(told, 1) << "purge drops the hook";
    EXPECT_FLOAT_EQ(director().getWinSize().height, 640.0f * 640 / 360) << "without a hook the size applies at once";
    director().purge();
}
