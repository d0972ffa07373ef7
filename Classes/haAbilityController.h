#pragma once
#include "haAbility.h"
#include "haBeing.h"
#include "haSingleton.h"

class haAbilityControllerListener;
class haAbilityControllerHistoryListener;
class haGameModel;
class haPosition;

// Resolves ability uses and runs lasting effects: redirections, the area hit, the power of
// every hit, each type's immediate effect, what an effect leaves behind and how it ends.
// It works on whichever model it is given and announces only what happens on the live one.
class haAbilityController : public haSingleton<haAbilityController> {
public:
    // Built-in markers: a lucky (doubled) hit and an extra turn from morale.
    static constexpr int kLuckMarkerId = 321;
    static constexpr int kMoraleMarkerId = 322;
    // The kind of being a Call summons.
    static constexpr int kCalledKindId = 156;
    // Luck and morale are chances out of this: a lucky hit or a morale bonus comes with
    // probability stat ÷ 20, and 20 makes it certain.
    static constexpr float kChanceScale = 20.0f;
    // The cells an explosion hits, as offsets from the cell it is aimed at, in the order it hits
    // them: the cell itself, its four sides, its four corners.
    static constexpr int kExplosionSquare[9][2] = {{0, 0},   {-1, 0}, {1, 0},  {0, -1}, {0, 1},
                                                   {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

    // While one lives on a thread, a blow that may miss deals there what it deals on average
    // (its chance of the rolled power, the rest of a miss's point): the computer's search weighs
    // a sure blow against a long shot by their odds instead of counting on every blow to land.
    class ExpectedOdds {
    public:
        ExpectedOdds();
        ~ExpectedOdds();
        ExpectedOdds(const ExpectedOdds&) = delete;
        ExpectedOdds& operator=(const ExpectedOdds&) = delete;

    private:
        bool previous;
    };

    // Whether a near record first walks its caster up to the position, or lands where it is
    // aimed without a step (a blow turned aside to another being).
    enum class Reach { WalkUp, InPlace };

    // The whole use of `ability` on `position` in `actor`'s turn.
    void Apply(haGameModel& model, haAbility* ability, haPosition* position, haBeing* actor);
    // Applies one record (main or add-on) of `ability` over its area.
    void ParsePurpose(haGameModel& model, haAbility* ability, const haAbility::Info* record,
                      haPosition* position, Reach reach = Reach::WalkUp);
    // Applies one record to one position; the record is a copy the type may adjust before it
    // is stored as a lasting effect.
    void ParseType(haGameModel& model, haBeing* caster, haAbility::Info record, haPosition* position,
                   Reach reach = Reach::WalkUp);
    // Announces the projectile or picture of a record flying from the caster to its targets.
    void UseEffects(haGameModel& model, const haAbility::Info* record, haAbility* ability,
                    haBeing* target);

    // Power before the random spread; `caster` is null for effects, traps and cells.
    float GetPurePower(haBeing* caster, const haAbility::Info& record, haBeing* target);
    // The far end of the random range that starts at `pure`.
    float GetAddinPower(const haAbility::Info& record, haBeing* target, float pure);
    // The rolled health change, doubled for a lucky hit, scaled by the caster side's level.
    float GetPower(haBeing* caster, const haAbility::Info& record, haBeing* target, bool doubled);
    // The luck roll of a harmful hit; a lucky caster gets the luck marker.
    bool TryLuck(haBeing* caster, const haAbility::Info& record);

    // Start-of-turn processing of one being: effects count down, act and end.
    void UpdateRunning(haGameModel& model, haBeing* being);
    // What an ability cell, a trap or a bad cell does to a being entering or staying on it.
    void UpdatePosition(haGameModel& model, haBeing* being, haPosition* position);
    // A mad or uncontrolled being acts by itself.
    void UpdateMadness(haGameModel& model, haBeing* being);
    // Ends every effect of a being at once (at death, or when a summoned being's time is up).
    void FinishEffects(haGameModel& model, haBeing* being);
    // Bad cells count down in turn starts of any being.
    void UpdateBadCellLifetime(haGameModel& model);

    void SetListener(haAbilityControllerListener* boardListener) { listener = boardListener; }
    void SetHistoryListener(haAbilityControllerHistoryListener* history) { historyListener = history; }
    haAbilityControllerListener* GetListener() const { return listener; }
    haAbilityControllerHistoryListener* GetHistoryListener() const { return historyListener; }

private:
    bool Announces(const haGameModel& model) const;
    void NewEffectsLayer(const haGameModel& model);
    void AnnounceTransform(const haGameModel& model, int runtimeId, bool newLayer);
    // Walks the caster up to the cell before `position`; false (and logged) when no step exists.
    bool Approach(haGameModel& model, haBeing* caster, haPosition* position);
    // The type's own effect; returns the position the rest of the resolution uses, or null
    // when the resolution stops here.
    haPosition* ApplyImmediate(haGameModel& model, haBeing* caster, haAbility::Info& record,
                               haPosition* position);
    void Hit(haBeing* caster, const haAbility::Info& record, haBeing* being, bool doubled);
    void StrikeBack(haBeing* caster, haBeing* target);
    haBeing* Summon(haGameModel& model, const haBeing::Info* kind, float health, haPosition* at);
    void Storm(haBeing* target);
    void Perforate(haGameModel& model, haBeing* caster, const haAbility::Info& record, haPosition* position);
    void Explode(haGameModel& model, haBeing* caster, const haAbility::Info& record, haPosition* position);
    void ApplyRecord(haBeing* being, int abilityId);
    // Returns a faded being next to its kept place.
    void ReturnFromFade(haGameModel& model, haBeing* being, const haAbility::Info& fade, haPosition* comeback);
    // Takes a summoned being off the board and out of the queue.
    void Dismiss(haGameModel& model, haBeing* being);
    // Gives a being another kind, keeping its player, place, health and whether it is on the board.
    bool Reshape(haBeing* being, int kindId);
    void RecomputeReach(haGameModel& model, haBeing* being);
    // Ends the effects of every being that died on the board and still carries some.
    void FinishTheFallen(haGameModel& model);

    haAbilityControllerListener* listener = nullptr;
    haAbilityControllerHistoryListener* historyListener = nullptr;
};
