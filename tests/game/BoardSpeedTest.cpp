// The animation speed of the profile: it paces the board's playback and the pauses between
// turns, never the rules; a tap hurries the layer being played.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "haBoardTestBattle.h"
#include "scene/Label.h"

namespace {
using Speed = haPlayerProfile::AnimationSpeed;
}  // namespace

// Checks that the profile's animation speed changes how long playback takes, but not the order of
// layers or where a being ends up. Two tests tap through a real turn. The others feed the board
// layers by hand, with OnHealthChanged then OnNewEffectsLayer for each layer and OnSwitchMove to
// close the turn, and then step frames and look at the sprites. A test that loops over speeds ends
// each pass with ShutDown and DiscardBattle, so that the next pass starts from a new battle.
class BoardSpeedTest : public haBoardDuelTest {
protected:
    static void SetSpeed(Speed speed) { haPlayerProfile::Instance()->animationSpeed = speed; }
    // The texts of the rising numbers on the board now.
    std::vector<std::string> Numbers() const {
        std::vector<std::string> texts;
        // The flying arrow carries the same tag as the numbers, so the cast to a label is what
        // keeps it out of the list.
        for (eng::Node* child : board->getChildren())
            if (child->getTag() == haBoard::kEffectTag)
                if (auto* label = dynamic_cast<const eng::Label*>(child)) texts.push_back(label->getString());
        return texts;
    }
};

TEST_F(BoardSpeedTest, ASpeedPacesTheWalkAndThePauseButNotWhereTheBeingGoes) {
    struct Case {
        Speed speed;
        float walk;
        float pause;
    };
    // Three steps of 0.1 s, then the 0.5 s before the next turn.
    for (const Case& c : {Case{Speed::Normal, 0.3f, 0.5f}, Case{Speed::Fast, 0.15f, 0.25f},
                          Case{Speed::Instant, 0.0f, 0.125f}}) {
        SCOPED_TRACE(static_cast<int>(c.speed));
        StartPersonBattle();
        SetSpeed(c.speed);
        const haPosition* destination = Model().map.GetPosition(0, 5);
        Tap(CellPoint(destination));
        // The model moves within the tap itself, at any speed; only the sprite needs the walk time
        // to catch up, so it is checked after the steps below.
        EXPECT_EQ(Model().GetBeing(kGoblin)->position, destination);
        EXPECT_NEAR(board->GetView().NextLayerTime() - board->GetView().BoardTime(), c.walk, 1e-4);
        StepSeconds(c.walk + 2 * kFrame);
        EXPECT_TRUE(Near(board->GetBeing(kGoblin)->getPosition(), haBoard::CellCentre(0, 5)));

        ASSERT_TRUE(WaitForPlayback(1.0f));
        // Counts whole frames from the end of playback until somebody acts, so the result can be
        // off by a frame or so at either end; hence the tolerance of 2.5 frames.
        float waited = 0;
        for (; !Acting() && waited < 1.0f; waited += kFrame) Step();
        EXPECT_NEAR(waited, c.pause, 2.5f * kFrame);
        ShutDown();
        haGameController::DiscardBattle();
    }
}

TEST_F(BoardSpeedTest, InstantSpeedStillPlaysEveryLayerInOrderAndLeavesTheNumbersToBeRead) {
    StartPersonBattle();
    SetSpeed(Speed::Instant);
    // Three layers, each a change of another being.
    board->OnHealthChanged(kGoblin, -3, false, 200);
    board->OnNewEffectsLayer();
    board->OnHealthChanged(kSergeant, -4, false, 200);
    board->OnNewEffectsLayer();
    board->OnHealthChanged(kArcher, 5, false, 208);
    board->OnNewEffectsLayer();
    board->OnSwitchMove();

    std::map<std::string, int> firstFrame;
    int frame = 0;
    // The limit of 120 frames ends the loop if playback never does. Emplace leaves an existing key
    // alone, so the map keeps the first frame in which each text was seen.
    for (; board->GetView().IsPlaying() && frame < 120; ++frame) {
        Step();
        for (const std::string& text : Numbers()) firstFrame.emplace(text, frame);
    }
    // Has to stop the test on failure: the lookups below use operator[], which would insert frame
    // 0 for a missing text and compare that.
    ASSERT_EQ(firstFrame.size(), 3u) << "every layer showed its number";
    EXPECT_LT(firstFrame["-3"], firstFrame["-4"]);
    EXPECT_LT(firstFrame["-4"], firstFrame["+5"]);
    EXPECT_LE(firstFrame["+5"], 4) << "no layer waited for an animation";
    // The last numbers stand a moment before the turn ends, so they can be read.
    EXPECT_GE(static_cast<float>(frame - firstFrame["+5"]) * kFrame, haBoard::kInstantHoldSeconds - kFrame);
    EXPECT_LE(static_cast<float>(frame - firstFrame["+5"]) * kFrame, haBoard::kInstantHoldSeconds + 3 * kFrame);
    EXPECT_EQ(Numbers().size(), 3u);
    EXPECT_TRUE(Controller().IsEffectsDone());
}

TEST_F(BoardSpeedTest, ATapWhilePlaybackRunsFinishesTheLayerAtOnce) {
    StartPersonBattle();
    PassTurn();
    ASSERT_EQ(Acting()->runtimeId, kArcher);
    Tap(AbilityPoint(0));
    Tap(CellPoint(Model().GetBeing(kGoblin)->position));
    ASSERT_TRUE(StepUntil([this] { return EffectsShowing("interface/arrow.png") == 1; }, 1.0f));
    ASSERT_TRUE(Controller().IsInputBlocked());
    eng::Node* arrow = nullptr;
    for (eng::Node* child : board->getChildren())
        if (child->getTag() == haBoard::kEffectTag && Shows(child, "interface/arrow.png")) arrow = child;
    const eng::Vec2 target = board->GetBeing(kGoblin)->getPosition();
    ASSERT_FALSE(Near(arrow->getPosition(), target)) << "the arrow should still be flying";
    EXPECT_TRUE(Numbers().empty());

    // Input is still blocked here, so this tap cannot be an order to the acting being; it only
    // brings the arrow to its target.
    Tap(CellPoint(6, 4));
    EXPECT_TRUE(Near(arrow->getPosition(), target));
    // The next layer, the hit, follows on the next frame.
    Step();
    EXPECT_EQ(Numbers().size(), 1u);
}

TEST_F(BoardSpeedTest, AHitFlashesAndShakesTheBeingBrieflyAndNotAtInstantSpeed) {
    for (Speed speed : {Speed::Normal, Speed::Instant}) {
        SCOPED_TRACE(static_cast<int>(speed));
        StartPersonBattle();
        SetSpeed(speed);
        eng::Sprite* goblin = board->GetBeing(kGoblin);
        const eng::Vec2 home = goblin->getPosition();
        board->OnHealthChanged(kGoblin, -3, false, 200);
        board->OnNewEffectsLayer();
        board->OnSwitchMove();
        Step();
        Step();
        // Comparing each observation with this flag demands the flash and the shake at Normal and
        // their absence at Instant, with the same two lines.
        const bool lively = speed == Speed::Normal;
        EXPECT_EQ(goblin->getColor() != (eng::Color3B{255, 255, 255}), lively) << "the flash";
        EXPECT_EQ(!Near(goblin->getPosition(), home, 0.1f), lively) << "the shake";
        StepSeconds(0.4f);
        EXPECT_EQ(goblin->getColor(), (eng::Color3B{255, 255, 255}));
        EXPECT_TRUE(Near(goblin->getPosition(), home, 0.01f)) << "back where it stood";
        ShutDown();
        haGameController::DiscardBattle();
    }
}
