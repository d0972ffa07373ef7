#pragma once
// A battle on the turn fixture content (tests/data/turn), started as the board starts one: the
// recorder hears the presentation events, the history manager every history event.
#include <algorithm>
#include <string>
#include <vector>

#include "haAIController.h"
#include "haGameController.h"
#include "haRandom.h"
#include "haRecordingListener.h"
#include "haResourceManager.h"
#include "haSettingsManager.h"
#include "haTestContent.h"

// One case's battle: armies on their home rows, then moved, enchanted and killed.
struct haTurnTestLayout {
    struct Placement {
        int runtimeId;
        int x;
        int y;
    };
    struct Effect {
        int runtimeId;
        int abilityId;
    };
    std::vector<int> humans = {};
    std::vector<int> afoul = {};
    std::vector<Placement> placements = {};
    std::vector<Effect> effects = {};
    std::vector<int> killed = {};
};

class haTurnTestBattle {
public:
    using Player = haSettingsManager::Player;
    using Mode = haSettingsManager::Mode;

    haRecordingListener recorder;
    // No lucky hits, no glancing blows, no extra turns from morale.
    haScopedRandom random = haScopedRandom::Rolls({0.99f});

    haTurnTestBattle() = default;
    ~haTurnTestBattle() { haGameController::DiscardBattle(); }

    // Builds the live model from these armies (slot i starts in column i); beings may be placed
    // before Begin starts the queue.
    haGameModel& Build(const std::vector<int>& humans, const std::vector<int>& afoul, Mode mode = Mode::KillAll,
                       Player humansPlayer = Player::Person, Player afoulPlayer = Player::Person, int map = 500,
                       int humansKing = -1, int afoulKing = -1) {
        haTest::UseContent("turn");
        haSettingsManager* settings = haSettingsManager::Instance();
        settings->ClearBeings();
        std::copy(humans.begin(), humans.end(), settings->humansBeings);
        std::copy(afoul.begin(), afoul.end(), settings->afoulBeings);
        settings->humansKing = humansKing;
        settings->afoulKing = afoulKing;
        settings->gameMode = mode;
        settings->map = map;
        settings->humans = humansPlayer;
        settings->afoul = afoulPlayer;
        model = &haGameController::BuildBattle();
        return *model;
    }

    // Starts the queue (which creates the controller and the history) and wires the recorder to
    // every presentation event but the computer's.
    haGameController& Begin(uint64_t seed = haRandom::NewBattleSeed()) {
        auto listeners = haGameController::Listeners::AllPresentation(&recorder);
        listeners.computer = nullptr;
        return haGameController::BeginBattle(listeners, seed);
    }

    // Builds, places, begins, then enchants and kills; the events of the set-up are dropped.
    haGameModel& Lay(const haTurnTestLayout& layout, Mode mode = Mode::KillAll, int map = 500, int humansKing = -1,
                     int afoulKing = -1) {
        Build(layout.humans, layout.afoul, mode, Player::Person, Player::Person, map, humansKing, afoulKing);
        for (const auto& placement : layout.placements) Place(placement.runtimeId, placement.x, placement.y);
        Begin();
        for (const auto& effect : layout.effects) AddEffect(effect.runtimeId, effect.abilityId);
        for (int id : layout.killed) Kill(id);
        Take();
        return *model;
    }

    haGameController& Controller() { return *haGameController::Instance(); }
    haBeing& Being(int runtimeId) { return *model->GetBeing(runtimeId); }
    haPosition& At(int x, int y) { return *model->map.GetPosition(x, y); }

    // Moves a being to a cell as battle set-up, outside the rules.
    void Place(int runtimeId, int x, int y) {
        haBeing& being = Being(runtimeId);
        being.position->PopBeing(runtimeId);
        At(x, y).PushBeing(&being);
    }
    void Kill(int runtimeId) { Being(runtimeId).ChangeHealth(-1000.0f, 0); }
    void AddEffect(int runtimeId, int abilityId) {
        Being(runtimeId).AddPostEffect(*haResourceManager::Instance()->GetAbilityInfo(abilityId));
    }

    // Plays the board's part after a turn switch: the effects are shown, then frames pass until
    // the next being is selected and, for a person, input is open.
    void BeginNextTurn() {
        Controller().SetEffectsDone();
        Frames(0.6f);
        Frame(0.016f);
    }
    // A test's frame takes no time, so a search it starts is let finish before the next one:
    // the tests run the same whether the search runs threaded or inline.
    void Frame(float dt) {
        Controller().update(dt);
        if (haAIController::Exists()) haAIController::Instance()->WaitForSearch();
    }
    // Whole frames of 0.1 s, the last one shortened to land on `seconds`.
    void Frames(float seconds) {
        for (float left = seconds; left > 1e-6f; left -= 0.1f) Frame(std::min(0.1f, left));
    }

    std::vector<std::string> Take() { return recorder.Take(); }
    // The recorded events whose name is one of `names`, in order; the rest are dropped.
    std::vector<std::string> Take(const std::vector<std::string>& names) {
        std::vector<std::string> kept;
        for (const std::string& event : recorder.Take()) {
            const std::string name = event.substr(0, event.find('('));
            if (std::find(names.begin(), names.end(), name) != names.end()) kept.push_back(event);
        }
        return kept;
    }
    int Count(const std::string& event) const {
        return static_cast<int>(std::count(recorder.events.begin(), recorder.events.end(), event));
    }

    haGameModel* model = nullptr;
};
