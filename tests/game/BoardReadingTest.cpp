// What a player reads off the battle board: target previews, the armed ability, whose turn it
// is, and why a touch did nothing.
#include <gtest/gtest.h>

#include "haBoardTestBattle.h"
#include "haCard.h"
#include "haRefusalNotice.h"
#include "haTerrainCard.h"
#include "scene/Label.h"
#include "sdl/SdlRenderBackend.h"

namespace {

// Gives null when the sprite has no child with the preview tag, which the tests use to say that no
// number is shown. The sprite itself must not be null.
const eng::Label* PreviewOf(const eng::Sprite* sprite) {
    return dynamic_cast<const eng::Label*>(sprite->getChildByTag(haBoard::kPreviewNumberTag));
}

}  // namespace

// Each board test here starts a battle, taps or holds points on the screen, and reads the outcome
// from the board's view: labels, markers, cards, the refusal notice and the turn order. The model
// and the controller's state are compared alongside, to tell a touch that merely showed something
// from one that acted. Turn order matters throughout: with the usual sides the goblin acts first,
// then the archer, the sergeant and the skeleton, so a PassTurn at the start hands the turn to the
// archer.
class BoardReadingTest : public haBoardDuelTest {
protected:
    // Counts the texts the backend has laid out so far; the tests compare the count before and
    // after. With another backend it is -1 both times, so the comparison has nothing to say there.
    static long LaidOutTexts() {
        auto* backend = dynamic_cast<eng::SdlRenderBackend*>(&eng::Director::shared().getRenderBackend());
        return backend ? backend->getLaidOutTextCount() : -1;
    }
    // Null until the first refusal. After its fade the notice is still there with opacity 0, so a
    // test for null tells whether there was a refusal, not whether one can be seen now.
    const eng::Label* Notice() const { return board->GetView().RefusalNotice(); }
    // Takes the cell from the model at the moment of the tap, so it also finds a being that has
    // walked since the battle began.
    void TapBeing(int runtimeId) { Tap(CellPoint(Model().GetBeing(runtimeId)->position)); }
};

TEST_F(BoardReadingTest, TheArmedButtonIsLiftedAndTheOtherDimmedUntilItIsPutAway) {
    StartPersonBattle();
    PassTurn();
    ASSERT_EQ(Acting()->runtimeId, kArcher);
    eng::Sprite* first = board->GetView().AbilityIcons()[0];
    eng::Sprite* second = board->GetView().AbilityIcons()[1];
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The size of a button while nothing is armed. Lifted means larger than this, so it has to be
    // taken before the first tap.
    const float plain = first->getScaleX();
    EXPECT_EQ(second->getScaleX(), plain);
    EXPECT_EQ(first->getOpacity(), 255);
    EXPECT_EQ(second->getOpacity(), 255);

    struct Case {
        int tapped;
        int armed;
    };
    // Arming one, switching to the other, and tapping the armed one again to put it away.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{1, -1}}) {
        SCOPED_TRACE(c.tapped);
        Tap(AbilityPoint(c.tapped));
        EXPECT_EQ(board->GetView().ArmedSlot(), c.armed);
        for (int slot = 0; slot < 2; ++slot) {
            const eng::Sprite* icon = board->GetView().AbilityIcons()[slot];
            const bool armed = slot == c.armed;
            // Dimming needs another button to be armed. With slot 1 armed, slot 0 is dimmed; with
            // -1 neither button is dimmed or lifted.
            const bool dimmed = c.armed >= 0 && !armed;
            EXPECT_EQ(icon->getScaleX() > plain, armed) << "slot " << slot;
            EXPECT_EQ(icon->getOpacity() < 255, dimmed) << "slot " << slot;
            const eng::Sprite* highlight = board->GetView().AbilityHighlight();
            // The highlight is a child of the armed button, so its parent tells which one it
            // marks; after the last tap it must not hang on either.
            EXPECT_EQ(highlight != nullptr && highlight->getParent() == icon, armed);
        }
    }
    EXPECT_EQ(Controller().GetState(), haGameController::BeingSelected);
}

TEST_F(BoardReadingTest, APreviewStandsAboveTheTargetMarkerWithAPlateAndARim) {
    StartPersonBattle();
    PassTurn();
    Tap(AbilityPoint(0));
    const eng::Sprite* goblin = board->GetBeing(kGoblin);
    const eng::Label* preview = PreviewOf(goblin);
    ASSERT_NE(preview, nullptr);
    const eng::Node* marker = goblin->getChildByTag(haBoard::kPurposeTag);
    ASSERT_NE(marker, nullptr);
    EXPECT_GT(preview->getZOrder(), marker->getZOrder()) << "the crosshair never covers it";
    // The picture beside the number has to clear the marker too, or the crosshair would cover half
    // of the preview.
    EXPECT_GT(goblin->getChildByTag(haBoard::kPreviewPictureTag)->getZOrder(), marker->getZOrder());
    EXPECT_NEAR(preview->getFontSize(), 0.9f * haAligmentManager::Instance()->textFontSize, 1e-3f);
    // Its plate and the eight copies of its rim.
    EXPECT_EQ(preview->getChildrenCount(), 9u);
}

TEST_F(BoardReadingTest, AHealPreviewShowsNothingOnABeingThatIsNotHurt) {
    // By morale: the healer, the goblin, the sergeant, the skeleton.
    constexpr int kHealer = 0;
    constexpr int kWarrior = 1;
    constexpr int kHealSlot = 1;
    // Runtime ids follow the places in the lists: 103 gets 0 and 100 gets 1 among the humans,
    // while the other side starts at 7 with the goblin.
    StartBattle({103, 100}, {129, 130}, Person, Person);
    ASSERT_TRUE(WaitForPersonTurn());
    ASSERT_EQ(Acting()->runtimeId, kHealer);
    Tap(AbilityPoint(kHealSlot));
    // Both are at full health. They stay marked as targets, but neither the number nor its picture
    // may appear, since there is nothing to heal.
    for (int id : {kHealer, kWarrior}) {
        const eng::Sprite* sprite = board->GetBeing(id);
        EXPECT_NE(sprite->getChildByTag(haBoard::kPurposeTag), nullptr) << "still a target, being " << id;
        EXPECT_EQ(PreviewOf(sprite), nullptr) << "being " << id;
        EXPECT_EQ(sprite->getChildByTag(haBoard::kPreviewPictureTag), nullptr) << "being " << id;
    }
    PassTurn();
    // The goblin's knife wounds the warrior; everyone else passes until the healer's turn.
    ASSERT_EQ(Acting()->runtimeId, kGoblin);
    Tap(AbilityPoint(0));
    TapBeing(kWarrior);
    ASSERT_TRUE(WaitForPersonTurn());
    const haBeing* warrior = Model().GetBeing(kWarrior);
    // If the knife did no harm, an empty preview would be right and the checks below would prove
    // nothing.
    ASSERT_LT(warrior->health, warrior->info->health);
    while (Acting()->runtimeId != kHealer) PassTurn();
    Tap(AbilityPoint(kHealSlot));
    const eng::Label* preview = PreviewOf(board->GetBeing(kWarrior));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->getColor(), (eng::Color3B{0, 255, 0}));
    // A wounded target has something to gain, so the range must not read as nothing at both ends.
    EXPECT_EQ(preview->getString().find("0-0"), std::string::npos) << preview->getString();
    EXPECT_EQ(PreviewOf(board->GetBeing(kHealer)), nullptr) << "the healer itself is not hurt";
}

// Calls the text function on bare records, without a battle. The beings only point to their
// record, so it is declared before them and outlives them.
TEST(BoardPreviewTextTest, RangesAndChangesAndNothingWhenNothingIsExpected) {
    haBeing::Info record;
    record.health = 150;
    haBeing hurt;
    hurt.info = &record;
    hurt.health = 90;
    haBeing unhurt;
    unhurt.info = &record;
    unhurt.health = 150;
    haAbility::Info heal;
    heal.type = haAbility::Type::Health;
    // A blow and a heal have the same type here; what tells them apart is the sign of the amounts.
    haAbility::Info blow = heal;
    haAbility::Info stat;
    stat.type = haAbility::Type::Attack;
    struct Case {
        const haAbility::Info* ability;
        const haBeing* target;
        float pure, addin;
        const char* text;
    };
    // Amounts of health become a range without signs, padded to two places: -4 and -9 give " 4-
    // 9". A heal is left empty on a target at 150 of 150 but shown at 90 of 150. Another stat
    // gives a single signed number, "+5", whatever the target's health, and 0.2 is too small to
    // show.
    for (const Case& c : {Case{&blow, &unhurt, -4, -9, " 4- 9"}, Case{&heal, &hurt, 12, 20, "12-20"},
                          Case{&heal, &unhurt, 12, 20, ""}, Case{&blow, &hurt, 0, 0, ""},
                          Case{&stat, &unhurt, 5, 0, "+5"}, Case{&stat, &unhurt, 0.2f, 0, ""}})
        EXPECT_EQ(haBoard::PreviewText(*c.ability, *c.target, c.pure, c.addin), c.text)
            << c.pure << " " << c.addin << " on " << c.target->health;
}

TEST_F(BoardReadingTest, TheTurnSignNamesWhoActs) {
    struct Case {
        Player humans, afoul;
        const char* humansTurn;
        const char* afoulTurn;
    };
    // With two persons at one screen "your" would be unclear, so the sides are named. With one
    // person the signs say "Your" and "Computer's", whichever side the person plays.
    for (const Case& c : {Case{Person, Person, "Humans' turn", "Afoul's turn"},
                          Case{Person, Easy, "Your turn", "Computer's turn"},
                          Case{Easy, Person, "Computer's turn", "Your turn"}}) {
        SCOPED_TRACE(c.humansTurn);
        StartBattle(kHumans, kAfoul, c.humans, c.afoul);
        ASSERT_EQ(board->GetView().TurnSign(), nullptr) << "no turn has begun yet";
        // Taken after the board is built and before the first turn, so texts made by the start of
        // that turn would raise the count.
        const long laidOut = LaidOutTexts();
        // Whoever acts first (the goblin), then the humans' archer.
        ASSERT_TRUE(StepUntil([] { return Acting() && Acting()->runtimeId == kGoblin; }));
        ASSERT_NE(board->GetView().TurnSign(), nullptr);
        EXPECT_EQ(board->GetView().TurnSign()->getString(), c.afoulTurn);
        // Both signs were laid out with the board, not in the frame a turn begins: the first
        // one shown made no text, and the other one's text is made already.
        EXPECT_EQ(LaidOutTexts(), laidOut) << "the first sign";
        // Asks for the other sign's text in the same font and size. The count stays where it is if
        // that text was laid out before, and rises if this is the first time.
        eng::Label::create(c.humansTurn, board->GetView().TurnSign()->getFontPath(),
                           board->GetView().TurnSign()->getFontSize());
        EXPECT_EQ(LaidOutTexts(), laidOut) << "the other side's sign";
        // A person's goblin has to be passed on by hand; a computer's goblin finishes its turn by
        // itself, for which the next wait leaves plenty of time.
        if (c.afoul == Person) {
            ASSERT_TRUE(WaitForPersonTurn());
            Tap(NextPoint());
        }
        ASSERT_TRUE(StepUntil([] { return Acting() && Acting()->runtimeId == kArcher; }, 30));
        EXPECT_EQ(board->GetView().TurnSign()->getString(), c.humansTurn);
        // The loop starts several battles within one test, so this one is taken down before the
        // next begins.
        ShutDown();
        haGameController::DiscardBattle();
    }
}

TEST_F(BoardReadingTest, ATapTheArmedAbilityCannotDoIsToldAndSoundsANo) {
    StartPersonBattle();
    // The goblin walks up to the archer at (1, 0), the others waiting.
    const haBeing* archer = Model().GetBeing(kArcher);
    // Four beings take turns, so after the goblin's walk three passes bring it up again. Four
    // rounds are the limit, in case it can't get there.
    for (int round = 0; round < 4 && !archer->IsMoveNeighbor(Model().GetBeing(kGoblin)->position); ++round) {
        PlayMoveToward(1, 1);
        // Once the goblin stands beside the archer no turn is passed: the archer is next in order,
        // and it is the one the cases below need.
        if (!archer->IsMoveNeighbor(Model().GetBeing(kGoblin)->position))
            for (int turn = 0; turn < 3; ++turn) PassTurn();
    }
    ASSERT_EQ(Acting()->runtimeId, kArcher);
    ASSERT_TRUE(Acting()->IsMoveNeighbor(Model().GetBeing(kGoblin)->position)) << "the goblin stopped short";

    struct Case {
        int actor;
        int slot;
        int tapped;
        const char* line;
    };
    // The archer's bow with a foe beside it, the archer aiming at its own side, the sergeant's
    // sword at a foe out of its reach.
    for (const Case& c : {Case{kArcher, 0, kGoblin, "Too close for a bow"},
                          Case{kArcher, 0, kSergeant, "Not against your own side"}}) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(Acting()->runtimeId, c.actor);
        eng::AudioEngine::shared().clearRecord();
        Tap(AbilityPoint(c.slot));
        ASSERT_EQ(Controller().GetState(), haGameController::AbilitySelected);
        TapBeing(c.tapped);
        ASSERT_NE(Notice(), nullptr);
        EXPECT_EQ(Notice()->getString(), c.line);
        EXPECT_EQ(TimesPlayed(haSoundManager::kRefusalSound), 1);
        // A refused tap leaves the ability armed, so the player can pick another target at once.
        EXPECT_EQ(Controller().GetState(), haGameController::AbilitySelected) << "nothing was done";
        // A tap on the armed button puts it away. Otherwise the next case's tap on the same slot
        // would disarm the bow instead of arming it.
        Tap(AbilityPoint(c.slot));
    }
    // The notice fades and a new one takes its place rather than piling up.
    StepSeconds(haRefusalNotice::kShownSeconds + haRefusalNotice::kFadeSeconds + 0.1f);
    // The faded notice is still on the board, merely transparent, which is why the count below
    // matters.
    EXPECT_EQ(Notice()->getOpacity(), 0);
    PassTurn();
    ASSERT_EQ(Acting()->runtimeId, kSergeant);
    Tap(AbilityPoint(0));
    const haPosition* far = Model().map.GetPosition(6, 8);
    // Walking is allowed with an ability armed, so on a cell within the walk the tap would move
    // the sergeant and refuse nothing.
    ASSERT_FALSE(far->moveable);
    eng::AudioEngine::shared().clearRecord();
    Tap(CellPoint(far));
    ASSERT_NE(Notice(), nullptr);
    EXPECT_EQ(Notice()->getString(), "Out of reach");
    int notices = 0;
    for (eng::Node* child : board->getChildren())
        if (child->getZOrder() == haBoard::kRefusalZ) ++notices;
    // Counted by the layer the notices are drawn in. The earlier refusals must have left nothing
    // behind, so the new notice is the one found.
    EXPECT_EQ(notices, 1);
}

TEST_F(BoardReadingTest, ATapThatDoesSomethingIsNeverRefused) {
    StartPersonBattle();
    PassTurn();
    Tap(AbilityPoint(0));
    // The loss of health proves that the tap did something; without it the missing notice would
    // mean little.
    const float before = Model().GetBeing(kGoblin)->health;
    eng::AudioEngine::shared().clearRecord();
    TapBeing(kGoblin);
    EXPECT_LT(Model().GetBeing(kGoblin)->health, before);
    EXPECT_EQ(Notice(), nullptr);
    EXPECT_EQ(TimesPlayed(haSoundManager::kRefusalSound), 0);
    ASSERT_TRUE(WaitForPersonTurn());
    // Walking with an ability armed is no refusal either.
    Tap(AbilityPoint(0));
    // A cell the acting being can really walk to, near the middle of the board; a fixed cell might
    // be out of its range.
    const haPosition* free = MoveableNearest(3, 4);
    ASSERT_NE(free, nullptr);
    Tap(CellPoint(free));
    EXPECT_EQ(Notice(), nullptr);
}

TEST_F(BoardReadingTest, ATapOnAFoeWithNothingArmedArmsWhatReachesItAndASecondTapStrikes) {
    StartPersonBattle();
    PassTurn();
    ASSERT_EQ(Acting()->runtimeId, kArcher);
    ASSERT_EQ(board->GetView().ArmedSlot(), -1);
    const float before = Model().GetBeing(kGoblin)->health;
    eng::AudioEngine::shared().clearRecord();
    TapBeing(kGoblin);
    // The bow in slot 0 reaches the goblin, so the tap arms it just as its own button would.
    EXPECT_EQ(board->GetView().ArmedSlot(), 0);
    EXPECT_EQ(Controller().GetState(), haGameController::AbilitySelected);
    EXPECT_NE(PreviewOf(board->GetBeing(kGoblin)), nullptr) << "the expected damage shows before the strike";
    // The first tap is a question, not a strike: the number is up and the health is untouched.
    EXPECT_EQ(Model().GetBeing(kGoblin)->health, before);
    EXPECT_EQ(Notice(), nullptr);
    EXPECT_EQ(TimesPlayed(haSoundManager::kRefusalSound), 0);
    // The same tap again, now with the ability armed, carries it out.
    TapBeing(kGoblin);
    EXPECT_LT(Model().GetBeing(kGoblin)->health, before);
    EXPECT_EQ(Notice(), nullptr);
}

TEST_F(BoardReadingTest, ATapThatNothingCanUseWithNothingArmedIsTold) {
    constexpr int kSkeleton = 8;
    StartPersonBattle();
    struct Case {
        int actor;
        int column;
        int row;
        const char* line;
    };
    // The goblin at (0, 8): an empty cell far beyond its walk, its own side's skeleton; the
    // sergeant at (0, 0): the goblin, far out of its sword's and shield's reach.
    for (const Case& c : {Case{kGoblin, 6, 0, "Too far to walk"}, Case{kGoblin, 1, 8, "Not this one's turn yet"},
                          Case{kSergeant, 0, 8, "Out of reach"}}) {
        SCOPED_TRACE(c.line);
        // Passes until the wanted being is up. The first two cases share the goblin and need no
        // pass; from there the sergeant is two passes away, by way of the archer.
        for (int turn = 0; turn < 4 && Acting()->runtimeId != c.actor; ++turn) PassTurn();
        ASSERT_EQ(Acting()->runtimeId, c.actor);
        // The second case taps this cell, so the skeleton has to be standing there or the tap
        // would be one on empty ground.
        ASSERT_EQ(Model().map.GetPosition(1, 8)->GetBeing(), Model().GetBeing(kSkeleton));
        eng::AudioEngine::shared().clearRecord();
        Tap(CellPoint(c.column, c.row));
        ASSERT_NE(Notice(), nullptr);
        EXPECT_EQ(Notice()->getString(), c.line);
        EXPECT_EQ(TimesPlayed(haSoundManager::kRefusalSound), 1);
        EXPECT_EQ(Controller().GetState(), haGameController::BeingSelected) << "nothing was done";
        // A refusal costs no turn: the same being is still up and can try something else.
        EXPECT_EQ(Acting()->runtimeId, c.actor);
    }
}

TEST_F(BoardReadingTest, HoldingAnEmptyCellShowsWhatItIsAndDoesUntilTheNextTouch) {
    StartPersonBattle();
    const haPosition* start = Acting()->position;
    struct Case {
        int column;
        int row;
        const char* title;
        const char* effect;  // empty: the card has no such line
    };
    // Map 500: brambles on (2, 4), a holy spring on (0, 4), plain ground on (3, 4).
    for (const Case& c : {Case{2, 4, "Brambles", "Health lost each time: 9-12"},
                          Case{0, 4, "Holy spring", "Health gained each time: 12-16"},
                          Case{3, 4, "Plain ground", ""}}) {
        SCOPED_TRACE(c.title);
        eng::Director& director = eng::Director::shared();
        director.sendTouch(eng::TouchPhase::Began, 0, CellPoint(c.column, c.row));
        // Long enough for the touch to count as a hold. The finger is still down here, so the card
        // can't come from the release.
        StepSeconds(0.6f);
        const haCard* card = board->GetView().Card();
        ASSERT_NE(card, nullptr) << "shown while the finger is still down";
        EXPECT_EQ(card->title->getString(), c.title);
        // The card has no line object at all for ground without an effect; that is compared as
        // empty text.
        EXPECT_EQ(card->line ? card->line->getString() : "", c.effect);
        // Clear of the finger, on the screen.
        const eng::Rect box = card->getWorldBoundingBox();
        const float cellY = CellPoint(c.column, c.row).y;
        const float half = 0.5f * haBoard::Cell();
        // The card lies wholly above or wholly below the cell, so the finger covers none of it.
        EXPECT_TRUE(box.getMinY() >= cellY + half || box.getMaxY() <= cellY - half);
        EXPECT_GE(box.getMinX(), 0.0f);
        EXPECT_LE(box.getMaxX(), At(1, 0).x);
        director.sendTouch(eng::TouchPhase::Ended, 0, CellPoint(c.column, c.row));
        Step();
        // The same object as before the release: the card was neither closed nor built anew.
        EXPECT_EQ(board->GetView().Card(), card) << "it stays to be read";
        // Letting go after a hold is not a tap, so the acting being must not have walked to the
        // cell.
        EXPECT_EQ(Acting()->position, start);
    }
    // The next touch puts it away and still does what it does.
    haPosition* destination = MoveableNearest(0, 5);
    ASSERT_NE(destination, nullptr);
    Tap(CellPoint(destination));
    EXPECT_EQ(board->GetView().Card(), nullptr);
    // The touch that closed the card was not used up by that; the goblin has walked as well.
    EXPECT_EQ(Model().GetBeing(kGoblin)->position, destination);
}

TEST_F(BoardReadingTest, AnAreaSpellShowsTheSquareUnderTheFingerAndTheNumbersOfThoseInIt) {
    // The battle mage (id 0, on (0, 0)) and its fireball in slot 1; the goblin (id 7) on (0, 8),
    // the skeleton (id 8) on (1, 8).
    constexpr int kMage = 0;
    constexpr int kSkeleton = 8;
    constexpr int kFireballSlot = 1;
    StartBattle({108}, kAfoul, Person, Person);
    ASSERT_TRUE(WaitForPersonTurn());
    // Goblin and skeleton share the order with the mage, so three passes at most bring it up.
    for (int turn = 0; turn < 3 && Acting()->runtimeId != kMage; ++turn) PassTurn();
    ASSERT_EQ(Acting()->runtimeId, kMage);
    Tap(AbilityPoint(kFireballSlot));
    ASSERT_EQ(Controller().GetState(), haGameController::AbilitySelected);
    // The list may hold empty places, so the ones with a sprite are counted rather than taking its
    // size.
    const auto shownCells = [this] {
        int shown = 0;
        for (const eng::Sprite* cell : board->GetView().AreaCells()) shown += cell != nullptr;
        return shown;
    };
    const auto numbered = [this](int id) { return PreviewOf(board->GetBeing(id)) != nullptr; };
    // Armed, every cell is lit and nobody has a number yet: where it lands is not chosen.
    EXPECT_EQ(shownCells(), 0);
    for (int id : {kMage, kGoblin, kSkeleton}) EXPECT_FALSE(numbered(id)) << id;

    struct Hover {
        int column;
        int row;
        int cells;
        bool mage, goblin, skeleton;
    };
    eng::Director& director = eng::Director::shared();
    director.sendTouch(eng::TouchPhase::Began, 0, CellPoint(1, 7));
    Step();
    // The square reaches one cell to each side of the finger and is cut off at the board's edge.
    // At (1, 7) it has 3 * 3 = 9 cells, columns 0 to 2 and rows 6 to 8, with both foes inside. In
    // the corner (0, 0) 2 * 2 = 4 remain, and the mage standing there gets a number too. At (0, 7)
    // it is 2 * 3 = 6.
    for (const Hover& h : {Hover{1, 7, 9, false, true, true}, Hover{4, 4, 9, false, false, false},
                           Hover{0, 0, 4, true, false, false}, Hover{0, 7, 6, false, true, true}}) {
        SCOPED_TRACE(testing::Message() << h.column << "," << h.row);
        // The finger stays down and only slides, so each check sees the square follow it and the
        // numbers of the last place go away.
        director.sendTouch(eng::TouchPhase::Moved, 0, CellPoint(h.column, h.row));
        Step();
        EXPECT_EQ(shownCells(), h.cells);
        EXPECT_EQ(numbered(kMage), h.mage);
        EXPECT_EQ(numbered(kGoblin), h.goblin);
        EXPECT_EQ(numbered(kSkeleton), h.skeleton);
    }
    EXPECT_EQ(PreviewOf(board->GetBeing(kGoblin))->getColor(), (eng::Color3B{255, 0, 0}));
    // Longer than the hold that opens a card on an empty cell when nothing is armed.
    StepSeconds(1.0f);
    EXPECT_EQ(board->GetView().InfoPanel(), nullptr) << "a finger held to read the numbers opens no panel";
    const float goblinBefore = Model().GetBeing(kGoblin)->health;
    const float skeletonBefore = Model().GetBeing(kSkeleton)->health;
    // Lifting the finger casts the spell where it last was. The square round (0, 7) holds both
    // foes, so one release must hurt the two of them.
    director.sendTouch(eng::TouchPhase::Ended, 0, CellPoint(0, 7));
    Step();
    EXPECT_EQ(shownCells(), 0);
    EXPECT_LT(Model().GetBeing(kGoblin)->health, goblinBefore);
    EXPECT_LT(Model().GetBeing(kSkeleton)->health, skeletonBefore);
}

TEST_F(BoardReadingTest, ATapOnTheStripAboveTheBoardTellsTheLastTurnAndASecondPutsItAway) {
    StartPersonBattle();
    // Gives a fixed text when there is no card, so a failure shows readable words and the null
    // card isn't touched.
    const auto told = [this] {
        const haCard* card = board->GetView().Card();
        return card ? card->text->getString() : std::string("(no card)");
    };
    // Given in fractions of the screen: the middle of its width, just under the upper edge.
    const eng::Vec2 strip = At(0.5f, 0.985f);
    Tap(strip);
    EXPECT_EQ(told(), "No turn has been played yet");
    ASSERT_NE(board->GetView().Card(), nullptr);
    EXPECT_EQ(board->GetView().Card()->title->getString(), "Last turn");
    // The strip works as a switch, so tests that want to read the card again have to close it
    // first.
    Tap(strip);
    EXPECT_EQ(told(), "(no card)");

    // The goblin walks down its plain column; then the archer shoots it.
    PlayMoveToward(0, 5);
    ASSERT_EQ(Acting()->runtimeId, kArcher);
    Tap(strip);
    EXPECT_EQ(told(), "Goblin walks");
    Tap(strip);
    const float before = Model().GetBeing(kGoblin)->health;
    Tap(AbilityPoint(0));
    TapBeing(kGoblin);
    ASSERT_TRUE(WaitForPersonTurn());
    // Health is a float while the card tells whole numbers, so the loss is rounded the same way
    // before it goes into the expected text.
    const long lost = std::lround(before - Model().GetBeing(kGoblin)->health);
    ASSERT_GT(lost, 0);
    Tap(strip);
    // Who, with what, on whom and how much: a loss of 24 would read "Archer, Arrow Shot: Goblin
    // -24".
    EXPECT_EQ(told(), "Archer, Arrow Shot: Goblin -" + std::to_string(lost));
}

TEST_F(BoardReadingTest, TheTurnOrderStripShowsTheActingBeingFirstAndFollowsTheQueue) {
    StartPersonBattle();
    // Tells the faces apart by the path of their picture, in the order of the strip; one without a
    // texture becomes "?" and fails the comparison.
    const auto faces = [this] {
        std::vector<std::string> shown;
        for (const eng::Sprite* face : board->GetView().TurnOrderFaces())
            shown.push_back(face->getTexture() ? face->getTexture()->getPath() : "?");
        return shown;
    };
    const auto picture = [](int kind) { return "being/being_" + std::to_string(kind) + ".png"; };
    // By morale: goblin, archer, sergeant, skeleton.
    EXPECT_EQ(faces(), (std::vector<std::string>{picture(129), picture(101), picture(100), picture(130)}));
    PassTurn();
    // The goblin has had its turn and goes from the front to the end; the others move up by one.
    EXPECT_EQ(faces(), (std::vector<std::string>{picture(101), picture(100), picture(130), picture(129)}));
    const std::vector<eng::Sprite*>& shownFaces = board->GetView().TurnOrderFaces();
    EXPECT_GT(shownFaces[0]->getScaleX(), shownFaces[1]->getScaleX()) << "the acting one stands out";

    // The skeleton falls: once its fall is played, it leaves the strip.
    Model().GetBeing(8)->ChangeHealth(-1000, 200);
    // The health was changed outside a turn, so the test closes the layer and starts the playback
    // itself.
    board->OnNewEffectsLayer();
    board->OnSwitchMove();
    ASSERT_TRUE(WaitForPlayback());
    // The archer is still first: a death further down the queue does not change whose turn it is.
    EXPECT_EQ(faces(), (std::vector<std::string>{picture(101), picture(100), picture(129)}));
}

TEST_F(BoardReadingTest, TheComputersTurnLightsTheCellsItActedFromAndOn) {
    StartBattle(kHumans, kAfoul, Person, Easy);
    const auto litCells = [this] { return EffectsShowing("interface/position.png"); };
    // Taken before time runs, because the sprite leaves this place once the goblin's walk is
    // played.
    const eng::Vec2 start = board->GetBeing(kGoblin)->getPosition();
    // The goblin, played by the computer, acts first.
    ASSERT_TRUE(StepUntil([this, &litCells] { return board->GetView().IsPlaying() && litCells() > 0; }, 10));
    bool fromLit = false;
    // Several cells may be lit at once, so it is enough that one of them lies within 2 units of
    // the place the goblin started from.
    for (eng::Node* child : board->getChildren())
        if (child->getTag() == haBoard::kEffectTag && Shows(child, "interface/position.png"))
            fromLit = fromLit || Near(child->getPosition(), start, 2.0f);
    EXPECT_TRUE(fromLit) << "the cell it acted from";
    ASSERT_TRUE(WaitForPersonTurn());
    // A person's own turn lights nothing.
    const haPosition* free = MoveableNearest(3, 3);
    ASSERT_NE(free, nullptr);
    Tap(CellPoint(free));
    Step();
    // Makes sure the walk is really being played; otherwise the absence of lit cells would prove
    // nothing.
    EXPECT_TRUE(board->GetView().IsPlaying());
    EXPECT_EQ(litCells(), 0);
}
