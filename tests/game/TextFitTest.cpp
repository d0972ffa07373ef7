// Texts that must fit, in every language: titles between the frame's corner ornaments, button
// captions inside their pictures, row captions between the frame and their options; the
// captions that stand on a plate over a busy picture; the credits lines, which must not run
// into each other.
#include <algorithm>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "haBoardTestBattle.h"
#include "haButtons.h"
#include "haGameSettingsMenu.h"
#include "haGameSettingsScreen.h"
#include "haInfoMenu.h"
#include "haResourceManager.h"
#include "haResultsScreen.h"
#include "haScreenTest.h"
#include "haSettingsMenu.h"
#include "haSettingsScreen.h"
#include "haTerrainCard.h"
#include "scene/Label.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

namespace {

using Scenes = haScreenManager::Scenes;
using Language = haLocalizationManager::Language;

// Slack in layout units for the edge and size checks below. Positions and sizes pass through
// several float transforms, so an edge that should sit exactly on a limit may land a hair past it.
constexpr float kTolerance = 0.5f;

// Maps a node's own content box through the transforms of all its ancestors. The result includes
// every scale on the way, so boxes of nodes with different parents can be compared directly. For a
// label this is the whole line box, leading included.
eng::Rect OnScreen(const eng::Node* node) {
    const eng::Size& size = node->getContentSize();
    return node->nodeToWorldTransform().applyToRect(eng::Rect(0, 0, size.width, size.height));
}

// Walks depth first, a parent before its children. Visibility is not considered, so hidden nodes
// are visited too. A callback that returns early skips just its own node, as the walk still goes
// on into the children.
void ForEachNode(eng::Node* node, const std::function<void(eng::Node*)>& visit) {
    visit(node);
    for (eng::Node* child : node->getChildren()) ForEachNode(child, visit);
}

// The plate under a label: its child drawn below it.
const eng::Sprite* BackingOf(const eng::Label* label) {
    // The first child with a negative z order decides. If that child is not a sprite the cast
    // gives null, the same result as having no such child, so callers assert on the pointer before
    // using it.
    for (const eng::Node* child : label->getChildren())
        if (child->getZOrder() < 0) return dynamic_cast<const eng::Sprite*>(child);
    return nullptr;
}

// Looks the text up in the language current at the time of the call, so expected strings must be
// fetched after LaunchIn, inside the language loop.
std::string Text(int id) { return haLocalizationManager::Instance()->GetString(id); }
// Read afresh on each call rather than kept in a constant, because the layout size follows the
// shape of the window.
float W() { return haAligmentManager::Instance()->size.width; }
float H() { return haAligmentManager::Instance()->size.height; }

// The tests that go through the languages call LaunchIn, then Show for the screens they measure,
// and ShutDown at the end of each round, so the next language begins with a new launch.
class TextFitTest : public haScreenTest {
protected:
    void LaunchIn(Language language) {
        // Stored before Launch, so that the game already finds the language when it starts and
        // builds its screens.
        eng::KeyValueStore::shared().setInt("language", static_cast<int>(language));
        Launch();
    }
    static eng::Layer* Show(Scenes id) {
        // Renewed before it is shown: the closing line test opens the same scene again and again
        // with another mission and winner, and must not measure a layer built for the previous
        // pair.
        haScreenManager::Instance()->RenewScene(id);
        haScreenManager::Instance()->SetScene(id);
        // Lets the scene change come to rest first; positions taken in the middle of it would not
        // be the final ones.
        Settle();
        return haScreenManager::Instance()->GetLayer(id);
    }
};

// One node and the scales it must end with. `width` is the size before scaling. A row with limits
// needs a positive `right`, since that is what selects ShrinkToFitBetween; the other rows leave
// `left` and `right` at zero and use `room`.
struct ShrinkCase {
    const char* name;
    float width;
    float scaleX, scaleY;
    float anchorX, x;
    // A room for ShrinkToFit, or limits for ShrinkToFitBetween when `right` is set.
    float room, left, right;
    float expectedScaleX, expectedScaleY;
};

// Already scaled: 200 at 0.5 shows 100 wide, room 50 halves both axes, giving 0.25 and 0.5.
// Centred at 100 between 32 and 190: 68 free on the left and 90 on the right, so twice 68 is
// usable, and 136 / 200 = 0.68. Anchored at its left edge at 64: 200 - 64 = 136, again 0.68. At x
// 20 the node stands left of the limit 32, so no scale could fit it and it is left alone. An empty
// node has no width to divide by and keeps its scale.
const ShrinkCase kShrinkCases[] = {
    {"fits", 200, 1, 1, 0.5f, 0, 300, 0, 0, 1, 1},
    {"twice too wide", 200, 1, 1, 0.5f, 0, 100, 0, 0, 0.5f, 0.5f},
    {"already scaled, both axes in proportion", 200, 0.5f, 1, 0.5f, 0, 50, 0, 0, 0.25f, 0.5f},
    {"empty", 0, 1, 1, 0.5f, 0, 10, 0, 0, 1, 1},
    {"centred, the nearer limit decides", 200, 1, 1, 0.5f, 100, 0, 32, 190, 0.68f, 0.68f},
    {"anchored at its left, only the right limit counts", 200, 1, 1, 0, 64, 0, 32, 200, 0.68f, 0.68f},
    {"centred and narrow enough", 100, 1, 1, 0.5f, 100, 0, 32, 190, 1, 1},
    {"standing outside the limits", 200, 1, 1, 0.5f, 20, 0, 32, 190, 1, 1},
};

TEST_F(TextFitTest, ShrinkingKeepsProportionsAndFitsTheRoomOrTheLimits) {
    // Bare nodes are enough here, so the game is not launched. Scale, anchor and position are all
    // set before the call, because the expected results depend on each of them.
    for (const ShrinkCase& shrink : kShrinkCases) {
        SCOPED_TRACE(shrink.name);
        eng::Node* node = eng::Node::create();
        node->setContentSize(eng::Size(shrink.width, 40));
        node->setScale(shrink.scaleX, shrink.scaleY);
        node->setAnchorPoint({shrink.anchorX, 0.5f});
        node->setPosition(shrink.x, 0);
        if (shrink.right > 0)
            haButtons::ShrinkToFitBetween(node, shrink.left, shrink.right);
        else
            haButtons::ShrinkToFit(node, shrink.room);
        // Compared with a small margin because values such as 0.68 have no exact float form.
        EXPECT_NEAR(node->getScaleX(), shrink.expectedScaleX, 1e-5);
        EXPECT_NEAR(node->getScaleY(), shrink.expectedScaleY, 1e-5);
    }
}

TEST_F(TextFitTest, AWrappedTextGetsTheSizeAtWhichItsLongestWordFits) {
    Launch();
    const float room = 60;
    // A wrapped text can break between words but not inside one, so "Medium", the wider word, sets
    // the size, not the whole string.
    const float size = haButtons::FittingFontSize("Kill Medium", haButtons::kTextFont, 32, room);
    // Makes sure the sample really is too wide at 32. Otherwise the width checks that follow would
    // say nothing about shrinking.
    ASSERT_LT(size, 32);
    // Measures the longest word alone at the returned size. With a room of 60 it must come out
    // between 56 and 62, which catches a size that is too large as well as one that is needlessly
    // small.
    const float width = eng::Label::create("Medium", haButtons::kTextFont, size)->getContentSize().width;
    EXPECT_LE(width, room + 2);
    EXPECT_GE(width, room - 4) << "shrunk more than it needed";
    // Both words fit at 32 already, so the starting size must come back unchanged.
    EXPECT_FLOAT_EQ(haButtons::FittingFontSize("On Off", haButtons::kTextFont, 32, room), 32);
}

TEST_F(TextFitTest, TitlesAndButtonCaptionsFitOnEveryScreenInEveryLanguage) {
    const Scenes screens[] = {Scenes::MainMenuScene, Scenes::GameSettingsScene, Scenes::HumansScene,
                              Scenes::AfoulScene,    Scenes::MapScene,          Scenes::RankingScene,
                              Scenes::PauseScene,    Scenes::RulesScene,        Scenes::SettingsScene,
                              Scenes::CampaignScene, Scenes::ResultsScene,      Scenes::AuthorsScene};
    for (Language language : {Language::Ru, Language::En, Language::By}) {
        LaunchIn(language);
        for (Scenes id : screens) {
            SCOPED_TRACE(testing::Message() << "language " << static_cast<int>(language) << ", scene "
                                            << static_cast<int>(id));
            eng::Layer* screen = Show(id);
            ASSERT_NE(screen, nullptr);
            int titles = 0;
            ForEachNode(screen, [&](eng::Node* node) {
                auto* label = dynamic_cast<eng::Label*>(node);
                // Titles are recognised by their font alone. The count after the walk must be
                // exactly one, so a screen whose title used another font would fail there instead
                // of passing with nothing measured.
                if (label && label->getFontPath() == haButtons::kTitleFont) {
                    ++titles;
                    const eng::Rect box = OnScreen(label);
                    EXPECT_LE(box.size.width, haButtons::kTitleWidthFraction * W() + kTolerance) << label->getString();
                    // With the width limit above, the left edge settles the right one too:
                    // starting at (1 - f) / 2 of the width and being at most f wide, a title ends
                    // no further than (1 + f) / 2, the mirrored margin.
                    EXPECT_GE(box.getMinX(), (1 - haButtons::kTitleWidthFraction) / 2 * W() - kTolerance)
                        << label->getString();
                }
                auto* button = dynamic_cast<eng::MenuItem*>(node);
                // Leaves the callback for this node only; the walk still reaches its children.
                if (!button || !button->getCaption() || !button->getNormalImage()) return;
                const float pictureWidth = OnScreen(button->getNormalImage()).size.width;
                // Items that are mere captions have a picture of zero width. Their limit would be
                // zero too, and any text would fail it.
                if (pictureWidth == 0) return;
                // Both widths are taken on screen, so a scale on the button itself affects them
                // alike and the comparison stays a pure proportion.
                EXPECT_LE(OnScreen(button->getCaption()).size.width,
                          haButtons::kCaptionWidthFraction * pictureWidth + kTolerance)
                    << static_cast<eng::Label*>(button->getCaption())->getString();
            });
            EXPECT_EQ(titles, 1);
        }
        ShutDown();
    }
}

TEST_F(TextFitTest, SkirmishCaptionsStayBetweenTheFrameAndTheOptionsAndTheControllersShareOneSizeInEveryLanguage) {
    for (Language language : {Language::Ru, Language::En, Language::By}) {
        SCOPED_TRACE(static_cast<int>(language));
        LaunchIn(language);
        Show(Scenes::GameSettingsScene);
        haGameSettingsMenu* options = ScreenOf<haGameSettingsScreen>(Scenes::GameSettingsScene)->options;
        // The left edge of the first option in the humans' row stands for the start of the
        // options; the row captions must end before it.
        const float optionsStart = OnScreen(options->humansItems[0]).getMinX();
        std::vector<std::string> captions;
        for (eng::Node* child : options->getChildren()) {
            auto* item = dynamic_cast<eng::MenuItem*>(child);
            // The row captions are items without a picture.
            if (!item || !item->getCaption() || item->getNormalImage()->getContentSize().width > 0) continue;
            captions.push_back(static_cast<eng::Label*>(item->getCaption())->getString());
            const eng::Rect box = OnScreen(item->getCaption());
            EXPECT_GE(box.getMinX(), haButtons::kFrameMarginFraction * W() - kTolerance) << captions.back();
            EXPECT_LT(box.getMaxX(), optionsStart) << captions.back();
        }
        // Checks the order of the captions as children of the menu, and also that the filter above
        // found exactly these three, so the edge checks cannot pass by having measured nothing.
        EXPECT_EQ(captions, (std::vector<std::string>{Text(25), Text(26), Text(33)}));
        // Both rows of controllers at one size, the largest at which the longest name fits.
        float tallest = 0, shortest = H(), roomLeft = W();
        // The running values start at the opposite extremes, zero for the tallest and the full
        // height and width for the other two, so the first option replaces them.
        for (const auto* row : {&options->humansItems, &options->afoulItems})
            for (eng::MenuItem* option : *row) {
                const float pictureWidth = OnScreen(option->getNormalImage()).size.width;
                const eng::Rect caption = OnScreen(option->getCaption());
                // What is left of the width allowed to the caption: negative when it is too wide,
                // near zero for the name that decides the common size.
                const float room = haGameSettingsMenu::kOptionCaptionFraction * pictureWidth - caption.size.width;
                EXPECT_GE(room, -kTolerance) << static_cast<eng::Label*>(option->getCaption())->getString();
                roomLeft = std::min(roomLeft, room);
                tallest = std::max(tallest, caption.size.height);
                shortest = std::min(shortest, caption.size.height);
            }
        // Height stands for the size of the print: a caption's width depends on its name, but its
        // line height changes only with font and scale.
        EXPECT_NEAR(tallest, shortest, kTolerance);
        // One option is enough to ask, as the heights have just been found equal. Either the
        // captions are unscaled, or the tightest one has less than a unit to spare; a smaller
        // common scale than needed would leave more room and fail.
        const bool plainSize = options->humansItems[0]->getCaption()->getScaleX() == 1.0f;
        EXPECT_TRUE(plainSize || roomLeft < 1.0f) << "shrunk further than the longest name needs";
        ShutDown();
    }
}

TEST_F(TextFitTest, SettingsToggleCaptionsStayBetweenTheStudsInEveryLanguage) {
    for (Language language : {Language::Ru, Language::En, Language::By}) {
        SCOPED_TRACE(static_cast<int>(language));
        LaunchIn(language);
        Show(Scenes::SettingsScene);
        const haSettingsMenu* menu = ScreenOf<haSettingsScreen>(Scenes::SettingsScene)->settingsMenu;
        struct Toggle {
            const eng::MenuItem* item;
            float fraction;
        };
        // The speed options have a limit of their own, as their pictures are wide; the sound,
        // music and language toggles share the other one.
        const float square = haSettingsMenu::kToggleCaptionFraction;
        const float wide = haSettingsMenu::kWideToggleCaptionFraction;
        for (const Toggle& toggle : {Toggle{menu->soundOnItem, square}, Toggle{menu->soundOffItem, square},
                                     Toggle{menu->musicOnItem, square}, Toggle{menu->musicOffItem, square},
                                     Toggle{menu->ruItem, square}, Toggle{menu->enItem, square},
                                     Toggle{menu->byItem, square}, Toggle{menu->speedItems[0], wide},
                                     Toggle{menu->speedItems[1], wide}, Toggle{menu->speedItems[2], wide}}) {
            const eng::Rect picture = OnScreen(toggle.item->getNormalImage());
            const eng::Rect caption = OnScreen(toggle.item->getCaption());
            // The width limit alone would let a short caption slide onto a stud. Together with the
            // centre check below, it leaves at least (1 - fraction) / 2 of the picture free on
            // either side, apart from the tolerance.
            EXPECT_LE(caption.size.width, toggle.fraction * picture.size.width + kTolerance)
                << static_cast<eng::Label*>(toggle.item->getCaption())->getString();
            EXPECT_NEAR(caption.getMidX(), picture.getMidX(), kTolerance) << "centred, so both studs keep clear";
        }
        ShutDown();
    }
}

TEST_F(TextFitTest, TheLineUpTitleStandsOnATranslucentPlateAboveTheBoard) {
    Launch();
    eng::Layer* screen = Show(Scenes::RankingScene);
    const eng::Label* title = nullptr;
    ForEachNode(screen, [&](eng::Node* node) {
        // Found by its text in the current language, because the screen has other labels as well.
        if (auto* label = dynamic_cast<eng::Label*>(node); label && label->getString() == Text(37)) title = label;
    });
    ASSERT_NE(title, nullptr);
    // Its lower edge on the board's top edge: no cell is covered.
    EXPECT_NEAR(OnScreen(title).getMinY(), 0.962f * 960, kTolerance);
    // The plate is a child of the title, so it moves and scales along with it.
    const eng::Sprite* plate = BackingOf(title);
    ASSERT_NE(plate, nullptr);
    ASSERT_NE(plate->getTexture(), nullptr) << "plate picture missing";
    EXPECT_LT(plate->getOpacity(), 255);
    const eng::Rect text = OnScreen(title);
    const eng::Rect back = OnScreen(plate);
    // The plate must stick out past the text at both sides but match its height. As the title's
    // lower edge lies on the board's top edge, a taller plate would reach over the cells.
    EXPECT_LT(back.getMinX(), text.getMinX());
    EXPECT_GT(back.getMaxX(), text.getMaxX());
    EXPECT_NEAR(back.getMinY(), text.getMinY(), kTolerance);
    EXPECT_NEAR(back.getMaxY(), text.getMaxY(), kTolerance);
}

TEST_F(TextFitTest, CreditsLinesKeepTheirOrderWithoutRunningIntoEachOtherAndTheLicencesShareOneSize) {
    // The game's name; rules, story and code; pictures, sounds and music; the three fonts; thanks.
    const int order[] = {0, 56, 59, 57, 58, 22, 21, 23, 1584, 24, 27};
    for (Language language : {Language::Ru, Language::En, Language::By}) {
        SCOPED_TRACE(static_cast<int>(language));
        LaunchIn(language);
        eng::Layer* screen = Show(Scenes::AuthorsScene);
        std::vector<const eng::Label*> lines;
        const eng::Sprite* logo = nullptr;
        for (eng::Node* child : screen->getChildren()) {
            // Looks at direct children only and leaves out the title by its font; what remains
            // must be the credits lines and nothing else.
            if (auto* label = dynamic_cast<eng::Label*>(child); label && label->getFontPath() != haButtons::kTitleFont)
                lines.push_back(label);
            if (auto* sprite = dynamic_cast<eng::Sprite*>(child); sprite && sprite->getTexture() &&
                                                                   sprite->getTexture()->getPath() == "interface/logo.png")
                logo = sprite;
        }
        // Has to stop the test on a mismatch, since the loop below uses the same index for both
        // `lines` and `order`.
        ASSERT_EQ(lines.size(), std::size(order));
        ASSERT_NE(logo, nullptr);
        // The y axis points up, so sorting by falling y gives the reading order from top to
        // bottom, whatever order the labels were added in.
        std::sort(lines.begin(), lines.end(),
                  [](const eng::Label* a, const eng::Label* b) { return a->getPositionY() > b->getPositionY(); });
        for (size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(lines[i]->getString(), Text(order[i]));
            const eng::Rect box = OnScreen(lines[i]);
            EXPECT_GE(box.getMinX(), haButtons::kFrameMarginFraction * W() - kTolerance) << lines[i]->getString();
            EXPECT_LE(box.getMaxX(), (1 - haButtons::kFrameMarginFraction) * W() + kTolerance) << lines[i]->getString();
            if (i > 0) {
                // Line boxes may overlap by up to 0.3 of the lower one's height, since they
                // include the empty space around the letters. For a box 40 high with its top at
                // 512, the line above may reach down to 500.
                EXPECT_GE(OnScreen(lines[i - 1]).getMinY(), box.getMaxY() - 0.3f * box.size.height)
                    << "runs into the line above: " << lines[i]->getString();
            }
        }
        // The logo stands at the bottom, so the lowest line has to end above its top edge.
        EXPECT_GT(OnScreen(lines.back()).getMinY(), OnScreen(logo).getMaxY());
        // The three fonts and their licences read as one list, at one size.
        for (size_t i : {6u, 7u}) EXPECT_NEAR(OnScreen(lines[i]).size.height, OnScreen(lines[8]).size.height, kTolerance);
    }
}

// Every mission's closing line, won and lost, inside its box and clear of the buttons; the try
// again caption on its button; the element beside every being's name at a readable size.
TEST_F(TextFitTest, ClosingLinesTryAgainAndTheElementFitInEveryLanguage) {
    for (Language language : {Language::Ru, Language::En, Language::By}) {
        SCOPED_TRACE(static_cast<int>(language));
        LaunchIn(language);
        haSettingsManager* settings = haSettingsManager::Instance();
        for (int mission = 1; mission <= haSettingsManager::kMissions; ++mission) {
            for (haBeing::Side winner : {haBeing::Side::Humans, haBeing::Side::Afoul}) {
                SCOPED_TRACE(testing::Message() << "mission " << mission << " won by " << static_cast<int>(winner));
                // Mission and winner are set before Show, which rebuilds the results screen from
                // them.
                settings->SetMission(mission);
                settings->winner = winner;
                Show(Scenes::ResultsScene);
                const haResultsScreen* results = ScreenOf<haResultsScreen>(Scenes::ResultsScene);
                const eng::Label* line = results->closingLine;
                ASSERT_NE(line, nullptr);
                // The content size is the box given to the line, the text size is what the wrapped
                // words really take up. Comparing the two shows an overflow that the box alone
                // would hide.
                EXPECT_LE(line->getTextSize().height, line->getContentSize().height + kTolerance) << line->getString();
                EXPECT_LE(line->getTextSize().width, line->getContentSize().width + kTolerance) << line->getString();
                // The vertical checks below use the box's middle plus or minus half the text
                // height, the extent of the words rather than of the box. On a layout 960 high the
                // upper limit is 336 - 37.4 = 298.6.
                const eng::Rect box = OnScreen(line);
                EXPECT_GE(box.getMinX(), haButtons::kFrameMarginFraction * W() - kTolerance);
                EXPECT_LE(box.getMaxX(), (1 - haButtons::kFrameMarginFraction) * W() + kTolerance);
                // The afoul's fallen stand centred at 0.35 H, 0.85 of a cell tall.
                EXPECT_LE(box.getMidY() + line->getTextSize().height / 2, 0.35f * H() - 0.85f * 88 / 2 + kTolerance)
                    << "runs into the fallen: " << line->getString();
                // Not every result has to offer another try; without the button there is nothing
                // to measure or to run into.
                if (eng::MenuItem* again = results->tryAgainItem) {
                    EXPECT_LE(OnScreen(again->getCaption()).size.width,
                              haButtons::kCaptionWidthFraction * OnScreen(again->getNormalImage()).size.width + kTolerance);
                    EXPECT_GT(box.getMidY() - line->getTextSize().height / 2, OnScreen(again->getNormalImage()).getMaxY())
                        << "runs into try again: " << line->getString();
                }
            }
        }
        // Takes the settings off the last mission of the loop before the panels are made.
        settings->SetMission(-1);
        // The missions' own beings too: their names are the longest.
        for (int kind = haResourceManager::kBeingBase; kind < haResourceManager::kBeingBase + haResourceManager::kBeingSlots;
             ++kind) {
            // The range covers all slots for beings, and slots without a being are passed over.
            if (!haResourceManager::Instance()->GetBeingInfo(kind)) continue;
            SCOPED_TRACE(kind);
            haInfoMenu* panel = haInfoMenu::CreateForKind(kind);
            ASSERT_NE(panel, nullptr);
            ASSERT_NE(panel->elementLabel, nullptr);
            const eng::Label* element = panel->elementLabel;
            // The labels are narrowed by scaling, so the scale tells how much print size was lost:
            // at 0.7 a font of 30 reads like 21.
            EXPECT_GE(element->getScaleX(), 0.7f) << "shrunk past reading: " << element->getString();
            const eng::Label* name = nullptr;
            // The name has no field to reach it by, so it is looked up by its text on the common
            // page.
            ForEachNode(panel->commonPage, [&](eng::Node* node) {
                auto* label = dynamic_cast<eng::Label*>(node);
                if (label && label->getString() == Text(kind)) name = label;
            });
            ASSERT_NE(name, nullptr);
            EXPECT_GE(name->getScaleX(), 0.7f) << "shrunk past reading: " << name->getString();
            // Both labels belong to the same panel, so their boxes share one space even though the
            // test puts the panel on no screen.
            EXPECT_LT(OnScreen(name).getMaxX(), OnScreen(element).getMinX()) << name->getString();
        }
        ShutDown();
    }
}

TEST_F(TextFitTest, EveryCellKindsCardReadsInEveryLanguageAndFitsOverTheBoard) {
    for (Language language : {Language::Ru, Language::En, Language::By}) {
        SCOPED_TRACE(static_cast<int>(language));
        LaunchIn(language);
        int kinds = 0;
        for (int kind = 600; kind < 610; ++kind) {
            // Kinds the content does not define are skipped; the count after the loop makes sure
            // that at least seven were really checked.
            if (!haResourceManager::Instance()->GetPositionInfo(kind)) continue;
            SCOPED_TRACE(kind);
            ++kinds;
            haTerrainCard* card = haTerrainCard::create(kind);
            ASSERT_NE(card, nullptr) << "a kind of the content without words";
            EXPECT_GE(card->title->getScaleX(), 0.7f) << "shrunk past reading: " << card->title->getString();
            EXPECT_LE(card->text->getTextSize().width, card->text->getBox().width + kTolerance) << card->text->getString();
            // This text wraps, so it is checked by its font size and not by a scale as the title
            // is. The bound is 0.7 * 0.8 = 0.56 of the common text size, for example 16.8 when
            // that is 30.
            EXPECT_GE(card->text->getFontSize(), 0.7f * 0.8f * haAligmentManager::Instance()->textFontSize)
                << "shrunk past reading: " << card->text->getString();
            // The line is optional, and a card without one is still complete.
            if (card->line) {
                EXPECT_GE(card->line->getScaleX(), 0.7f) << card->line->getString();
            }
            // Above or below a cell of the middle rows, it must not cover half the board.
            EXPECT_LE(card->getContentSize().height, 3 * haBoard::Cell()) << card->text->getString();
            // A child's bounding box is given in its parent's space, here the card's, so the
            // limits are simply zero and the card's own size. Children that are not labels, such
            // as pictures, are left out.
            for (eng::Node* line : card->getChildren()) {
                if (!dynamic_cast<eng::Label*>(line)) continue;
                const eng::Rect box = line->getBoundingBox();
                EXPECT_GE(box.getMinX(), -kTolerance);
                EXPECT_LE(box.getMaxX(), card->getContentSize().width + kTolerance);
                EXPECT_GE(box.getMinY(), -kTolerance);
                EXPECT_LE(box.getMaxY(), card->getContentSize().height + kTolerance);
            }
        }
        EXPECT_GE(kinds, 7);
        ShutDown();
    }
}

class BoardCaptionTest : public haBoardTestBattle {};

TEST_F(BoardCaptionTest, TheModeCaptionSitsOnAPlateInTheStripAboveTheBoard) {
    StartBattle({100}, {129}, Person, Person, Mode::CaptureFlag, 509);
    const eng::Label* caption = nullptr;
    // Searched among the board's direct children by its text in the current language.
    for (eng::Node* child : board->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(child); label && label->getString() == Text(30)) caption = label;
    ASSERT_NE(caption, nullptr);
    const haAligmentManager* metrics = haAligmentManager::Instance();
    // The caption must keep the full text size at the layout's scale: here the strip has to hold
    // it without any shrinking.
    EXPECT_FLOAT_EQ(caption->getFontSize(), metrics->textFontSize * metrics->scale);
    const eng::Rect text = OnScreen(caption);
    // The frame's corner ornament reaches a tenth of the width in from the side.
    EXPECT_GE(text.getMinX(), 0.1f * W());
    EXPECT_NEAR(text.getMinY(), At(0, 0.96f).y, kTolerance);

    const eng::Sprite* plate = BackingOf(caption);
    ASSERT_NE(plate, nullptr);
    const eng::Rect back = OnScreen(plate);
    // The highest row is kRows - 1, as y grows upwards. A cell's point is its centre, so half a
    // cell more gives the board's upper edge.
    const float boardTop = CellPoint(0, haMap::kRows - 1).y + haBoard::Cell() / 2;
    EXPECT_NEAR(back.getMinY(), boardTop, kTolerance) << "the plate covers the board's top row";
    // With the check before it, this makes the plate fill the whole strip from the board's edge to
    // the top of the screen.
    EXPECT_NEAR(back.getMaxY(), H(), kTolerance);
    EXPECT_LT(back.getMinX(), text.getMinX());
    EXPECT_GT(back.getMaxX(), text.getMaxX());
}

}  // namespace
