// The simulator stands in for the board in every balance figure and fingerprint: a battle
// started by either, from the same setup and seed, must be the same battle turn by turn.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BattleRunner.h"
#include "haBattleSave.h"
#include "haBoardTestBattle.h"
#include "haRandom.h"

namespace {

// The acting being and a digest of the whole battle, at a turn start.
std::string TurnStart() {
    const haBeing* acting = haGameController::Instance()->GetSelectedBeing();
    char entry[48];
    std::snprintf(entry, sizeof entry, "%d:%016llx", acting ? acting->runtimeId : -1,
                  static_cast<unsigned long long>(haBattleSave::Fingerprint(*haGameModel::Instance())));
    return entry;
}

class BoardSimulatorTest : public haBoardTestBattle {};

TEST_F(BoardSimulatorTest, BoardAndSimulatorPlayTheSameBattleFromOneSeed) {
    Launch();
    haPlayerProfile::Instance()->animationSpeed = haPlayerProfile::AnimationSpeed::Instant;
    // Computer against computer, so nothing but the seed decides; the afoul summoner brings in
    // beings that were not on the board at its start.
    BattleSetup setup;
    setup.seed = 20261224;
    setup.humansArmyGiven = true;
    setup.humansArmy = {100, 101, 103, -1, -1, -1, -1};
    setup.afoulArmyGiven = true;
    setup.afoulArmy = {129, 138, 130, -1, -1, -1, -1};
    setup.map = 500;

    std::vector<std::string> simulated;
    setup.onTurnStart = [&simulated] { simulated.push_back(TurnStart()); };
    BattleRunner runner;
    const BattleOutcome outcome = runner.Run(setup);
    ASSERT_EQ(outcome.end, BattleOutcome::End::Won);
    ASSERT_GT(simulated.size(), 4u);

    haRandom::SetSource(haRandom::Seeded(setup.seed));
    BattleRunner::ApplySetup(setup);
    // The board plays its sounds, which the simulator never does: their variants must not
    // move the battle's draws.
    ASSERT_TRUE(haSettingsManager::Instance()->soundOn);
    board = haBoard::create();
    ASSERT_NE(board, nullptr);
    haRandom::Reset();
    std::vector<std::string> played;
    Controller().SetTurnStartHook([&played] {
        played.push_back(TurnStart());
        haBattleSave::Instance()->SaveTurnStart();
    });
    board->setPosition(At(0.5f, 0.5f));
    haScreenManager* screens = haScreenManager::Instance();
    screens->GetScene(haScreenManager::Scenes::GameScene)->addChild(board, 2, haScreenManager::kLayerTag);
    screens->SetScene(haScreenManager::Scenes::GameScene);
    ASSERT_TRUE(StepUntil([screens] { return screens->current != haScreenManager::Scenes::GameScene; }, 600.0f));

    EXPECT_EQ(played, simulated);
    EXPECT_EQ(haSettingsManager::Instance()->winner, outcome.winner);
    EXPECT_EQ(haBattleSave::Fingerprint(*haGameModel::Instance()), outcome.fingerprint);
}

}  // namespace
