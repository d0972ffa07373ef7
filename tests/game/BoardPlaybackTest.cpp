// What an action did, played back on the board layer by layer after the turn switch, while the
// turn controller waits; and a whole battle between two computer sides played through it.
#include <gtest/gtest.h>

#include "haBoardTestBattle.h"
#include "haRandom.h"
#include "scene/MenuItem.h"

// Each test brings the board to a known state, lets effects be recorded, and then checks records,
// sprites and sounds while time is stepped by hand. The records come either from a real tap or
// from calls to the board's own On... methods. In the second case the order matters: first the
// effects, then OnNewEffectsLayer to close their layer, then OnSwitchMove to start the playback.
// Records have to be read before the playback has run, because it empties the lists.
class BoardPlaybackTest : public haBoardDuelTest {
protected:
    // Records are kept under the index of the being's sprite, not under its runtime id, so the id
    // is translated first. The result is a reference, not a copy: once the playback is over the
    // same list is empty.
    const std::vector<haEffectRecord>& RecordsOf(int runtimeId) const {
        return board->GetView().Records()[SpriteIndex(runtimeId)];
    }
    // Searches what was played since the last clearRecord, so a test clears the record right
    // before the action it asks about. The whole path has to match.
    static bool Played(const std::string& sound) {
        for (const std::string& effect : eng::AudioEngine::shared().getPlayedEffects())
            if (effect == sound) return true;
        return false;
    }
};

TEST_F(BoardPlaybackTest, AWalkOfThreeCellsIsOneChainAndTheControllerWaitsForIt) {
    StartPersonBattle();
    haPosition* destination = Model().map.GetPosition(0, 5);
    // Without this the tap would be no walk, and the checks below would fail for a reason that has
    // nothing to do with the playback.
    ASSERT_TRUE(destination->moveable);
    eng::AudioEngine::shared().clearRecord();
    Tap(CellPoint(destination));

    const std::vector<haEffectRecord>& steps = RecordsOf(kGoblin);
    ASSERT_EQ(steps.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(steps[i].kind, haEffectRecord::MoveStep);
        EXPECT_EQ(steps[i].layer, 0);
        // The goblin starts on row 8, so the three steps lead to rows 7, 6 and 5.
        EXPECT_EQ(steps[i].y, 7 - i);
        EXPECT_FLOAT_EQ(steps[i].duration, 0.1f);
    }
    // The move closed its layer, and that layer is already playing.
    EXPECT_GE(board->GetView().OpenLayer(), 1);
    EXPECT_EQ(board->GetView().PlayedLayer(), 1);
    // The layer lasts as long as its whole chain: three steps of 0.1 s, one after the other, make
    // 0.3 s.
    EXPECT_NEAR(board->GetView().NextLayerTime() - board->GetView().BoardTime(), 0.3f, 1e-4);
    EXPECT_TRUE(Played(haSoundManager::SoundPath(haSoundManager::MoveSound(haBeing::MoveType::Move, 0.5f))));
    EXPECT_FALSE(Controller().IsEffectsDone());

    eng::Sprite* sprite = board->GetBeing(kGoblin);
    EXPECT_EQ(sprite->getZOrder(), haBoard::kRaisedZ);
    // 0.1 s of this goes to the first step and 0.05 s to the second, so the sprite must be between
    // the centres of rows 7 and 6. A higher row has a greater y.
    StepSeconds(0.15f);
    // Halfway through the second step.
    EXPECT_LT(sprite->getPositionY(), haBoard::CellCentre(0, 7).y - 1);
    EXPECT_GT(sprite->getPositionY(), haBoard::CellCentre(0, 6).y + 1);
    StepSeconds(0.15f);
    EXPECT_TRUE(Near(sprite->getPosition(), haBoard::CellCentre(0, 5)));
    EXPECT_EQ(sprite->getZOrder(), haBoard::kLivingZ);

    ASSERT_TRUE(WaitForPlayback(1.0f));
    EXPECT_TRUE(Controller().IsEffectsDone());
    EXPECT_EQ(board->GetView().OpenLayer(), 0);
    EXPECT_TRUE(RecordsOf(kGoblin).empty());
    // Only 0.5 s after the effects does the next being come up.
    EXPECT_EQ(Acting(), nullptr);
    // 0.4 s is still short of that half second, and the 0.3 s allowed next reach 0.7 s, so the
    // pause is bounded from both sides.
    StepSeconds(0.4f);
    EXPECT_EQ(Acting(), nullptr);
    ASSERT_TRUE(WaitForPersonTurn(0.3f));
    EXPECT_EQ(Acting()->runtimeId, kArcher);
}

TEST_F(BoardPlaybackTest, AKillByAnArrowShowsTheArrowFirstThenTheNumberAndTheBones) {
    StartPersonBattle();
    PassTurn();
    ASSERT_EQ(Acting()->runtimeId, kArcher);
    haBeing* goblin = Model().GetBeing(kGoblin);
    // Worn down beforehand, out of the board's sight, to what one arrow surely takes, whatever
    // the goblin's full health.
    constexpr float kLeft = 24.0f;
    goblin->listener = nullptr;
    // The change is the difference to kLeft, so 24 is what remains: a goblin at 100 would get -76.
    // With the listener attached this would leave a second HealthChange record and spoil the count
    // of hits below.
    goblin->ChangeHealth(kLeft - goblin->health, 200);
    // Attached again before the shot, or the board would hear nothing of the kill.
    goblin->listener = board;
    Tap(AbilityPoint(0));
    eng::AudioEngine::shared().clearRecord();
    Tap(CellPoint(0, 8));
    // The model is settled by the tap itself; the board shows the same death later, step by step.
    ASSERT_EQ(goblin->health, 0);

    const std::vector<haEffectRecord>& shots = RecordsOf(kArcher);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].kind, haEffectRecord::Arrow);
    EXPECT_EQ(shots[0].targetId, kGoblin);
    const std::vector<haEffectRecord>& hits = RecordsOf(kGoblin);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].kind, haEffectRecord::HealthChange);
    EXPECT_TRUE(hits[0].died);
    // A later layer starts after an earlier one, and this is what keeps the number back until the
    // arrow has flown.
    EXPECT_GT(hits[0].layer, shots[0].layer);

    eng::Sprite* target = board->GetBeing(kGoblin);
    ASSERT_TRUE(StepUntil([this] { return EffectsShowing("interface/arrow.png") == 1; }, 1.0f));
    eng::Node* arrow = nullptr;
    for (eng::Node* child : board->getChildren())
        if (child->getTag() == haBoard::kEffectTag && Shows(child, "interface/arrow.png")) arrow = child;
    const eng::Vec2 from = board->GetBeing(kArcher)->getPosition();
    // The angle is taken from the difference shooter minus target, in that order; swapping the two
    // would turn the arrow round.
    EXPECT_NEAR(arrow->getRotation(), haBoard::PointerAngle(from.x - target->getPositionX(), from.y - target->getPositionY()),
                1e-3);
    EXPECT_EQ(EffectLabel(), nullptr);
    EXPECT_EQ(target->getChildByTag(haBoard::kBonesTag), nullptr);

    // Stops on the first frame that has the number, so the checks below see the arrow at its goal
    // and the fade not yet finished.
    ASSERT_TRUE(StepUntil([this] { return EffectLabel() != nullptr; }, 2.0f));
    EXPECT_TRUE(Near(arrow->getPosition(), target->getPosition()));
    const eng::Label* number = EffectLabel();
    EXPECT_EQ(number->getString().front(), '-');
    EXPECT_EQ(number->getColor(), (eng::Color3B{255, 0, 0}));
    EXPECT_FALSE(target->getChildByTag(haBoard::kHealthFrameTag)->isVisible());
    // The being fades first; the bones come when it is gone.
    EXPECT_EQ(target->getChildByTag(haBoard::kBonesTag), nullptr);
    StepSeconds(0.5f * haBoard::kDeathFadeSeconds);
    EXPECT_LT(target->getOpacity(), 255);
    // The other half of the fade, with two frames to spare for rounding. The bones hang on the
    // same sprite that faded, so its opacity has to be back at 255 for them to be seen.
    StepSeconds(0.5f * haBoard::kDeathFadeSeconds + 2 * kFrame);
    EXPECT_NE(target->getChildByTag(haBoard::kBonesTag), nullptr);
    EXPECT_EQ(target->getOpacity(), 255);
    EXPECT_EQ(target->getZOrder(), haBoard::kDeadZ);
    EXPECT_TRUE(Played(haSoundManager::SoundPath(haSoundManager::HurtSound(goblin->info->kind, 0.5f))));
}

TEST_F(BoardPlaybackTest, NumbersRiseOneCellInTheirTimeInTheColourOfTheChange) {
    StartPersonBattle();
    struct Case {
        float delta;
        int abilityId;
        const char* text;
        eng::Color3B colour;
    };
    // A loss is red and carries its minus, a gain is green and gets a plus. The board is told of
    // both directly, so no being has to act and the amounts are exact.
    for (const Case& c : {Case{-12, 200, "-12", {255, 0, 0}}, Case{5, 208, "+5", {0, 255, 0}}}) {
        SCOPED_TRACE(c.text);
        eng::AudioEngine::shared().clearRecord();
        const eng::Vec2 at = board->GetBeing(kGoblin)->getPosition();
        board->OnHealthChanged(kGoblin, c.delta, false, c.abilityId);
        board->OnNewEffectsLayer();
        board->OnSwitchMove();
        Step();
        const eng::Label* number = EffectLabel();
        ASSERT_NE(number, nullptr);
        // Taken on the first frame the number shows; the rise of one cell is measured from here.
        const float startY = number->getPositionY();
        EXPECT_EQ(number->getString(), c.text);
        EXPECT_EQ(number->getColor(), c.colour);
        EXPECT_EQ(EffectsShowing("interface/health.png"), 1);
        EXPECT_EQ(EffectsShowing("ability/ability_" + std::to_string(c.abilityId) + ".png"), 1);
        const haAbility::Info& ability = *haResourceManager::Instance()->GetAbilityInfo(c.abilityId);
        // The ability's effect sound belongs to the gain: it must be heard for +5 and must be
        // absent for -12.
        EXPECT_EQ(Played(haSoundManager::SoundPath(haSoundManager::EffectSound(ability, 0.5f))), c.delta > 0);
        StepSeconds(1.0f);
        // Left of the goblin in the first column, but not over the board's edge.
        const float boardLeft = haBoard::CellCentre(0, 0).x - 0.5f * haBoard::Cell();
        // The number's centre wants to be 0.05 * 640 = 32 to the left of the goblin, but no nearer
        // to the board's edge than half its own width. A label 80 wide, for instance, is held at
        // least 40 from the edge.
        EXPECT_NEAR(number->getPositionX(),
                    std::max(at.x - 0.05f * 640, boardLeft + number->getContentSize().width / 2), 0.5f);
        EXPECT_NEAR(number->getPositionY(), startY + haBoard::Cell(), 0.5f);
        // The goblin stands on the top row: its number ends inside the board, not off the screen.
        EXPECT_LT(number->getPositionY() + number->getContentSize().height / 2,
                  haBoard::CellCentre(0, haMap::kRows - 1).y + 0.5f * haBoard::Cell());
        // The first number must be gone before the second case, or EffectLabel could find the old
        // one.
        ASSERT_TRUE(WaitForPlayback(2.0f));
    }
}

TEST_F(BoardPlaybackTest, ListsHoldEveryRecordOfATurnAndDropAnUnclosedLayer) {
    StartPersonBattle();
    const int path[][2] = {{0, 7}, {1, 7}, {2, 7}, {3, 7}, {4, 7}, {5, 7}, {6, 7}, {6, 6}};
    for (const auto& step : path) board->OnMove(step[0], step[1], kGoblin, 0.1f);
    // Recorded before the layer is closed, so it shares the walk's layer: its picture is up on the
    // very first frame and does not wait for the last step.
    board->OnPostEffect(kGoblin, 3, 216);
    board->OnNewEffectsLayer();
    // A producer that forgot to close its layer: this is never shown.
    board->OnHealthChanged(kGoblin, -7, false, 200);
    // Eight steps, the post effect and the unclosed health change: 8 + 1 + 1 = 10. The unclosed
    // one is recorded like the others and is dropped by the playback.
    ASSERT_EQ(RecordsOf(kGoblin).size(), 10u);
    board->OnSwitchMove();
    Step();
    EXPECT_EQ(EffectsShowing("interface/attack.png"), 1);
    // Eight steps of 0.1 s each take 0.8 s.
    StepSeconds(0.8f);
    EXPECT_TRUE(Near(board->GetBeing(kGoblin)->getPosition(), haBoard::CellCentre(6, 6)));
    ASSERT_TRUE(WaitForPlayback(1.0f));
    EXPECT_TRUE(RecordsOf(kGoblin).empty());
    EXPECT_EQ(EffectsShowing("interface/health.png"), 0);
}

TEST_F(BoardPlaybackTest, ARemovalTakesTheSpriteAndItsLaterRecordsButSparesTheNextSprite) {
    StartPersonBattle();
    constexpr int kSkeleton = 8;
    const size_t sprites = board->GetView().BeingSprites().size();
    // The last argument, false, makes this a removal. It comes before the goblin's health change
    // in the same layer, so that change has no sprite left to show it.
    board->OnValid(kGoblin, 0, 8, false);
    board->OnHealthChanged(kGoblin, -4, false, 200);
    board->OnHealthChanged(kSkeleton, -6, false, 200);
    board->OnNewEffectsLayer();
    board->OnSwitchMove();
    Step();
    EXPECT_EQ(board->GetBeing(kGoblin), nullptr);
    ASSERT_EQ(board->GetView().BeingSprites().size(), sprites - 1);
    // Records and sprites are matched by index, so both lists have to lose the goblin's entry
    // together.
    EXPECT_EQ(board->GetView().Records().size(), sprites - 1);
    const eng::Label* number = EffectLabel();
    ASSERT_NE(number, nullptr);
    // Entries behind a removed one move up a place, and a pass that simply went on counting would
    // miss one of them. The skeleton's -6 must show, and the goblin's -4 must not.
    EXPECT_EQ(number->getString(), "-6");
    EXPECT_EQ(EffectsShowing("interface/health.png"), 1);
}

TEST_F(BoardPlaybackTest, TheFaeryPlaysItsEightFramesOnTheTarget) {
    StartPersonBattle();
    board->OnAbilityEffect(kArcher, kGoblin, haAbility::Effect::Faery);
    board->OnAbilityEffect(kArcher, kGoblin, haAbility::Effect::Nothing);
    board->OnNewEffectsLayer();
    // The effect is kept under the being that causes it, not under its target. Effect::Nothing
    // leaves no record, so two calls give one entry.
    ASSERT_EQ(RecordsOf(kArcher).size(), 1u);
    board->OnSwitchMove();
    Step();
    eng::Sprite* faery = nullptr;
    for (eng::Node* child : board->getChildren())
        if (child->getTag() == haBoard::kEffectTag && Shows(child, "interface/faery.png"))
            faery = dynamic_cast<eng::Sprite*>(child);
    ASSERT_NE(faery, nullptr);
    EXPECT_TRUE(Near(faery->getPosition(), board->GetBeing(kGoblin)->getPosition()));
    // The sheet holds two rows of four pictures, 64 by 64 each. Frame 5 is column 1 of row 1,
    // hence (64, 64).
    const eng::Vec2 expected[] = {{0, 0}, {64, 0}, {128, 0}, {192, 0}, {0, 64}, {64, 64}, {128, 64}, {192, 64}};
    for (int frame = 0; frame < 8; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(faery->getTextureRect(), (eng::Rect(expected[frame].x, expected[frame].y, 64, 64)));
        // One step of 0.06 s has to bring exactly the next picture. The check comes before the
        // step, so the sprite isn't read again after the last one.
        Step(1, 0.06f);
    }
}

TEST_F(BoardPlaybackTest, TwoComputerSidesPlayThroughToTheResultsOnce) {
    // A fixed seed makes the battle run the same way each time; the object has to live as long as
    // the battle does.
    haScopedRandom seeded = haScopedRandom::Seed(7);
    StartBattle(kHumans, kAfoul, Easy, Easy);
    using Scenes = haScreenManager::Scenes;
    haScreenManager* screens = haScreenManager::Instance();
    bool ringWithoutButtons = false;
    bool nextEverEnabled = false;
    constexpr float kFrameSeconds = 0.05f;
    // At most 20000 * 0.05 = 1000 s of battle, so one that finds no end fails at the assertion
    // below instead of hanging.
    for (int frame = 0; frame < 20000 && screens->current == Scenes::GameScene; ++frame) {
        Step(1, kFrameSeconds);
        const haBoard::View view = board->GetView();
        // One such frame is enough: a computer's being gets the ring that marks it, but no ability
        // buttons to press.
        if (view.SelectionRing() && !view.AbilityIcons()[0] && !view.AbilityIcons()[1]) ringWithoutButtons = true;
        // Gathered over the whole battle, so a single frame with the button enabled makes the test
        // fail.
        nextEverEnabled = nextEverEnabled || board->GetView().NextButton()->isEnabled();
    }
    ASSERT_EQ(screens->current, Scenes::ResultsScene);
    EXPECT_EQ(screens->previous, Scenes::GameScene);
    EXPECT_TRUE(ringWithoutButtons);
    EXPECT_FALSE(nextEverEnabled);
    haGameModel& model = Model();
    const bool humansWon = haSettingsManager::Instance()->winner == haBeing::Side::Humans;
    EXPECT_TRUE(humansWon ? model.afoul.IsDead() : model.humans.IsDead());
    // The controller keeps announcing the end while the fade runs; the board leaves once.
    Step(100, kFrameSeconds);
    EXPECT_EQ(screens->current, Scenes::ResultsScene);
    // A second departure to the same scene would not show in current, so previous is checked as
    // well.
    EXPECT_EQ(screens->previous, Scenes::GameScene);
}
