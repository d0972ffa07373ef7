/*
 * Plays the whole game without a person: it steps the director by hand in fixed frames, sends
 * touches and saves screenshots. Run swaps in a scratch store, starts the application, lets Visit
 * walk the scenes and then puts the player's store back. Visit writes into the shared settings
 * first and enters the scene that shows them afterwards, so the order of its lines matters. A
 * picture that cannot be written makes Run return false, while a missing screen or a skipped
 * battle moment does not.
 */
#include "haTour.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>

#include "core/KeyValueStore.h"
#include "core/Log.h"
#include "haAligmentManager.h"
#include "haAppDelegate.h"
#include "haBoard.h"
#include "haGameController.h"
#include "haGameModel.h"
#include "haGameScreen.h"
#include "haOnlineJoinScreen.h"
#include "haSettingsManager.h"
#include "haTargetRefusal.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Touch.h"

namespace {

using Scenes = haScreenManager::Scenes;

// Advances game time, not the clock: 8 seconds in frames of 0.1 is about 80 calls, made as fast as
// they run.
void Step(float seconds, float dt = haTour::kFrame) {
    eng::Director& director = eng::Director::shared();
    for (float elapsed = 0; elapsed < seconds; elapsed += dt) director.step(dt);
}

// Through the fade, then a little longer so entering moves have ended.
void Settle() {
    eng::Director& director = eng::Director::shared();
    // At most 120 frames, two seconds of game time, so a transition that never ends cannot hang
    // the tour.
    for (int i = 0; i < 120 && director.isInTransition(); ++i) director.step(haTour::kFrame);
    Step(0.2f);
}

}  // namespace

haTour::haTour(std::string directory, int language) : directory(std::move(directory)), language(language) {}

std::string haTour::StatePictureName(const char* state) { return std::string("state-") + state + ".png"; }

std::string haTour::PictureName(Scenes id) {
    char name[32];
    std::snprintf(name, sizeof name, "scene-%02d.png", static_cast<int>(id));
    return name;
}

bool haTour::Run() {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        eng::Log::error("tour: the folder %s could not be made: %s", directory.c_str(), error.message().c_str());
        return false;
    }
    ok = true;
    pictures.clear();
    emptyScenes.clear();
    if (!UseScratchStore()) {
        eng::Log::error("tour: no temporary folder for its own store; the player's store is left alone");
        return false;
    }
    // A player some way into the campaign: the humans' first three missions won.
    for (const char* key : {"mission_opened_02", "mission_opened_03", "mission_opened_04"})
        eng::KeyValueStore::shared().setBool(key, true);
    if (language >= 0) eng::KeyValueStore::shared().setInt("language", language);
    {
        // The block ends the application's life before the director is purged and the store is
        // switched back, so whatever it still writes on its way out stays in the scratch store.
        haAppDelegate application;
        if (application.applicationDidFinishLaunching()) {
            Visit();
        } else {
            eng::Log::error("tour: the game did not start");
            ok = false;
        }
    }
    eng::Director::shared().purge();
    RestoreStore();
    eng::Log::info("tour: %zu pictures in %s", pictures.size(), directory.c_str());
    return ok;
}

bool haTour::UseScratchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ha-tour-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so pattern is the real folder from here on.
    // Nothing has been switched yet if it fails, which is why Run can return without restoring.
    if (!mkdtemp(pattern.data())) return false;
    scratchFolder = pattern;
    playerStorePath = eng::KeyValueStore::shared().path();
    eng::KeyValueStore::shared().setPath(scratchFolder + "/store.txt");
    return true;
}

void haTour::RestoreStore() {
    // The path goes back first, so the shared store never points into a folder that has been
    // deleted. A folder that cannot be removed is only left behind.
    eng::KeyValueStore::shared().setPath(playerStorePath);
    std::error_code ignored;
    std::filesystem::remove_all(scratchFolder, ignored);
    scratchFolder.clear();
}

void haTour::Visit() {
    haSettingsManager* settings = haSettingsManager::Instance();
    eng::Director::shared().step(kFrame);
    Settle();
    Shoot(Scenes::MainMenuScene);

    Enter(Scenes::SettingsScene);
    Shoot(Scenes::SettingsScene);
    Enter(Scenes::AuthorsScene);
    Shoot(Scenes::AuthorsScene);

    // Online play as far as it goes without a server: the choice, a code half typed, the wait.
    Enter(Scenes::OnlineScene);
    Shoot(Scenes::OnlineScene);
    Enter(Scenes::OnlineJoinScene, true);
    if (auto* join = dynamic_cast<haOnlineJoinScreen*>(haScreenManager::Instance()->GetLayer(Scenes::OnlineJoinScene)))
        for (char symbol : std::string("K7Q")) join->Type(symbol);
    Shoot(Scenes::OnlineJoinScene);
    Enter(Scenes::OnlineWaitScene, true);
    Shoot(Scenes::OnlineWaitScene);

    Enter(Scenes::CampaignScene);
    Shoot(Scenes::CampaignScene);
    settings->SetMission(4);
    Enter(Scenes::MissionScene, true);
    Shoot(Scenes::MissionScene);
    // The afoul's last mission won: its epilogue.
    settings->SetMission(16);
    settings->winner = haBeing::Side::Afoul;
    Enter(Scenes::EndScene, true);
    Shoot(Scenes::EndScene);
    // Put back because the settings are shared: the quick game below would otherwise start with
    // the epilogue's mission and winner.
    settings->SetMission(-1);
    settings->winner = haBeing::Side::Humans;

    // A quick game set up step by step: both armies half chosen, a map picked, the line-up.
    Enter(Scenes::MainMenuScene);
    Enter(Scenes::GameSettingsScene);
    settings->SetGameMode(haSettingsManager::Mode::KillAll);
    settings->SetHumans(haSettingsManager::Player::Easy);
    settings->SetAfoul(haSettingsManager::Player::Easy);
    Shoot(Scenes::GameSettingsScene);
    settings->ClearBeings();
    // An army not yet begun shows the player what to do.
    Enter(Scenes::HumansScene, true);
    ShootState("army-hint");
    for (int being : {100, 104, 107, 110}) settings->AddHumansBeing(being);
    settings->SetHumansKing(107);
    Enter(Scenes::HumansScene, true);
    Shoot(Scenes::HumansScene);
    for (int being : {128, 133, 136, 141}) settings->AddAfoulBeing(being);
    settings->SetAfoulKing(141);
    Enter(Scenes::AfoulScene, true);
    Shoot(Scenes::AfoulScene);
    settings->map = 503;
    Enter(Scenes::MapScene, true);
    Shoot(Scenes::MapScene);
    Enter(Scenes::RankingScene, true);
    Shoot(Scenes::RankingScene);

    // Both sides played by the computer, so the battle moves on by itself.
    Enter(Scenes::GameScene, true);
    Step(kBattleSeconds, kFastFrame);
    Shoot(Scenes::GameScene);
    Enter(Scenes::PauseScene);
    Shoot(Scenes::PauseScene);
    Enter(Scenes::RulesScene);
    Shoot(Scenes::RulesScene);
    // Not renewed, unlike the entry above, because the battle left for the last two pictures has
    // to go on to its end.
    Enter(Scenes::GameScene);
    PlayBattleToItsEnd();
    // The winner's flourish played out.
    Step(1.0f);
    Shoot(Scenes::ResultsScene);

    VisitPersonBattle();

    // A mission lost: its closing line and the way to try again.
    settings->SetMission(1);
    settings->winner = haBeing::Side::Afoul;
    Enter(Scenes::ResultsScene, true);
    Step(1.0f);
    ShootState("mission-lost");
    settings->SetMission(-1);
}

// Checks before it steps, so a turn already waiting costs no frame; otherwise it gives up after
// about 32 seconds of game time (8 times 4). A false result is logged but does not fail the tour.
bool haTour::WaitForPersonTurn() {
    const haGameController* controller = haGameController::Instance();
    for (float elapsed = 0; elapsed < kBattleSeconds * 4; elapsed += kFrame) {
        const haBeing* acting = controller->GetSelectedBeing();
        if (acting && !controller->IsInputBlocked() && acting->GetSide() == haBeing::Side::Humans) return true;
        eng::Director::shared().step(kFrame);
    }
    eng::Log::info("tour: no person's turn came");
    return false;
}

void haTour::TouchAt(const eng::Vec2& point, bool release) {
    eng::Director& director = eng::Director::shared();
    // The press gets a frame of its own before the release, and the release one before the caller
    // goes on, so the game can react to each.
    director.sendTouch(eng::TouchPhase::Began, 0, point);
    director.step(kFrame);
    if (release) director.sendTouch(eng::TouchPhase::Ended, 0, point);
    director.step(kFrame);
}

// Each early return only leaves out the pictures after it; Visit then carries on with the lost
// mission.
void haTour::VisitPersonBattle() {
    haSettingsManager* settings = haSettingsManager::Instance();
    settings->SetHumans(haSettingsManager::Player::Person);
    settings->SetAfoul(haSettingsManager::Player::Easy);
    Enter(Scenes::GameScene, true);
    const haAligmentManager& metrics = *haAligmentManager::Instance();
    const eng::Vec2 centre = metrics.At(0.5f, 0.5f);
    const haMap& map = haGameModel::Instance()->map;
    // The first of the person's beings whose ability has targets, so that previews show.
    int slot = -1;
    for (int turn = 0; turn < kPersonTurns && slot < 0; ++turn) {
        if (!WaitForPersonTurn()) return;
        // Target counts of 0 and 3 pick slot 1; 0 and 0 leave -1, which passes the turn and tries
        // again, up to kPersonTurns times. map refers to the live model, so each pass reads the
        // present counts.
        slot = map.targetCount[0] > 0 ? 0 : map.targetCount[1] > 0 ? 1 : -1;
        // The next button.
        if (slot < 0) TouchAt(centre + haBoard::NextButtonPoint());
    }
    TouchAt(centre + haBoard::CardCentre(slot == 1 ? 1 : 0));
    Step(0.3f);
    ShootState("battle-armed");

    // The first cell that the armed ability cannot use, a being's if there is one.
    const haGameController& controller = *haGameController::Instance();
    const haGameModel& model = *haGameModel::Instance();
    const haBeing* actor = controller.GetSelectedBeing();
    const haAbility* ability = controller.GetSelectedAbility();
    const haPosition* refused = nullptr;
    for (int x = 0; x < haMap::kColumns && actor && ability; ++x) {
        for (int y = 0; y < haMap::kRows; ++y) {
            const haPosition* cell = model.map.GetPosition(x, y);
            if (haTargetRefusal::For(model, *actor, *ability, *cell) == haTargetRefusal::Reason::None) continue;
            // The first refused cell is kept until one with a being on it turns up, and that one
            // then stays. With an empty cell refused at (0, 0) and occupied ones at (2, 3) and (5,
            // 1), the tap goes to (2, 3).
            if (!refused || (cell->GetBeing() && !refused->GetBeing())) refused = cell;
        }
    }
    if (refused) TouchAt(haBoard::CellCentre(refused->x, refused->y) + centre);
    Step(0.3f);
    ShootState("battle-refused");

    // The acting being's panel, turned to its second page.
    eng::Director& director = eng::Director::shared();
    if (!actor || !actor->position) return;
    const eng::Vec2 actorPoint = haBoard::CellCentre(actor->position->x, actor->position->y) + centre;
    // Held for 0.6 seconds of game time, where TouchAt lets go after one frame: this is a long
    // press, not a tap.
    director.sendTouch(eng::TouchPhase::Began, 0, actorPoint);
    Step(0.6f);
    director.sendTouch(eng::TouchPhase::Ended, 0, actorPoint);
    Step(0.1f);
    ShootState("battle-card");
    const float panelY = (centre + haBoard::PanelCentre()).y;
    director.sendTouch(eng::TouchPhase::Began, 0, {metrics.At(0.8f, 0).x, panelY});
    // A drag to the left: 30 moves of 0.02 take the finger from 0.8 to 0.2 of the width, one move
    // a frame, at the panel's height throughout. The release below is at 0.2 too, so the finger
    // does not jump at the end.
    for (int move = 1; move <= 30; ++move) {
        director.step(kFrame);
        director.sendTouch(eng::TouchPhase::Moved, 0, {metrics.At(0.8f - 0.02f * static_cast<float>(move), 0).x, panelY});
    }
    director.step(kFrame);
    director.sendTouch(eng::TouchPhase::Ended, 0, {metrics.At(0.2f, 0).x, panelY});
    Step(0.6f);
    ShootState("battle-panel");

    // Closed again, the turn passed: the computer's beings act, their cells lit, their numbers rising.
    TouchAt(metrics.At(0.5f, 0.9f));
    TouchAt(centre + haBoard::NextButtonPoint());
    const auto* screen = dynamic_cast<haGameScreen*>(haScreenManager::Instance()->GetLayer(Scenes::GameScene));
    // True once a label tagged as an effect hangs on the board during side 1's turn. The cast
    // passes over children that carry the tag but are not labels. Without a game screen it stays
    // false, and the loop below runs out its 32 seconds.
    const auto showsNumber = [screen] {
        if (!screen || !screen->board || haGameController::Instance()->GetSide() != 1) return false;
        for (const eng::Node* child : screen->board->getChildren())
            if (child->getTag() == haBoard::kEffectTag && dynamic_cast<const eng::Label*>(child)) return true;
        return false;
    };
    for (float elapsed = 0; elapsed < kBattleSeconds * 4 && !showsNumber(); elapsed += kFrame)
        eng::Director::shared().step(kFrame);
    Step(0.3f);
    ShootState("battle-following");

    // The strip above the board tells what the computer just did.
    if (!WaitForPersonTurn()) return;
    TouchAt(metrics.At(0.5f, 0.985f));
    Step(0.2f);
    ShootState("battle-last-turn");

    // An empty cell of the middle row, held.
    const haPosition* empty = nullptr;
    // Goes along the middle row by column and stops at the first cell without a being; a full row
    // ends this battle's visit without the picture.
    for (int x = 0; x < haMap::kColumns && !empty; ++x)
        if (!model.map.GetPosition(x, haMap::kRows / 2)->GetBeing()) empty = model.map.GetPosition(x, haMap::kRows / 2);
    if (!empty) return;
    const eng::Vec2 emptyPoint = haBoard::CellCentre(empty->x, empty->y) + metrics.At(0.5f, 0.5f);
    director.sendTouch(eng::TouchPhase::Began, 0, emptyPoint);
    Step(0.6f);
    director.sendTouch(eng::TouchPhase::Ended, 0, emptyPoint);
    Step(0.1f);
    ShootState("battle-ground");
}

void haTour::ShootState(const char* state) { Save(StatePictureName(state)); }

void haTour::Enter(Scenes id, bool renew) {
    haScreenManager* screens = haScreenManager::Instance();
    // Renewing comes before SetScene, so the scene that appears is the renewed one, made after the
    // settings were changed.
    if (renew) screens->RenewScene(id);
    screens->SetScene(id);
    Settle();
}

void haTour::PlayBattleToItsEnd() {
    haScreenManager* screens = haScreenManager::Instance();
    // Leaving the game scene is the sign that the battle is over. The limit of 600 seconds at 0.25
    // a frame allows about 2400 steps.
    for (float elapsed = 0; elapsed < kBattleEndLimitSeconds && screens->current == Scenes::GameScene;
         elapsed += kFastestFrame)
        eng::Director::shared().step(kFastestFrame);
    if (screens->current != Scenes::ResultsScene) {
        eng::Log::info("tour: the battle did not end by itself; its results are shown as they stand");
        Enter(Scenes::ResultsScene, true);
        return;
    }
    Settle();
}

void haTour::Shoot(Scenes id) {
    haScreenManager* screens = haScreenManager::Instance();
    if (screens->current != id) Enter(id);
    if (!screens->IsFilled(id)) {
        eng::Log::info("tour: scene %d has no screen", static_cast<int>(id));
        emptyScenes.push_back(static_cast<int>(id));
    }
    Save(PictureName(id));
}

void haTour::Save(const std::string& name) {
    std::string path = (std::filesystem::path(directory) / name).string();
    // One failed picture marks the run as failed but does not stop it, and pictures lists only
    // files that were written.
    if (!eng::Director::shared().saveScreenshot(path)) {
        eng::Log::error("tour: the picture %s could not be written", path.c_str());
        ok = false;
        return;
    }
    pictures.push_back(path);
}
