/*
 * Tests the panel that tells about a being, both over a running battle and alone in a scene. In a
 * battle a long press opens it, the turn clock stops, and a touch outside the middle band or the
 * back key closes it; alone it shows the record of a kind and stays open. Its pages lie side by
 * side on a strip that a finger drags, and the tests read the strip's position, the pages'
 * children and the labels' places to see what a player would see. The battle tests call
 * StartBattle first, because Board, Panel and Being reach into the running game.
 */
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "haBoard.h"
#include "haGameScreen.h"
#include "haInfoMenu.h"
#include "haScreenTest.h"
#include "scene/Label.h"
#include "scene/RenderBackend.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace {

using Scenes = haScreenManager::Scenes;

// The common page's value column, top to bottom: health, attack, defense, luck, morale, speed.
constexpr float kValueHeights[] = {0.06f, 0.02f, -0.02f, -0.06f, -0.10f, -0.14f};
// Has to equal the number of heights above, since ShownValues uses it to walk through them.
constexpr int kValueRows = 6;
// Inside the band that drags the strip, and above and below it.
constexpr float kBandHeight = 0.5f;
constexpr float kAboveBand = 0.8f;
constexpr float kBelowBand = 0.2f;

// Draws nothing; tells for each picture whether a clip held it, and which clips were pushed.
class ClipRecorder : public eng::RenderBackend {
public:
    eng::Texture* loadTexture(const std::string&) override { return nullptr; }
    eng::TextImage renderText(const eng::TextRequest&) override { return {}; }
    // The real one's, so no text is laid out again for this pass.
    float getPixelScale() const override { return eng::Director::shared().getRenderBackend().getPixelScale(); }
    void beginFrame() override {}
    void drawTexture(eng::Texture*, const eng::Rect&, const eng::Size&, const eng::AffineTransform&,
                     const eng::Color4B&) override {
        // The depth is above zero between a push and its pop, so a picture is counted by whether a
        // clip was open at the moment it was drawn.
        ++(depth > 0 ? drawnInside : drawnOutside);
    }
    void drawTriangles(eng::Texture*, const std::vector<eng::TexturedVertex>&, const eng::Color4B&) override {
        ++(depth > 0 ? drawnInside : drawnOutside);
    }
    // Plain fills enter neither count; the test speaks of pictures and triangles only.
    void fillRect(const eng::Rect&, const eng::Color4B&) override {}
    void endFrame() override {}
    void pushClip(const eng::Rect& rect) override {
        pushed.push_back(rect);
        ++depth;
    }
    // Every push needs its pop: one left open leaves the depth above zero after the drawing, which
    // the glide test checks at the end.
    void popClip() override { --depth; }
    bool saveScreenshot(const std::string&) override { return false; }

    std::vector<eng::Rect> pushed;
    int depth = 0;
    int drawnInside = 0;
    int drawnOutside = 0;
};

class InfoMenuTest : public haScreenTest {
protected:
    void StartBattle() {
        Launch();
        haScreenManager::Instance()->SetScene(Scenes::GameScene);
        Settle();
        StepSeconds(1.0f);
    }
    static haBoard* Board() { return ScreenOf<haGameScreen>(Scenes::GameScene)->board; }
    // Null when no panel is open, and also when the open one is of another type. Tests that need
    // to know that nothing is open at all ask the view's InfoPanel directly.
    static haInfoMenu* Panel() { return dynamic_cast<haInfoMenu*>(Board()->GetView().InfoPanel()); }
    static haBeing* Being(int runtimeId) { return haGameModel::Instance()->GetBeing(runtimeId); }

    // Holds a finger on the being's cell for 0.6 s, as a player asks about a being.
    static void LongPress(const haBeing* being) {
        eng::Vec2 point = At(0.5f, 0.5f) + haBoard::CellCentre(being->position->x, being->position->y);
        eng::Director& director = eng::Director::shared();
        director.sendTouch(eng::TouchPhase::Began, 0, point);
        // The finger stays down without moving while the time passes; the touch is ended only
        // after the hold has had its effect.
        StepSeconds(0.6f);
        director.sendTouch(eng::TouchPhase::Ended, 0, point);
        Step();
    }
    // A panel for a kind of being, alone in a running scene, as the army screens show it.
    static haInfoMenu* ShowAlone(int kindId) {
        // An unknown kind gives no panel, and null goes back to the test before a scene is made.
        haInfoMenu* panel = haInfoMenu::CreateForKind(kindId);
        if (!panel) return nullptr;
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(panel);
        eng::Director::shared().runWithScene(scene);
        Step();
        return panel;
    }
    // Rounds to a whole number instead of cutting off, so 12.6 is printed as 13. Expected texts
    // have to be made this way to match the panel's.
    static std::string Printed(float value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", value);
        return text;
    }
    // The six numbers the common page shows.
    static std::vector<std::string> ShownValues(const haInfoMenu* panel) {
        // A row without a label keeps "(none)", so a missing value fails the comparison with a
        // readable text.
        std::vector<std::string> shown(kValueRows, "(none)");
        for (eng::Node* child : panel->commonPage->getChildren()) {
            auto* label = dynamic_cast<eng::Label*>(child);
            if (!label) continue;
            // Labels are known by their exact place in the value column, not by their order among
            // the children. Row 0 is health and row 1 attack; moving a row in the layout means
            // changing kValueHeights too.
            for (int row = 0; row < kValueRows; ++row)
                if (label->getPosition() == At(haInfoMenu::kValueColumn, kValueHeights[row]))
                    shown[row] = label->getString();
        }
        return shown;
    }
    // Zero on the first page and one screen width further to the left for each later page, so page
    // 2 rests at minus two widths.
    static float StripX(const haInfoMenu* panel) { return panel->strip->getPositionX(); }
    static void Touch(float heightFraction) { Tap(At(0.5f, heightFraction)); }
};

TEST_F(InfoMenuTest, ALongPressOpensThePanelOfTheBeingAndTheBattleStandsStill) {
    StartBattle();
    haGameController* controller = haGameController::Instance();
    const float before = controller->GetTurnTime();
    // Shows first that the clock runs at all; otherwise the later check that it stands still would
    // also pass with a dead clock.
    StepSeconds(0.5f);
    ASSERT_GT(controller->GetTurnTime(), before) << "the battle clock does not run at all";

    haBeing* archer = Being(1);
    LongPress(archer);
    haInfoMenu* panel = Panel();
    ASSERT_NE(panel, nullptr) << "a long press on a being opened no panel";
    EXPECT_EQ(panel->kindId, archer->info->id);
    EXPECT_EQ(panel->runtimeId, archer->runtimeId);
    EXPECT_TRUE(controller->IsInfoShown());

    const float turnTime = controller->GetTurnTime();
    // Two clocks are compared: the turn time has to stand still under the panel while the board's
    // own time goes on.
    const float boardTime = Board()->GetView().BoardTime();
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(controller->GetTurnTime(), turnTime) << "the battle went on under the panel";
    EXPECT_GT(Board()->GetView().BoardTime(), boardTime);
}

TEST_F(InfoMenuTest, TheBackKeyClosesThePanelOrTheCellsCardFirstAndOnlyThenPauses) {
    StartBattle();
    LongPress(Being(1));
    ASSERT_NE(Panel(), nullptr);
    Back();
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_FALSE(haGameController::Instance()->IsInfoShown()) << "the battle clock stays stopped";
    EXPECT_EQ(haScreenManager::Instance()->current, Scenes::GameScene);
    // The card of a held cell the same way.
    const haPosition* empty = nullptr;
    // Looks along row 4 for a cell without a being and stops at the first. LongPress needs a
    // being, so the hold on this cell is written out below.
    for (int x = 0; x < haMap::kColumns && !empty; ++x)
        if (!haGameModel::Instance()->map.GetPosition(x, 4)->GetBeing()) empty = haGameModel::Instance()->map.GetPosition(x, 4);
    ASSERT_NE(empty, nullptr);
    const eng::Vec2 point = At(0.5f, 0.5f) + haBoard::CellCentre(empty->x, empty->y);
    eng::Director::shared().sendTouch(eng::TouchPhase::Began, 0, point);
    StepSeconds(0.6f);
    eng::Director::shared().sendTouch(eng::TouchPhase::Ended, 0, point);
    Step();
    ASSERT_NE(Board()->GetView().Card(), nullptr);
    Back();
    EXPECT_EQ(Board()->GetView().Card(), nullptr);
    EXPECT_EQ(haScreenManager::Instance()->current, Scenes::GameScene);
    // With the panel and the card both gone, the same key now reaches the pause.
    Back();
    EXPECT_EQ(haScreenManager::Instance()->current, Scenes::PauseScene);
}

TEST_F(InfoMenuTest, PagesHalfwayThroughTheirGlideDrawOnlyInsideTheFrame) {
    StartBattle();
    LongPress(Being(1));
    haInfoMenu* panel = Panel();
    ASSERT_NE(panel, nullptr);
    // A finger halfway from the first page to the second, which it builds.
    eng::Director& director = eng::Director::shared();
    director.sendTouch(eng::TouchPhase::Began, 0, At(0.8f, kBandHeight));
    Step();
    // From 0.8 to 0.3 is half a screen width, so parts of two pages are in view and each would
    // reach past the frame if nothing cut it.
    director.sendTouch(eng::TouchPhase::Moved, 0, At(0.3f, kBandHeight));
    Step();
    ASSERT_LT(StripX(panel), 0.0f);
    ASSERT_NE(panel->abilitiesPage, nullptr);

    ClipRecorder recorder;
    // Draws the panel once by hand into the recorder. The board's transform is passed as the
    // parent's, so the clip comes out in the same world coordinates as the frame's box below.
    panel->visit(recorder, Board()->nodeToWorldTransform(), 1.0f);
    ASSERT_EQ(recorder.pushed.size(), 1u);
    const eng::Rect frame = Board()->GetView().Substrate()->getWorldBoundingBox();
    EXPECT_EQ(recorder.pushed[0].origin, frame.origin);
    EXPECT_EQ(recorder.pushed[0].size.width, frame.size.width);
    EXPECT_EQ(recorder.pushed[0].size.height, frame.size.height);
    // Something must have been drawn, or the zero count outside the clip would prove nothing.
    EXPECT_GT(recorder.drawnInside, 0);
    EXPECT_EQ(recorder.drawnOutside, 0);
    EXPECT_EQ(recorder.depth, 0) << "the clip is ended when the panel is drawn";
    // Lifts the finger, so that no touch is left open when the test ends.
    director.sendTouch(eng::TouchPhase::Ended, 0, At(0.3f, kBandHeight));
    Step();
}

TEST_F(InfoMenuTest, ATouchAboveOrBelowTheBandClosesThePanelWhenItEnds) {
    StartBattle();
    for (float outside : {kAboveBand, kBelowBand}) {
        SCOPED_TRACE(outside);
        LongPress(Being(0));
        ASSERT_NE(Panel(), nullptr);
        Touch(kBandHeight);
        ASSERT_NE(Panel(), nullptr) << "a touch inside the band closed the panel";
        EXPECT_FALSE(Panel()->closeRequested);

        // Sends the two halves of the touch apart: its beginning only marks the panel for closing,
        // and its end takes the panel away.
        eng::Director::shared().sendTouch(eng::TouchPhase::Began, 0, At(0.5f, outside));
        ASSERT_NE(Panel(), nullptr) << "the panel closed before the touch ended";
        EXPECT_TRUE(Panel()->closeRequested);
        eng::Director::shared().sendTouch(eng::TouchPhase::Ended, 0, At(0.5f, outside));
        Step();
        EXPECT_EQ(Board()->GetView().InfoPanel(), nullptr);
        EXPECT_FALSE(haGameController::Instance()->IsInfoShown());
        const float turnTime = haGameController::Instance()->GetTurnTime();
        // A few frames are enough to show that the turn clock has been released again.
        Step(3);
        EXPECT_GT(haGameController::Instance()->GetTurnTime(), turnTime) << "the battle stayed still after closing";
    }
}

// Opening the panel builds the first page alone; the others wait for a touch in the band, and a
// second touch must not add them again.
TEST_F(InfoMenuTest, PagesAreBuiltOnTheFirstTouchInTheBand) {
    StartBattle();
    LongPress(Being(0));
    haInfoMenu* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->commonPage, nullptr);
    EXPECT_EQ(panel->strip, panel->getChildByTag(haInfoMenu::kStripTag));
    EXPECT_EQ(panel->abilitiesPage, nullptr);
    EXPECT_EQ(panel->descriptionPage, nullptr);
    EXPECT_EQ(panel->effectsPage, nullptr);

    Touch(kBandHeight);
    ASSERT_NE(panel->abilitiesPage, nullptr);
    ASSERT_NE(panel->descriptionPage, nullptr);
    ASSERT_NE(panel->effectsPage, nullptr) << "a being of a battle has an effects page";
    const eng::Node* pages[] = {panel->commonPage, panel->abilitiesPage, panel->descriptionPage, panel->effectsPage};
    // Page k is centred k + 0.5 screen widths along the strip, at 0.5, 1.5, 2.5 and 3.5, so moving
    // the strip by one width shows the next page.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(pages[k]->getPosition(), At(static_cast<float>(k) + 0.5f, 0.5f)) << k;
    EXPECT_EQ(panel->strip->getChildrenCount(), 4u);

    Touch(kBandHeight);
    EXPECT_EQ(panel->strip->getChildrenCount(), 4u) << "a later touch built pages again";
}

TEST_F(InfoMenuTest, ABattleShowsTheLiveBeingAndOutsideOneTheRecord) {
    StartBattle();
    haBeing* spearman = Being(2);
    // Hurts the being first, so that its live health differs from its record and the panel shows
    // which of the two it reads.
    spearman->ChangeHealth(-3, -1);
    ASSERT_LT(spearman->health, spearman->info->health);
    LongPress(spearman);
    ASSERT_NE(Panel(), nullptr);
    // In a battle the health row holds two numbers, what is left and the full amount, as in "7 /
    // 10"; the other rows hold the current value alone.
    const std::vector<std::string> live = {Printed(spearman->health) + " / " + Printed(spearman->info->health),
                                           Printed(spearman->GetAttack()),
                                           Printed(spearman->GetDefense()), Printed(spearman->GetLuck()),
                                           Printed(spearman->GetMorale()),  Printed(spearman->GetSpeed())};
    EXPECT_EQ(ShownValues(Panel()), live);

    // The king's numbers differ from its record in a battle, so the record must not leak in.
    haBeing* king = Being(0);
    ASSERT_TRUE(king->king);
    // If the king's attack equalled its record, the check on the panel could not tell the two
    // sources apart.
    ASSERT_NE(king->GetAttack(), king->info->attack);
    // Closes the spearman's panel before the next long press.
    Touch(kAboveBand);
    LongPress(king);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(ShownValues(Panel())[1], Printed(king->GetAttack()));
    EXPECT_EQ(ShownValues(Panel())[0], Printed(king->health) + " / " + Printed(king->info->health));

    // Made by kind, the panel shows the record even while a battle with this very king is running,
    // and its health row is a single number.
    haInfoMenu* alone = haInfoMenu::CreateForKind(king->info->id);
    ASSERT_NE(alone, nullptr);
    const haBeing::Info& record = *king->info;
    const std::vector<std::string> recorded = {Printed(record.health), Printed(record.attack), Printed(record.defense),
                                               Printed(record.luck),   Printed(record.morale), Printed(record.speed)};
    EXPECT_EQ(ShownValues(alone), recorded);
}

TEST_F(InfoMenuTest, TheEffectsPageListsTheLastingEffectsInSlotOrder) {
    StartBattle();
    // The empty list comes first and must leave the title alone on the page. The other ids are not
    // in numeric order, so a page that sorted them would fail.
    for (const std::vector<int>& effects : {std::vector<int>{}, std::vector<int>{216, 206, 240}}) {
        SCOPED_TRACE(effects.size());
        haBeing* being = Being(1);
        for (int id : effects) {
            const haAbility::Info* effect = haResourceManager::Instance()->GetAbilityInfo(id);
            ASSERT_NE(effect, nullptr) << id;
            being->AddPostEffect(*effect);
        }
        // Makes sure that each effect took a slot of its own before the page is compared with the
        // list.
        ASSERT_EQ(being->postEffectCount, static_cast<int>(effects.size()));
        LongPress(being);
        ASSERT_NE(Panel(), nullptr);
        Touch(kBandHeight);
        const eng::Node* page = Panel()->effectsPage;
        ASSERT_NE(page, nullptr);

        std::vector<std::string> icons, names;
        int titles = 0;
        for (eng::Node* child : page->getChildren()) {
            if (auto* sprite = dynamic_cast<eng::Sprite*>(child))
                icons.push_back(sprite->getTexture() ? sprite->getTexture()->getPath() : "?");
            if (auto* label = dynamic_cast<eng::Label*>(child)) {
                // The title is a label like the effects' names and is told from them by its text,
                // string 54.
                if (label->getString() == haLocalizationManager::Instance()->GetString(54))
                    ++titles;
                else
                    names.push_back(label->getString());
            }
        }
        EXPECT_EQ(titles, 1);
        std::vector<std::string> expectedIcons, expectedNames;
        for (int id : effects) {
            // Picture and name both follow from the effect's id: 216 gives
            // "ability/ability_216.png" and string 216.
            expectedIcons.push_back("ability/ability_" + std::to_string(id) + ".png");
            expectedNames.push_back(haLocalizationManager::Instance()->GetString(id));
        }
        EXPECT_EQ(icons, expectedIcons);
        EXPECT_EQ(names, expectedNames);
        Touch(kAboveBand);
        ASSERT_EQ(Board()->GetView().InfoPanel(), nullptr);
        // Clears the being for the next round. Going down from the last slot keeps the remaining
        // indexes right even if a removal closes the gap behind it.
        for (int slot = being->postEffectCount - 1; slot >= 0; --slot) being->DelPostEffect(&being->postEffects[slot]);
    }
}

TEST_F(InfoMenuTest, LetGoTheStripComesToRestOnAPageWithAShortEasedGlide) {
    StartBattle();
    LongPress(Being(0));
    haInfoMenu* panel = Panel();
    ASSERT_NE(panel, nullptr);
    const float width = At(1, 0).x;
    ASSERT_EQ(panel->dots.size(), 4u) << "one dot per page of a battle's panel";

    // The drag goes from one fraction of the screen's width to the other in the given number of
    // moves: 60 make it slow, 2 make it a flick. The cases build on each other, each starting on
    // the page where the one before came to rest. The two short flicks, for example, go from page
    // 1 to 2 and back to 1.
    struct Case {
        const char* what;
        float from, to;
        int moves;
        int page;
    };
    // Slow drags rest on the nearest page; quick ones turn one page the way they went; past
    // either end the strip comes back to it.
    for (const Case& c : {Case{"past the first page", 0.3f, 0.6f, 10, 0},
                          Case{"a slow drag under half a page", 0.8f, 0.5f, 60, 0},
                          Case{"a slow drag over half a page", 0.8f, 0.2f, 60, 1},
                          Case{"a quick short flick to the left", 0.6f, 0.45f, 2, 2},
                          Case{"a quick short flick to the right", 0.4f, 0.55f, 2, 1},
                          Case{"a hard flick", 0.95f, 0.05f, 2, 2},
                          Case{"another one", 0.95f, 0.05f, 2, 3},
                          Case{"past the last page", 0.95f, 0.05f, 2, 3}}) {
        SCOPED_TRACE(c.what);
        Drag(At(c.from, kBandHeight), At(c.to, kBandHeight), c.moves);
        // The page is settled as soon as the finger lifts, before the glide towards it has run.
        EXPECT_EQ(panel->RestingPage(), c.page);
        const float target = -static_cast<float>(c.page) * width;
        const float start = panel->settleFrom;
        // A strip let go exactly on its page has no way to glide, and the halfway checks would
        // then compare zero with zero.
        if (start != target) {
            StepSeconds(0.5f * haInfoMenu::kSettleSeconds);
            const float halfway = StripX(panel);
            // After half the time more than half of the way must be done, but not yet all of it.
            // An even glide would be at exactly half and fail.
            EXPECT_GT(std::fabs(halfway - start), 0.5f * std::fabs(target - start)) << "eased out: quick at first";
            EXPECT_LT(std::fabs(halfway - start), std::fabs(target - start));
        }
        StepSeconds(haInfoMenu::kSettleSeconds);
        EXPECT_FLOAT_EQ(StripX(panel), target);
        StepSeconds(0.5f);
        EXPECT_FLOAT_EQ(StripX(panel), target) << "at rest";
        // The dot of the resting page is fully opaque and the others are not, so the row of dots
        // tells the page.
        for (int dot = 0; dot < 4; ++dot) EXPECT_EQ(panel->dots[dot]->getOpacity() == 255, dot == c.page) << dot;
    }
}

TEST_F(InfoMenuTest, OutsideABattleThreePagesScrollAndNoTouchClosesThePanel) {
    haInfoMenu* panel = ShowAlone(101);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->runtimeId, haInfoMenu::kNoBeing);
    // Without a being of a battle there are no lasting effects to list, so the fourth page and its
    // dot are left out.
    EXPECT_EQ(panel->dots.size(), 3u);
    Touch(kAboveBand);
    EXPECT_FALSE(panel->closeRequested) << "only the opener closes a panel outside a battle";
    EXPECT_EQ(panel->abilitiesPage, nullptr) << "a touch outside the band built pages";

    // Two flicks reach the last of three pages; the third pushes against the end and must leave
    // the strip on page 2.
    for (int flick = 0; flick < 3; ++flick) {
        Drag(At(0.9f, kBandHeight), At(0.1f, kBandHeight), 2);
        StepSeconds(1.0f);
    }
    EXPECT_EQ(panel->effectsPage, nullptr);
    EXPECT_EQ(panel->LastPage(), 2);
    EXPECT_FLOAT_EQ(StripX(panel), -2 * At(1, 0).x);
}

// The element that decides which blows hurt a being most is its first ability's, told on the
// first page beside the name: the four that beat each other in a ring, and a flyer's air.
TEST_F(InfoMenuTest, TheFirstPageNamesTheBeingsElement) {
    struct Case {
        int kind;
        int elementName;
    };
    // Pairs a kind of being with the number of the string that names its element.
    const Case cases[] = {{105, 1950}, {135, 1951}, {100, 1952}, {141, 1953}, {119, 1956}};
    haLocalizationManager* strings = haLocalizationManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        haInfoMenu* panel = ShowAlone(c.kind);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->elementLabel, nullptr);
        // An empty text in the strings would turn up on both sides of the comparison below and
        // pass unnoticed, so it is ruled out first.
        EXPECT_FALSE(std::string(strings->GetString(c.elementName)).empty());
        EXPECT_EQ(panel->elementLabel->getString(),
                  std::string(strings->GetString(1941)) + ": " + strings->GetString(c.elementName));
    }
}

TEST_F(InfoMenuTest, BadIdsAreLoggedAndShowNothingFalse) {
    EXPECT_EQ(haInfoMenu::CreateForKind(199), nullptr);
    EXPECT_EQ(log.CountContaining("no being kind 199"), 1);

    // Outside a battle a runtime id has no being to show: the record stands in.
    haInfoMenu* panel = haInfoMenu::create(101, 4);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->runtimeId, haInfoMenu::kNoBeing);
    EXPECT_EQ(log.CountContaining("no being 4 in a running battle"), 1);
    const haBeing::Info& record = *haResourceManager::Instance()->GetBeingInfo(101);
    EXPECT_EQ(ShownValues(panel)[0], Printed(record.health));
}

}  // namespace
