// The screens on phones of every shape from 2:3 to 9:21 and on tablets: each fills its screen,
// keeps everything on it, and what a player reads or taps is large enough on a 360-pixel-wide
// phone, in every language.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "haBoard.h"
#include "haBoardTestBattle.h"
#include "haScreenTest.h"
#include "scene/Layer.h"

namespace {

using Scenes = haScreenManager::Scenes;
using Language = haLocalizationManager::Language;

struct Shape {
    int width;
    int height;
    // Design height the shape is laid out at.
    float designHeight;
};

const Shape kShapes[] = {
    {360, 640, 640.0f * 640 / 360},   // 9:16, the shortest with the tall layout
    {360, 800, 640.0f * 800 / 360},   // a common phone, 9:20
    {412, 915, 640.0f * 915 / 412},   // a larger one
    {540, 1260, 640.0f * 21 / 9},     // 9:21, the tallest without bars
    {400, 1000, 640.0f * 21 / 9},     // taller still: bars, the layout of 9:21
    {768, 1024, 960},                 // a 3:4 tablet keeps the 2:3 layout
};

eng::Rect WorldBox(const eng::Node* node) {
    const eng::Size& size = node->getContentSize();
    return node->nodeToWorldTransform().applyToRect(eng::Rect(0, 0, size.width, size.height));
}

bool Shown(const eng::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible() || node->getOpacity() == 0) return false;
    return true;
}

// The texts a player reads: visible labels with letters, not the rims drawn behind a label.
void CollectReadTexts(eng::Node* node, std::vector<eng::Label*>& texts) {
    for (eng::Node* child : node->getChildren()) {
        auto* label = dynamic_cast<eng::Label*>(child);
        if (label && !dynamic_cast<eng::Label*>(node) && Shown(label) &&
            label->getString().find_first_not_of(" ") != std::string::npos)
            texts.push_back(label);
        CollectReadTexts(child, texts);
    }
}

void CollectTargets(eng::Node* node, std::vector<eng::MenuItem*>& buttons) {
    for (eng::Node* child : node->getChildren()) {
        // An item without a picture (a caption in a menu) is nothing to tap.
        if (auto* item = dynamic_cast<eng::MenuItem*>(child);
            item && Shown(item) && item->isEnabled() && item->getContentSize().width > 0)
            buttons.push_back(item);
        CollectTargets(child, buttons);
    }
}

class TallScreenTest : public haScreenTest, public ::testing::WithParamInterface<Shape> {
protected:
    static constexpr float kLeading = 0.25f;
    // The frame's corner ornaments: 56 units from a corner 10 units in.
    static constexpr float kCorner = 66;

    TallScreenTest() {
        surfaceWidth = GetParam().width;
        surfaceHeight = GetParam().height;
    }

    // No two texts cross, and none lies under a corner ornament of the frame.
    static void ExpectApart(const std::vector<eng::Label*>& texts, const eng::Size& screen, const std::string& where) {
        const eng::Rect corners[] = {{0, 0, kCorner, kCorner},
                                     {screen.width - kCorner, 0, kCorner, kCorner},
                                     {0, screen.height - kCorner, kCorner, kCorner},
                                     {screen.width - kCorner, screen.height - kCorner, kCorner, kCorner}};
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const eng::Rect box = Inked(texts[i]);
            for (const eng::Rect& corner : corners)
                EXPECT_FALSE(Cross(box, corner)) << where << " \"" << texts[i]->getString() << "\" under an ornament at " << box.getMinX() << "," << box.getMinY() << " " << box.getMaxX() << "," << box.getMaxY();
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(Cross(box, Inked(texts[j])))
                    << where << " \"" << texts[i]->getString() << "\" over \"" << texts[j]->getString() << "\"";
        }
    }

    // A text's box without the leading above and below its letters, which may touch a neighbour's.
    static eng::Rect Inked(const eng::Label* text) {
        eng::Rect box = WorldBox(text);
        const float trim = kLeading / 2 * box.size.height;
        box.origin.y += trim;
        box.size.height -= 2 * trim;
        return box;
    }

    static bool Cross(const eng::Rect& a, const eng::Rect& b) {
        return a.getMinX() < b.getMaxX() - 1 && b.getMinX() < a.getMaxX() - 1 && a.getMinY() < b.getMaxY() - 1 &&
               b.getMinY() < a.getMaxY() - 1;
    }

    // Everything the screen shows lies on it; on a tall phone its texts and targets are large
    // enough (the 2:3 layout, a tablet's, keeps the sizes it has).
    static void ExpectReadable(Scenes id, const char* language) {
        const bool tall = haAligmentManager::Instance()->IsTall();
        const eng::Size& screen = eng::Director::shared().getWinSize();
        eng::Layer* layer = haScreenManager::Instance()->GetLayer(id);
        ASSERT_NE(layer, nullptr);
        std::vector<eng::Label*> texts;
        CollectReadTexts(layer, texts);
        for (const eng::Label* text : texts) {
            const eng::Rect box = WorldBox(text);
            const std::string where = std::string(language) + " scene " + std::to_string(static_cast<int>(id)) +
                                      " \"" + text->getString() + "\"";
            EXPECT_GE(box.getMinY(), -0.5f) << where;
            // In the thin strips of the 2:3 layout a line's leading above its capitals may
            // reach past the top; a tall screen has room for the whole line.
            const float leading = tall ? 0.0f : kLeading * text->getFontSize();
            EXPECT_LE(box.getMaxY(), screen.height + leading + 0.5f) << where;
            EXPECT_GE(box.getMinX(), -0.5f) << where;
            EXPECT_LE(box.getMaxX(), screen.width + 0.5f) << where;
            const float shownSize = text->getFontSize() * text->nodeToWorldTransform().a;
            if (tall) {
                EXPECT_GE(shownSize, haAligmentManager::kSmallestTextSize) << where;
            }
        }
        if (tall) ExpectApart(texts, screen, std::string(language) + " scene " + std::to_string(static_cast<int>(id)));
        std::vector<eng::MenuItem*> buttons;
        CollectTargets(layer, buttons);
        for (const eng::MenuItem* button : buttons) {
            const eng::Rect target = button->getParent()->nodeToWorldTransform().applyToRect(button->rect());
            const std::string where = std::string(language) + " scene " + std::to_string(static_cast<int>(id)) +
                                      " button at " + std::to_string(target.getMidX()) + "," +
                                      std::to_string(target.getMidY());
            if (tall) {
                EXPECT_GE(target.size.width, haAligmentManager::kSmallestTarget - 0.5f) << where;
                EXPECT_GE(target.size.height, haAligmentManager::kSmallestTarget - 0.5f) << where;
            }
            EXPECT_GE(target.getMinY(), -0.5f) << where;
            EXPECT_LE(target.getMaxY(), screen.height + 0.5f) << where;
        }
    }
};

TEST_P(TallScreenTest, EveryScreenFitsItsShapeAndReads) {
    Launch();
    EXPECT_FLOAT_EQ(eng::Director::shared().getWinSize().height, GetParam().designHeight);
    EXPECT_FLOAT_EQ(haAligmentManager::Instance()->size.height, GetParam().designHeight);
    const struct {
        Language language;
        const char* name;
    } languages[] = {{Language::En, "en"}, {Language::Ru, "ru"}, {Language::By, "be"}};
    const Scenes screens[] = {Scenes::MainMenuScene, Scenes::GameSettingsScene, Scenes::HumansScene,
                              Scenes::AfoulScene,    Scenes::MapScene,          Scenes::RankingScene,
                              Scenes::GameScene,     Scenes::PauseScene,        Scenes::SettingsScene,
                              Scenes::CampaignScene};
    for (const auto& language : languages) {
        haLocalizationManager::Instance()->SetCurrentLanguage(language.language);
        for (Scenes id : screens) {
            haScreenManager::Instance()->SetScene(id);
            Settle();
            ExpectReadable(id, language.name);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, TallScreenTest, ::testing::ValuesIn(kShapes), [](const auto& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

// The phones the issue of small print was seen on: the height they add is the battle's to use.
const Shape kPhones[] = {{360, 800, 640.0f * 800 / 360}, {412, 915, 640.0f * 915 / 412}};

class TallBattleTest : public haBoardTestBattle, public ::testing::WithParamInterface<Shape> {
protected:
    // The digits in an ability card's corners are 8 of its picture's 88 units high; a digit is
    // about 0.7 of its font's size.
    static constexpr float kCardDigitShare = 8.0f / 88;
    static constexpr float kDigitToFontSize = 0.7f;
    // The turn order's faces are told apart at three quarters of a cell.
    static constexpr float kFaceCells = 0.75f;

    TallBattleTest() {
        surfaceWidth = GetParam().width;
        surfaceHeight = GetParam().height;
    }
};

TEST_P(TallBattleTest, TheHeightAPhoneAddsGoesToTheTurnOrderTheCardsAndTheActingBeing) {
    StartBattle({100, 101}, {129}, Person, Person);
    ASSERT_TRUE(WaitForPersonTurn());
    const haBoard::View view = board->GetView();
    const eng::Rect firstRow = WorldBox(view.HumansMarkers()[haMap::kRows - 1]);
    const float boardTop = firstRow.getMaxY();
    const float boardBottom = WorldBox(view.HumansMarkers()[0]).getMinY();

    ASSERT_FALSE(view.TurnOrderFaces().empty());
    const eng::Rect sign = WorldBox(view.TurnSign());
    for (const eng::Sprite* face : view.TurnOrderFaces()) {
        const eng::Rect box = WorldBox(face);
        EXPECT_GE(box.size.height, kFaceCells * haBoard::Cell());
        EXPECT_GE(box.getMinY(), boardTop) << "a face over the board";
        EXPECT_LE(box.getMaxY(), sign.getMinY() + 0.25f * sign.size.height) << "a face over the turn sign";
    }
    EXPECT_GE(view.TurnSign()->getFontSize(), haAligmentManager::kSmallestTextSize * 1.4f) << "the turn sign reads at a glance";

    float cardsTop = 0;
    for (const eng::Sprite* card : view.AbilityIcons()) {
        ASSERT_NE(card, nullptr);
        const eng::Rect box = WorldBox(card);
        EXPECT_GE(kCardDigitShare * box.size.height / kDigitToFontSize, haAligmentManager::kSmallestTextSize)
            << "the card's numbers";
        EXPECT_LE(box.getMaxY(), boardBottom) << "a card over the board";
        EXPECT_GE(box.getMinY(), WorldBox(view.NextButton()).getMaxY()) << "a card over the buttons";
        cardsTop = std::max(cardsTop, box.getMaxY());
    }

    ASSERT_NE(view.ActingLine(), nullptr);
    const haBeing* acting = Acting();
    const std::string& line = view.ActingLine()->getString();
    EXPECT_EQ(line.find(haLocalizationManager::Instance()->GetString(acting->info->id)), 0u) << line;
    EXPECT_NE(line.find(std::to_string(static_cast<int>(std::ceil(acting->health)))), std::string::npos) << line;
    const eng::Rect lineBox = WorldBox(view.ActingLine());
    EXPECT_GE(lineBox.getMinY(), cardsTop);
    EXPECT_LE(lineBox.getMaxY(), boardBottom);
}

INSTANTIATE_TEST_SUITE_P(Phones, TallBattleTest, ::testing::ValuesIn(kPhones), [](const auto& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

class ResizedWindowTest : public haScreenTest {};

TEST_F(ResizedWindowTest, TheScreensFollowAResizedWindowButABattleKeepsItsLayoutUntilItEnds) {
    Launch();
    eng::Director& director = eng::Director::shared();
    const auto menuHeight = [] {
        return haScreenManager::Instance()->GetLayer(Scenes::MainMenuScene)->getContentSize().height;
    };
    ASSERT_FLOAT_EQ(menuHeight(), 960);
    director.setFrameSize({360, 800});
    Step();
    const float tall = 640.0f * 800 / 360;
    EXPECT_FLOAT_EQ(haAligmentManager::Instance()->size.height, tall);
    EXPECT_FLOAT_EQ(menuHeight(), tall) << "the menu is rebuilt for the new shape";

    haScreenManager::Instance()->SetScene(Scenes::GameScene);
    Settle();
    eng::Layer* battle = haScreenManager::Instance()->GetLayer(Scenes::GameScene);
    director.setFrameSize({720, 1080});
    Step();
    EXPECT_EQ(haScreenManager::Instance()->GetLayer(Scenes::GameScene), battle) << "the battle is not rebuilt";
    EXPECT_FLOAT_EQ(director.getWinSize().height, tall);

    haScreenManager::Instance()->SetScene(Scenes::MainMenuScene);
    Settle();
    EXPECT_FLOAT_EQ(director.getWinSize().height, 960) << "leaving the battle applies the shape";
    EXPECT_FLOAT_EQ(menuHeight(), 960);
}

}  // namespace
