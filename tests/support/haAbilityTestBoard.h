#pragma once
// A battle on the ability fixture content (tests/data/abilities): plain ground with thorns at
// (6, 4), beings placed by hand, records looked up by id.
#include <gtest/gtest.h>

#include <initializer_list>

#include "haAbilityController.h"
#include "haGameController.h"
#include "haGameModel.h"
#include "haRecordingListener.h"
#include "haResourceManager.h"
#include "haSettingsManager.h"
#include "haTestContent.h"

namespace haAbilityTest {

// Kinds of beings of the fixture content.
enum Kind {
    Squire = 100,   // attack 20
    Scout = 101,    // neutral, a far first ability
    Gambler = 102,  // luck and morale 10: a roll below 0.5 succeeds
    Paladin = 103,  // strike with the sunder add-on
    Wisp = 104,     // flies
    Grunt = 128,    // defense 50
    Warlock = 129,  // dark magic
    Golem = 130,    // undead, earth
    Brute = 131,    // neutral
    Sniper = 132,   // a far first ability
    Skeleton = 156, // the called being, health 30
};

// Abilities of the fixture content; 240 + t is the one of type t.
enum Ability {
    Strike = 200,
    Arrow = 201,
    HolyBlade = 202,
    DarkBolt = 203,
    StoneFist = 204,
    Plague = 205,
    Maul = 206,
    Venom = 207,
    Heal = 208,
    Cleave = 209,
    Rain = 210,
    Volley = 211,
    Thorns = 212,
    Snare = 213,
    Acid = 214,
    Doom = 215,
    Sunder = 219,
    OfType = 240,
};

inline int OfTypeId(haAbility::Type type) { return OfType + static_cast<int>(type); }

}  // namespace haAbilityTest

class haAbilityTestBoard : public ::testing::Test {
public:
    void SetUp() override { haTest::UseContent("abilities"); }
    void TearDown() override {
        if (model) recorder.Detach();
        haGameController::DiscardBattle();
    }

    // Builds the live battle and the managers the resolution calls; beings start on their home
    // rows and both sides are played by persons, so no level scales the power.
    void Start(haTest::Army humans, haTest::Army afoul) {
        model = haTest::StartBattle(500, humans, afoul);
        haSettingsManager::Instance()->humans = haSettingsManager::Player::Person;
        haSettingsManager::Instance()->afoul = haSettingsManager::Player::Person;
        controller = haAbilityController::Instance();
        haGameController::Instance();
    }
    // Events from here on are recorded.
    void Listen() {
        recorder.Attach();
        recorder.Take();
    }

    haBeing* Human(int slot) { return &model->humans.beings[slot]; }
    haBeing* Afoul(int slot) { return &model->afoul.beings[slot]; }
    haBeing* Summoned(int slot) { return &model->summoned.beings[slot]; }
    haPosition* At(int x, int y) { return model->map.GetPosition(x, y); }
    haBeing* On(int x, int y) { return At(x, y)->GetBeing(); }

    // Puts a being on a cell without walking or any cell effect.
    void Place(haBeing* being, int x, int y) {
        if (being->position) being->position->PopBeing(being->runtimeId);
        At(x, y)->PushBeing(being);
    }
    const haAbility::Info& Record(int id) { return *haResourceManager::Instance()->GetAbilityInfo(id); }
    // Gives a being another ability in a slot, with no add-on.
    haAbility* Arm(haBeing* being, int abilityId, int slot = 0) {
        being->abilities[slot].info = &Record(abilityId);
        being->abilities[slot].addonInfo = nullptr;
        return &being->abilities[slot];
    }
    void Targets(int slot, std::initializer_list<haPosition*> positions) {
        model->map.ClearTargets(slot);
        for (haPosition* position : positions) model->map.AddTargetPoint(slot, position);
    }
    // The record as a lasting effect of `duration` turns on the being.
    void GiveEffect(haBeing* being, int abilityId, int duration) {
        haAbility::Info effect = Record(abilityId);
        effect.duration = duration;
        being->AddPostEffect(effect);
    }

    haGameModel* model = nullptr;
    haAbilityController* controller = nullptr;
    haRecordingListener recorder;
};
