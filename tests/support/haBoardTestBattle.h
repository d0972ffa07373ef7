#pragma once
// A battle on the board, headless, played like a person: the board sits in the game scene at
// the centre of the screen, touches go to cell centres at design coordinates, frames have a
// fixed dt. The armies are small quick-game armies on map 500 unless a test sets otherwise.
//
//     class MyBoardTest : public haBoardTestBattle {};
//     TEST_F(MyBoardTest, Moves) {
//         StartBattle({100}, {129}, Person, Person);
//         ASSERT_TRUE(WaitForPersonTurn());
//         Tap(CellPoint(0, 3));
//     }
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "haBoard.h"
#include "haRandom.h"
#include "haScreenTest.h"
#include "scene/Label.h"
#include "scene/Node.h"
#include "scene/Sprite.h"
#include "scene/Texture.h"

class haBoardTestBattle : public haScreenTest {
protected:
    using Player = haSettingsManager::Player;
    using Mode = haSettingsManager::Mode;
    static constexpr Player Person = Player::Person;
    static constexpr Player Easy = Player::Easy;

    // A quick game of these armies (being ids by slot, no kings) with these controllers.
    void StartBattle(const std::vector<int>& humans, const std::vector<int>& afoul, Player humansPlayer,
                     Player afoulPlayer, Mode mode = Mode::KillAll, int map = 500) {
        Launch();
        haSettingsManager* settings = haSettingsManager::Instance();
        settings->SetMission(-1);
        settings->ClearBeings();
        for (int id : humans) settings->AddHumansBeing(id);
        for (int id : afoul) settings->AddAfoulBeing(id);
        settings->SetHumansKing(-1);
        settings->SetAfoulKing(-1);
        settings->SetHumans(humansPlayer);
        settings->SetAfoul(afoulPlayer);
        settings->SetGameMode(mode);
        settings->map = map;
        EnterBoard();
    }

    // Builds a board from the current settings into the game scene and switches to it.
    void EnterBoard() {
        haScreenManager* screens = haScreenManager::Instance();
        board = haBoard::create();
        ASSERT_NE(board, nullptr);
        board->setPosition(At(0.5f, 0.5f));
        screens->GetScene(haScreenManager::Scenes::GameScene)->addChild(board, 2, haScreenManager::kLayerTag);
        screens->SetScene(haScreenManager::Scenes::GameScene);
        Settle();
    }

    static haGameModel& Model() { return *haGameModel::Instance(); }
    static haGameController& Controller() { return *haGameController::Instance(); }
    static haBeing* Acting() { return Controller().GetSelectedBeing(); }

    // The screen point of a cell's centre.
    eng::Vec2 CellPoint(int column, int row) const { return haBoard::CellCentre(column, row) + At(0.5f, 0.5f); }
    eng::Vec2 CellPoint(const haPosition* position) const { return CellPoint(position->x, position->y); }
    static eng::Vec2 AbilityPoint(int slot) { return At(slot == 0 ? 0.105f : 0.295f, 0.07f); }
    static eng::Vec2 NextPoint() { return At(0.5f, 0.07f); }
    static eng::Vec2 BackPoint() { return At(0.695f, 0.07f); }

    // Steps until the condition holds; false when it did not within the time.
    static bool StepUntil(const std::function<bool()>& condition, float maxSeconds = 20.0f) {
        for (int frame = 0; frame * kFrame < maxSeconds; ++frame) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }
    // A person may act: a being is selected and input is open.
    static bool WaitForPersonTurn(float maxSeconds = 20.0f) {
        return StepUntil([] { return !Controller().IsInputBlocked() && Acting() != nullptr; }, maxSeconds);
    }
    bool WaitForPlayback(float maxSeconds = 20.0f) const {
        return StepUntil([this] { return !board->GetView().IsPlaying(); }, maxSeconds);
    }

    // The free moveable cell of the acting being nearest to the goal.
    static haPosition* MoveableNearest(int goalX, int goalY) {
        haMap& map = Model().map;
        haPosition* best = nullptr;
        int bestDistance = 1 << 30;
        for (int i = 0; i < map.moveableCount; ++i) {
            haPosition* position = map.moveablePositions[i];
            const haBeing* top = position->GetBeing();
            if (top && top->health != 0) continue;
            const int dx = position->x - goalX;
            const int dy = position->y - goalY;
            if (dx * dx + dy * dy < bestDistance) {
                bestDistance = dx * dx + dy * dy;
                best = position;
            }
        }
        return best;
    }
    // The acting person's being walks towards the goal; the next person's turn has begun after it.
    haPosition* PlayMoveToward(int goalX, int goalY) {
        haPosition* destination = MoveableNearest(goalX, goalY);
        EXPECT_NE(destination, nullptr);
        if (!destination) return nullptr;
        Tap(CellPoint(destination));
        EXPECT_TRUE(WaitForPersonTurn());
        return destination;
    }
    void PassTurn() {
        Tap(NextPoint());
        EXPECT_TRUE(WaitForPersonTurn());
    }

    // The being's sprite's entry on the board, -1 without one.
    int SpriteIndex(int runtimeId) const {
        for (size_t i = 0; i < board->GetView().BeingSprites().size(); ++i)
            if (board->GetView().BeingSprites()[i] == board->GetBeing(runtimeId)) return static_cast<int>(i);
        return -1;
    }
    static bool Shows(const eng::Node* node, const std::string& picture) {
        const auto* sprite = dynamic_cast<const eng::Sprite*>(node);
        if (!sprite || !sprite->getTexture()) return false;
        const std::string& path = sprite->getTexture()->getPath();
        return path.size() >= picture.size() && path.compare(path.size() - picture.size(), picture.size(), picture) == 0;
    }
    // The board's effect children (tag 25) that show the picture.
    int EffectsShowing(const std::string& picture) const {
        int count = 0;
        for (eng::Node* child : board->getChildren())
            if (child->getTag() == haBoard::kEffectTag && Shows(child, picture)) ++count;
        return count;
    }
    const eng::Label* EffectLabel() const {
        for (eng::Node* child : board->getChildren())
            if (child->getTag() == haBoard::kEffectTag)
                if (auto* label = dynamic_cast<const eng::Label*>(child)) return label;
        return nullptr;
    }
    static bool Near(const eng::Vec2& a, const eng::Vec2& b, float tolerance = 0.5f) {
        return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
    }

    haBoard* board = nullptr;
};

// Sergeant and archer against goblin and skeleton. By morale the goblin acts first, then the
// archer, the sergeant and the skeleton.
class haBoardDuelTest : public haBoardTestBattle {
protected:
    static inline const std::vector<int> kHumans = {100, 101};
    static inline const std::vector<int> kAfoul = {129, 130};
    static constexpr int kSergeant = 0;
    static constexpr int kArcher = 1;
    static constexpr int kGoblin = 7;

    // Hits always land, at the middle of their range; nobody gets a second move from morale.
    haScopedRandom rolls = haScopedRandom::Rolls({0.5f});
    // Sounds play their middle variant.
    haScopedRandom looks = haScopedRandom::Rolls({0.5f}, haRandom::Channel::Looks);

    void StartPersonBattle() {
        StartBattle(kHumans, kAfoul, Person, Person);
        ASSERT_TRUE(WaitForPersonTurn());
        ASSERT_EQ(Acting()->runtimeId, kGoblin);
    }
};
