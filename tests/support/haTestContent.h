#pragma once
// Builds battles for rules tests from small fixture content under tests/data/.
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "core/Assets.h"
#include "core/KeyValueStore.h"
#include "haAIController.h"
#include "haAbilityController.h"
#include "haGameController.h"
#include "haGameModel.h"
#include "haHistoryManager.h"
#include "haLocalizationManager.h"
#include "haPathManager.h"
#include "haPlayerProfile.h"
#include "haResourceManager.h"
#include "haSettingsManager.h"

namespace haTest {

// A lasting-effect record as a test hands it to AddPostEffect; everything not given keeps its default.
inline haAbility::Info Effect(haAbility::Type type, int duration, float power = 1, int id = 210) {
    haAbility::Info effect;
    effect.id = id;
    effect.type = type;
    effect.power = power;
    effect.duration = duration;
    return effect;
}


// A store of this process alone, so no test reads or writes the player's real one.
inline std::string ScratchStorePath() {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("ha-tests-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return (folder / "store.txt").string();
}

// Forgets every rules manager and reads content from `folder` under tests/data/ next time it is asked for.
inline void UseContent(const std::string& folder) {
    haGameController::DiscardBattle();
    // The profile goes first, as at shutdown: it saves the live settings and language.
    haPlayerProfile::Discard();
    haSettingsManager::Discard();
    haLocalizationManager::Discard();
    haResourceManager::Discard();
    eng::KeyValueStore::shared().setPath(ScratchStorePath());
    eng::Assets::setRoot(std::string(HA_TEST_DATA) + "/" + folder);
}

struct Army {
    std::initializer_list<int> beings;
    int king = -1;
};

// Writes the armies (slot i = column i), kings, map and mode into the match settings and
// builds the live model from them.
inline haGameModel* StartBattle(int map, Army humans, Army afoul,
                                haSettingsManager::Mode mode = haSettingsManager::Mode::KillAll) {
    haSettingsManager* settings = haSettingsManager::Instance();
    settings->ClearBeings();
    int slot = 0;
    for (int id : humans.beings) settings->humansBeings[slot++] = id;
    slot = 0;
    for (int id : afoul.beings) settings->afoulBeings[slot++] = id;
    settings->humansKing = humans.king;
    settings->afoulKing = afoul.king;
    settings->gameMode = mode;
    settings->map = map;
    return &haGameController::BuildBattle();
}

}  // namespace haTest

namespace haTest {

// Takes the being off its stack and puts it on (x, y), without events of a move.
inline void Place(haGameModel& model, haBeing& being, int x, int y) {
    if (being.position) being.position->PopBeing(being.runtimeId);
    model.map.GetPosition(x, y)->PushBeing(&being);
}

}  // namespace haTest
