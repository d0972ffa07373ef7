// The battle save reader under libFuzzer. Every input is sealed with its checksum first, so a
// mutation reaches the reader's checks instead of stopping at the seal. A text the reader accepts
// is then resumed and played on for a few turns and one take-back, as Continue would: the battle
// must stay whole, and nothing may crash.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "core/Assets.h"
#include "core/KeyValueStore.h"
#include "core/Log.h"
#include "haBattleCheck.h"
#include "haBattleSave.h"
#include "haGameController.h"
#include "haGameModel.h"
#include "haHistoryManager.h"
#include "haResourceManager.h"
#include "haSettingsManager.h"

namespace {

void ExpectWhole(const char* when) {
    const auto problems = haBattleCheck(*haResourceManager::Instance()).Problems(*haGameModel::Instance());
    if (problems.empty()) return;
    std::fprintf(stderr, "an accepted save broke the battle %s: %s\n", when, problems.front().c_str());
    std::abort();
}

void PlayOn() {
    haSettingsManager& settings = *haSettingsManager::Instance();
    // Both sides by hand: the computer's search is not what is tried here.
    settings.humans = haSettingsManager::Player::Person;
    settings.afoul = haSettingsManager::Player::Person;
    haGameController& controller = haGameController::StartBattle(haGameController::Listeners{});
    haBattleSave& save = *haBattleSave::Instance();
    if (!save.ApplyToNewBattle(*haGameModel::Instance())) std::abort();
    ExpectWhole("as it was resumed");
    haBattleSave::Fingerprint(*haGameModel::Instance());
    for (int turn = 0; turn < 4; ++turn) {
        controller.SetEffectsDone();
        controller.update(10.0f);
        ExpectWhole("at a turn start");
        controller.SwitchMove();
    }
    haHistoryManager& history = *haHistoryManager::Instance();
    if (history.GetLayerCount() > 1) {
        history.RollBack();
        ExpectWhole("after a take-back");
    }
    haBattleSave::Fingerprint(*haGameModel::Instance());
    save.GiveUpBattle();
    haGameController::DiscardBattle();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::setSink([](eng::LogPriority, const std::string&) {});
    char folder[] = "/tmp/ha-fuzz-save-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    eng::KeyValueStore::useSharedPath(std::string(folder) + "/store.txt");
    eng::Assets::setRoot(HA_GAME_ASSETS);
    if (!haResourceManager::Instance()->GetMapInfo(haResourceManager::kMapBase)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string body(reinterpret_cast<const char*>(data), size);
    // A seed from the corpus is a whole save: its own seal is replaced.
    if (const size_t seal = body.rfind("checksum "); seal != std::string::npos) body.resize(seal);
    const std::string text = haBattleSave::Sealed(body);
    if (!haBattleSave::Problem(text).empty()) return 0;
    std::ofstream(haBattleSave::Path(), std::ios::binary) << text;
    // What the reader accepted once it accepts again from the file.
    if (!haBattleSave::Instance()->Resume()) std::abort();
    PlayOn();
    return 0;
}
