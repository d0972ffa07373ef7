/*
 * Plays out the use of an ability on a battle model and runs the lasting effects such uses leave
 * on beings. Apply settles which cell the blow lands on, ParsePurpose spreads a record over its
 * area, and ParseType changes one cell through ApplyImmediate and then stores what lasts.
 * UpdateRunning is the other entry: it counts a being's effects down, ends those that run out,
 * then lets its cell and its madness act. Both paths take their numbers from GetPower and clear up
 * after deaths with FinishTheFallen. The model may be the live one or a copy; listeners hear of
 * the root model alone.
 */
#include "haAbilityController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Log.h"
#include "haAbilityControllerHistoryListener.h"
#include "haAbilityControllerListener.h"
#include "haGameController.h"
#include "haGameModel.h"
#include "haPathManager.h"
#include "haRandom.h"
#include "haResourceManager.h"
#include "haSettingsManager.h"

namespace {

// One flag per thread, so a search that turns averaged hits on does not change how a battle on
// another thread rolls its hits.
thread_local bool expectedOdds = false;

using Type = haAbility::Type;
using Info = haAbility::Info;

// Only these types deal or heal damage through the power formula; the rest use their power as is.
bool IsDamage(Type type) {
    switch (type) {
        case Type::Health:
        case Type::Supervision:
        case Type::Trap:
        case Type::Rebuff:
        case Type::Perforator:
        case Type::Resurrection:
        case Type::BadCell:
        case Type::Explosion:
        case Type::TwoStage:
            return true;
        default:
            return false;
    }
}

// Types whose record is never stored on a being after their immediate effect.
bool LeavesLastingEffect(Type type) {
    switch (type) {
        case Type::Trap:
        // A being does carry a Fade record, but ApplyImmediate puts it on the caster itself, so
        // ParseType must not store it a second time.
        case Type::Fade:
        case Type::Perforator:
        case Type::Resurrection:
        case Type::BadCell:
        case Type::Explosion:
        case Type::TwoStage:
            return false;
        default:
            return true;
    }
}

// The four elements form a ring: Faith beats Dark, Dark beats Training, Training beats
// Unrighteousness, Unrighteousness beats Faith. The remaining elements neither beat nor are beaten
// here.
bool ElementBeats(haAbility::Element attacker, haAbility::Element defender) {
    using E = haAbility::Element;
    return (attacker == E::Faith && defender == E::Dark) || (attacker == E::Dark && defender == E::Training) ||
           (attacker == E::Training && defender == E::Unrighteousness) ||
           (attacker == E::Unrighteousness && defender == E::Faith);
}

// A ring of three: Near beats Magic, Magic beats Far, Far beats Near. Self and All stand outside
// it and give no bonus either way.
bool TacticBeats(haAbility::Tactic attacker, haAbility::Tactic defender) {
    using T = haAbility::Tactic;
    return (attacker == T::Near && defender == T::Magic) || (attacker == T::Far && defender == T::Near) ||
           (attacker == T::Magic && defender == T::Far);
}

// A picture to show, never stored: the empty record with an id and the Effect type.
Info Marker(int abilityId) {
    Info marker;
    marker.id = abilityId;
    marker.type = Type::Effect;
    return marker;
}

// The harmful ability now lands on `position`: the slot's target list holds only it.
void Retarget(haGameModel& model, int slot, haPosition* position) {
    // The old list has to go first: Neighbor and Massive records strike what the slot's list
    // holds, so a cell left in it would be hit although the blow was turned aside.
    model.map.ClearTargets(slot);
    model.map.AddTargetPoint(slot, position);
}

// The cell the caster's mirror image lies on, seen from the target.
haPosition* BehindTarget(haGameModel& model, const haBeing* caster, const haPosition* target) {
    // From a caster at (2,3) and a target at (4,3) this gives (6,3), as far behind the target as
    // the caster is in front. The cell can lie off the map, so callers test the result for null.
    return model.map.GetPosition(2 * target->x - caster->position->x, 2 * target->y - caster->position->y);
}

void LayTrap(haPosition* position, const Info& record, int kind) {
    // A trap already on the cell is switched off while its own fields still stand, and the new one
    // is switched on once its fields are filled, so SetTrapValid runs with a complete trap both
    // times.
    if (position->trapValid) position->SetTrapValid(false);
    position->trapKind = kind;
    position->trapPower = record.power;
    position->trapAbility = record.id;
    position->trapLifetime = record.duration;
    position->SetTrapValid(true);
}

void RemoveEffectsOf(haBeing* being, haAbility::Influence influence) {
    // The index stays put after a deletion, because another effect may now sit in the freed place;
    // stepping on would skip it.
    for (int i = 0; i < being->postEffectCount;) {
        if (being->postEffects[i].influence == influence)
            being->DelPostEffect(&being->postEffects[i]);
        else
            ++i;
    }
}

haBeing* FreeSummonedSlot(haGameModel& model) {
    // Null when each summoned slot is taken: the size of this army is the limit for called and
    // cloned beings together.
    for (haBeing& being : model.summoned.beings)
        if (!being.valid) return &being;
    return nullptr;
}

// How often Storm draws a cell before it gives up: as many draws as there are drawable cells.
constexpr int kStormDraws = 64;

}  // namespace

// ---- resolution ----

void haAbilityController::Apply(haGameModel& model, haAbility* ability, haPosition* position, haBeing* actor) {
    if (!ability || !ability->info || !ability->owner || !position || !actor) return;
    haBeing* caster = ability->owner;
    const Info& main = *ability->info;
    const bool harmful = main.influence == haAbility::Influence::Negative;

    haPosition* const chosen = position;
    haBeing* target = position->GetBeing();
    // The three ways to turn a blow aside run in a fixed order, and each looks at the cell the one
    // before it left. Reflection needs a harmful Magic record and sends it to the caster's own
    // cell.
    if (target && target->IsPostEff(Type::Reflection) && main.tactic == haAbility::Tactic::Magic && harmful &&
        caster->position) {
        position = caster->position;
        Retarget(model, ability->slot, position);
    }
    // Redirection is looked for on the actor, not on the target, and works for harmful records of
    // any tactic as long as the cell aimed at holds a being.
    if (position->GetBeing() && actor->IsPostEff(Type::Redirection) && harmful && caster->position) {
        position = caster->position;
        Retarget(model, ability->slot, position);
    }
    // Read again, because either step above may have moved the blow to another cell.
    target = position->GetBeing();
    if (target && harmful) {
        // A conversion is spent by the blow it passes on. If the linked being is dead, off the
        // board or the actor itself, the effect stays and the blow lands where it was going.
        if (Info* conversion = target->GetPostEff(Type::Conversion)) {
            haBeing* linked = model.GetBeing(conversion->linkedId);
            if (linked && linked->valid && IsAlive(linked) && linked != actor && linked->position) {
                target->DelPostEffect(conversion);
                position = linked->position;
                Retarget(model, ability->slot, position);
            }
        }
    }

    // A blow turned aside lands where it was turned: a near striker walks up to the being it
    // chose, never on across the board to the one that takes the blow.
    const Reach reach = position == chosen ? Reach::WalkUp : Reach::InPlace;
    // A turned blow is resolved in place, so the later stages do not walk the caster. The walk
    // towards the chosen being is therefore done here, once, and the use ends if there is no path
    // or the caster does not survive the move.
    const bool walks = main.tactic == haAbility::Tactic::Near || main.purpose == haAbility::Purpose::Neighbor;
    if (reach == Reach::InPlace && walks && chosen->TopBeingAlive() && !caster->IsMoveNeighbor(chosen)) {
        if (!Approach(model, caster, chosen)) return;
        NewEffectsLayer(model);
        if (!IsAlive(caster)) {
            FinishTheFallen(model);
            return;
        }
    }

    // A double attack runs the main record and its addon one extra time before the normal round,
    // and needs a living being on the cell. The normal round below follows even if that being has
    // died meanwhile.
    if (caster->IsPostEff(Type::DoubleAttack) && position->TopBeingAlive()) {
        ParsePurpose(model, ability, ability->info, position, reach);
        if (ability->addonInfo) ParsePurpose(model, ability, ability->addonInfo, position, reach);
    }
    ParsePurpose(model, ability, ability->info, position, reach);
    if (ability->addonInfo && position->GetBeing())
        ParsePurpose(model, ability, ability->addonInfo, position, reach);

    // After a main record of type Health the actor may get its next turn sooner: its queue entry
    // goes to the middle, for instance place 3 of 7, as the division drops the remainder. The main
    // record decides this; an addon of type Health does not count.
    if (caster->valid && main.type == Type::Health && actor->info) {
        if (Random01() < actor->info->morale / kChanceScale) {
            actor->AddPostEffect(Marker(kMoraleMarkerId));
            model.queue.PutCurrentToPos(model.queue.GetCount() / 2);
            NewEffectsLayer(model);
        }
    }
}

void haAbilityController::ParsePurpose(haGameModel& model, haAbility* ability, const Info* record,
                                       haPosition* position, Reach reach) {
    // In each case the picture is announced before the record is applied, while the beings still
    // stand where they were when struck.
    if (!ability || !ability->owner || !record || !position) return;
    haBeing* caster = ability->owner;
    const int slot = ability->slot;
    // ParseType may move beings and recompute lists; walk the area as it was when the use began.
    haPosition* area[haMap::kCells];
    const int areaCount = model.map.targetCount[slot];
    for (int i = 0; i < areaCount; ++i) area[i] = model.map.targetPositions[slot][i];

    switch (record->purpose) {
        // The reach is handed on, so for a single target it is ParseType that walks a near striker
        // up.
        case haAbility::Purpose::Dotted:
            UseEffects(model, record, ability, position->GetBeing());
            ParseType(model, caster, *record, position, reach);
            break;
        case haAbility::Purpose::Neighbor:
            // The caster walks once, towards the chosen cell, and then strikes from where it
            // stands. Cells of the area that are not next to its new place are left out below.
            if (reach == Reach::WalkUp && !caster->IsMoveNeighbor(position)) {
                if (!Approach(model, caster, position)) return;
                NewEffectsLayer(model);
            }
            if (!IsAlive(caster)) {
                FinishTheFallen(model);
                return;
            }
            UseEffects(model, record, ability, position->GetBeing());
            for (int i = 0; i < areaCount; ++i) {
                // In place, the list was narrowed to the cell the blow was turned to, which need
                // not be next to the caster, so adjacency is not asked. The living test is made
                // cell by cell, since an earlier blow of the same use may have killed or moved a
                // being.
                if ((reach == Reach::InPlace || caster->IsMoveNeighbor(area[i])) && area[i]->TopBeingAlive())
                    ParseType(model, caster, *record, area[i], reach);
            }
            break;
        case haAbility::Purpose::Massive:
            UseEffects(model, record, ability, position->GetBeing());
            // Empty cells go through as well: a trap or a bad cell needs no being to be laid.
            for (int i = 0; i < areaCount; ++i) ParseType(model, caster, *record, area[i]);
            break;
        case haAbility::Purpose::Position:
            UseEffects(model, record, ability, position->GetBeing());
            ParseType(model, caster, *record, position);
            break;
        case haAbility::Purpose::Own:
            UseEffects(model, record, ability, position->GetBeing());
            if (caster->position) ParseType(model, caster, *record, caster->position);
            break;
    }
    NewEffectsLayer(model);
}

// Works on its own copy of the record, because ApplyImmediate fills in linkedId and the power may
// be replaced below, while the content's record is shared by later uses.
void haAbilityController::ParseType(haGameModel& model, haBeing* caster, Info record, haPosition* position,
                                    Reach reach) {
    // Asked again for each cell of an area: a caster killed by a strike back part way through does
    // nothing to the cells that remain.
    if (!IsAlive(caster) || !position) return;

    haBeing* target = position->GetBeing();
    if (reach == Reach::WalkUp && record.tactic == haAbility::Tactic::Near && IsAlive(target) &&
        !caster->IsMoveNeighbor(position)) {
        if (!Approach(model, caster, position)) return;
        if (record.purpose != haAbility::Purpose::Neighbor) NewEffectsLayer(model);
        if (!IsAlive(caster)) {
            FinishTheFallen(model);
            return;
        }
    }

    position = ApplyImmediate(model, caster, record, position);
    if (!position) {
        FinishTheFallen(model);
        return;
    }

    // The returned cell decides who carries the lasting record, and it can hold another being than
    // the one aimed at: the caster after a Conversion, the new being after a Call or Clone.
    target = position->GetBeing();
    if (LeavesLastingEffect(record.type) && IsAlive(target)) {
        // A stored duration of 2 gives one more tick: the first countdown leaves 1 and deals, the
        // second leaves 0 and ends silently. A shorter record would end without acting, so it
        // becomes an Effect marker that keeps the id and triggers none of the rules here.
        if (record.duration >= 2) {
            // Later ticks are worked out without a caster, so the caster's attack, its state of
            // health and its side's damage factor have to enter the stored power now.
            if (record.type == Type::Health) record.power = GetPower(caster, record, target, false);
            target->AddPostEffect(record);
        } else {
            Info marker = record;
            marker.type = Type::Effect;
            target->AddPostEffect(marker);
        }
    }
    FinishTheFallen(model);
}

// Does what the record does at once and returns the cell whose being shall carry the lasting part,
// which is the new cell when the target was moved. Null means there is nothing to store, as when a
// summoning fails or the caster fades. It may write linkedId into the record for ParseType to
// store.
haPosition* haAbilityController::ApplyImmediate(haGameModel& model, haBeing* caster, Info& record,
                                                haPosition* position) {
    haBeing* target = position->GetBeing();
    const bool living = IsAlive(target);
    switch (record.type) {
        case Type::Health: {
            if (!living) return position;
            bool doubled = TryLuck(caster, record);
            float power = GetPower(caster, record, target, doubled);
            // A miss still changes health by one point, in the direction of the power, and by
            // nothing when the power is 0.
            const float miss = power < 0.0f ? -1.0f : (power > 0.0f ? 1.0f : 0.0f);
            const bool missed = Random01() > record.chance;
            // With expected odds the outcome is the average of hit and miss: chance 0.8 and power
            // -20 give 0.8 * -20 + 0.2 * -1 = -16.2. The roll above is drawn either way, so both
            // modes take the same number of values from the random stream here.
            if (expectedOdds)
                power = record.chance * power + (1.0f - record.chance) * miss;
            else if (missed)
                power = miss;
            target->ChangeHealth(power, record.id);
            // A miss provokes the strike back too; healing does not.
            if (record.influence == haAbility::Influence::Negative) StrikeBack(caster, target);
            return position;
        }
        case Type::Recovery:
            if (living) model.queue.PutBeingToPos(target->runtimeId, 0);
            return position;
        case Type::Teleport:
            // Never onto a living being: two of them cannot share a cell.
            if (living && target != caster) return nullptr;
            caster->Move(position, true);
            NewEffectsLayer(model);
            return caster->position;
        case Type::Discarding: {
            if (!living) return position;
            haPosition* destination = BehindTarget(model, caster, position);
            // With no cell behind, or a living being on it, the target stays where it is, yet its
            // cell is returned so that the lasting part still reaches it.
            if (!destination || destination->TopBeingAlive()) return position;
            target->Move(destination, false);
            return target->position;
        }
        case Type::Call: {
            // A summoned being needs a cell of its own.
            if (living) return nullptr;
            const haBeing::Info* kind = haResourceManager::Instance()->GetBeingInfo(kCalledKindId);
            if (!kind) {
                eng::Log::error("cannot call a being of kind %d: the content lacks it", kCalledKindId);
                return nullptr;
            }
            // Returning the new being's cell makes ParseType store the Call record on that being.
            // When the record runs out, UpdateRunning sends the being off the board.
            haBeing* called = Summon(model, kind, kind->health, position);
            return called ? called->position.get() : nullptr;
        }
        case Type::Trap:
            LayTrap(position, record, haPosition::kTrapOneShot);
            return position;
        case Type::Transform: {
            if (!living || !caster->info) return position;
            // A being transformed again keeps the kind it will finally change back to.
            const Info* earlier = target->GetPostEff(Type::Transform);
            // A being of kind 3 changed into 7 and then into 9 keeps 3 as the kind to return to,
            // not 7.
            record.linkedId = earlier ? earlier->linkedId : target->info->id;
            const int casterKind = caster->info->id;
            if (Reshape(target, casterKind)) AnnounceTransform(model, target->runtimeId, true);
            return position;
        }
        case Type::Fade:
            if (!caster->position) return nullptr;
            // The caster leaves its old cell before its position is overwritten, or PopBeing would
            // look for it in the wrong place. From then on it is not valid, and position holds the
            // chosen cell, where ReturnFromFade strikes and near which it comes back.
            caster->AddPostEffect(record);
            caster->SetValid(false);
            caster->position->PopBeing(caster->runtimeId);
            caster->position = position;
            return nullptr;
        case Type::Storm:
            if (living) Storm(target);
            return living ? target->position : position;
        case Type::Pulling: {
            if (!living || !caster->position) return position;
            haPosition* near = haGameController::Instance()->GetNearestFreePosition(&model, caster->position);
            if (!near) return position;
            target->Move(near, false);
            NewEffectsLayer(model);
            return target->position;
        }
        case Type::Perforator:
            if (target) Perforate(model, caster, record, position);
            return position;
        case Type::Clone: {
            // Slot and free cell are both looked for before anything changes, so a clone that has
            // no room leaves the model as it was.
            if (!living || !FreeSummonedSlot(model)) return nullptr;
            haPosition* free = haGameController::Instance()->GetNearestFreePosition(&model, position);
            if (!free) return nullptr;
            // The clone starts with the target's present health, not with the full health of its
            // kind.
            haBeing* clone = Summon(model, target->info, target->health, free);
            return clone ? clone->position.get() : nullptr;
        }
        case Type::Resurrection:
            if (target) Hit(caster, record, target, false);
            return position;
        case Type::BadCell:
            LayTrap(position, record, haPosition::kTrapBadCell);
            // A being already on the cell is hurt at once; otherwise it would feel the cell only
            // when UpdatePosition next runs for it.
            if (living) {
                NewEffectsLayer(model);
                Hit(caster, record, target, false);
                NewEffectsLayer(model);
            }
            return position;
        case Type::DisenchantNeg:
            if (!living) return position;
            // The former kind is restored first, because its id is kept in the Transform record,
            // which the removal below may delete.
            if (const Info* transform = target->GetPostEff(Type::Transform)) {
                if (Reshape(target, transform->linkedId)) AnnounceTransform(model, target->runtimeId, false);
            }
            RemoveEffectsOf(target, haAbility::Influence::Negative);
            return position;
        case Type::DisenchantPos:
            if (living) RemoveEffectsOf(target, haAbility::Influence::Positive);
            return position;
        case Type::Conversion:
            if (!living || !caster->position) return position;
            // The caster receives the record, linked to the chosen being: a later harmful blow at
            // the caster is passed on to that being in Apply.
            record.linkedId = target->runtimeId;
            return caster->position;
        case Type::Explosion:
            Explode(model, caster, record, position);
            return position;
        case Type::TwoStage: {
            if (!living) return position;
            // One roll of luck serves both blows. The second falls on the mirrored cell: from
            // (2,3) at a target on (3,3) it strikes (4,3). The being behind does not strike back.
            bool doubled = TryLuck(caster, record);
            Hit(caster, record, target, doubled);
            StrikeBack(caster, target);
            haPosition* behind = BehindTarget(model, caster, position);
            if (behind && behind->TopBeingAlive()) Hit(caster, record, behind->GetBeing(), doubled);
            return position;
        }
        default:
            // Stat changes, control effects and markers act only while they last.
            return position;
    }
}

// Tells the listener which pictures to show and changes nothing in the battle. A record with no
// picture, or a model that is not announced, ends here.
void haAbilityController::UseEffects(haGameModel& model, const Info* record, haAbility* ability, haBeing* target) {
    if (!Announces(model) || !target || !record || !ability || !ability->owner ||
        record->effect == haAbility::Effect::Nothing)
        return;
    haBeing* caster = ability->owner;
    const int fromId = caster->runtimeId;
    const bool faery = record->effect == haAbility::Effect::Faery;
    const bool massive = record->purpose == haAbility::Purpose::Massive;
    if (!massive && record->purpose != haAbility::Purpose::Neighbor) {
        listener->OnAbilityEffect(fromId, target->runtimeId, record->effect);
        listener->OnNewEffectsLayer();
        return;
    }
    const int slot = ability->slot;
    for (int i = 0; i < model.map.targetCount[slot]; ++i) {
        haPosition* position = model.map.targetPositions[slot][i];
        haBeing* struck = position->GetBeing();
        // A massive record shows its picture on dead beings too; a neighbour record shows it on
        // living ones next to the caster.
        bool shown = massive ? struck != nullptr : caster->IsMoveNeighbor(position) && IsAlive(struck);
        if (!shown) continue;
        listener->OnAbilityEffect(fromId, struck->runtimeId, record->effect);
        // Faery effects of an area play together, arrows and bullets one after another.
        if (!faery) listener->OnNewEffectsLayer();
    }
    if (faery) listener->OnNewEffectsLayer();
}

// Makes a single Move to the second cell of the path and reports whether there was one. ParseType
// strikes right afterwards without measuring the distance again, so it relies on that cell being
// next to the target. The step is taken out of the path before ClearLists empties it.
bool haAbilityController::Approach(haGameModel& model, haBeing* caster, haPosition* position) {
    haPosition* step = nullptr;
    if (caster->position) {
        haPathManager* finder = haPathManager::Instance();
        finder->FindPath(model.map, caster->position, position);
        if (finder->pathCount >= 2) step = finder->path[1];
        finder->ClearLists();
    }
    ENG_CHECK(step != nullptr, "path not valid");
    if (!step) return false;
    caster->Move(step, false);
    return true;
}

// A certain blow: no chance is rolled here, and luck counts if the caller has already rolled it
// and passes it in.
void haAbilityController::Hit(haBeing* caster, const Info& record, haBeing* being, bool doubled) {
    being->ChangeHealth(GetPower(caster, record, being, doubled), record.id);
}

// The two answers are independent and may both fall on the caster. Supervision works at any
// distance, Rebuff needs the two to be neighbours. No caster is passed to GetPower, so the
// target's attack and remaining health do not scale them.
void haAbilityController::StrikeBack(haBeing* caster, haBeing* target) {
    if (const Info* supervision = target->GetPostEff(Type::Supervision))
        caster->ChangeHealth(GetPower(nullptr, *supervision, caster, false), supervision->id);
    const Info* rebuff = target->GetPostEff(Type::Rebuff);
    if (rebuff && target->IsMoveNeighbor(caster->position))
        caster->ChangeHealth(GetPower(nullptr, *rebuff, caster, false), rebuff->id);
}

haBeing* haAbilityController::Summon(haGameModel& model, const haBeing::Info* kind, float health, haPosition* at) {
    haBeing* being = FreeSummonedSlot(model);
    if (!being) return nullptr;
    // A reused slot starts afresh. Its previous occupant may still hold a turn: a corpse pushed off
    // a full stack goes off the board without leaving the queue, and one stripped of its summoned
    // time never leaves it when it dies.
    while (being->postEffectCount > 0) being->DelPostEffect(&being->postEffects[0]);
    model.queue.RemoveFromQueue(being);
    being->Init(&model.summoned, at, kind, health);
    at->PushBeing(being);
    // PushBeing may leave the new being off the top of the cell. The slot is then made free again,
    // and as the queue has not been given the being yet, nothing else needs undoing.
    if (at->GetBeing() != being) {
        being->valid = false;
        being->position = nullptr;
        return nullptr;
    }
    being->SetValid(true);
    model.queue.AddToQueue(being);
    return being;
}

void haAbilityController::Storm(haBeing* target) {
    haMap* map = target->position ? target->position->GetMap() : nullptr;
    if (!map) return;
    for (int draw = 0; draw < kStormDraws; ++draw) {
        int k = static_cast<int>(RandomRange(0.0f, static_cast<float>(haMap::kCells)));
        // Row k div 9, not div 7: the afoul home row is never drawn.
        haPosition* cell = map->GetPosition(k % haMap::kColumns, k / haMap::kRows);
        // A corpse does not block the cell. If the draws run out before a cell without a living
        // being turns up, the target stays where it was.
        if (cell && !cell->TopBeingAlive()) {
            target->Move(cell, true);
            return;
        }
    }
}

void haAbilityController::Perforate(haGameModel& model, haBeing* caster, const Info& record, haPosition* position) {
    if (!caster->position) return;
    const int dx = position->x - caster->position->x;
    const int dy = position->y - caster->position->y;
    // The longer axis sets the number of steps, so the line advances one full cell along it each
    // time. From (1,1) to (4,2) there are 3 steps of (1, 0.33): cells (2,1) and (3,2) are crossed,
    // then the target is reached. Zero steps, when the caster aims at its own cell, must not reach
    // the divisions below.
    const int steps = std::max(std::abs(dx), std::abs(dy));
    if (steps > 0) {
        const float stepX = static_cast<float>(dx) / static_cast<float>(steps);
        const float stepY = static_cast<float>(dy) / static_cast<float>(steps);
        float px = static_cast<float>(caster->position->x) + stepX;
        float py = static_cast<float>(caster->position->y) + stepY;
        // The line reaches the target after `steps` advances.
        for (int i = 0; i < steps; ++i) {
            haPosition* cell = model.map.GetPosition(RoundHalfAway(px), RoundHalfAway(py));
            if (!cell || cell == position) break;
            if (cell->TopBeingAlive()) Hit(caster, record, cell->GetBeing(), false);
            px += stepX;
            py += stepY;
        }
    }
    // The target is struck outside the loop, so it is hit once, and unlike the beings on the way
    // it need not be alive.
    if (haBeing* target = position->GetBeing()) Hit(caster, record, target, false);
}

void haAbilityController::Explode(haGameModel& model, haBeing* caster, const Info& record, haPosition* position) {
    // No side is asked: friends and the caster itself are hit when they stand in the square. Cells
    // off the map come back null and are passed over.
    for (const auto& offset : kExplosionSquare) {
        haPosition* cell = model.map.GetPosition(position->x + offset[0], position->y + offset[1]);
        if (cell && cell->TopBeingAlive()) Hit(caster, record, cell->GetBeing(), false);
    }
}

// ---- power ----

float haAbilityController::GetPurePower(haBeing* caster, const Info& record, haBeing* target) {
    // Power -20 with attack 50 gives -30, defence 20 makes it -24, a beaten element -36, and a
    // caster at 55 of 100 health leaves 60 %, -21.6. Without a caster the steps for attack and
    // health are left out.
    if (!IsDamage(record.type) || !target || !target->info) return record.power;
    float p = record.power;
    if (caster) p = p + p * caster->GetAttack() * 0.01f;
    p = p - p * target->GetDefense() * 0.01f;

    // The target's first ability stands for its own element and tactic. Beating both gives a
    // factor of 2, since the bonuses are added and not multiplied.
    const Info* guard = target->abilities[0].info;
    float factor = guard && ElementBeats(record.element, guard->element) ? 1.5f : 1.0f;
    if (guard && TacticBeats(record.tactic, guard->tactic)) factor += 0.5f;
    const bool magicOnEarth = record.tactic == haAbility::Tactic::Magic && guard &&
                              guard->element == haAbility::Element::Earth;
    const bool poisonOnUndead =
        record.element == haAbility::Element::Poison && target->info->type == haBeing::Type::Undead;
    // Magic on earth and poison on undead together still take off a single 0.5.
    if (magicOnEarth || poisonOnUndead) factor -= 0.5f;
    if (factor < 0.0f) factor = 0.0f;
    p = p * factor;

    if (caster && caster->info && caster->info->health > 0.0f) {
        // A caster at 55 % health deals 60 %.
        double tenths = std::ceil(10.0 * caster->health / caster->info->health);
        p = static_cast<float>(p * tenths * 0.1);
    }
    return ClampHealthChange(target, p);
}

float haAbilityController::GetAddinPower(const Info& record, haBeing* target, float pure) {
    // Gives the far end of the range GetPower draws from, with the spread scaled as the power was.
    // Power -20, spread 5 and a pure power of -30 give -30 - 30 * 5 / 20 = -37.5.
    if (!IsDamage(record.type) || !target || !target->info) return record.power;
    double spread = pure;
    // A record of power 0 has no spread to scale (and must not divide by zero).
    if (record.power != 0.0f)
        spread = static_cast<double>(pure) + static_cast<double>(pure) * record.powerSpread / std::fabs(record.power);
    return ClampHealthChange(target, static_cast<float>(spread));
}

// Keeps the former value so that guards can be nested: leaving an inner one does not switch
// expected odds off for the outer one.
haAbilityController::ExpectedOdds::ExpectedOdds() : previous(expectedOdds) { expectedOdds = true; }

haAbilityController::ExpectedOdds::~ExpectedOdds() { expectedOdds = previous; }

// Draws between the pure power and its spread end, then doubles for luck, then applies the damage
// factor of the caster's side. The clamp is repeated last, because the doubling and the factor can
// carry the value past the limit again.
float haAbilityController::GetPower(haBeing* caster, const Info& record, haBeing* target, bool doubled) {
    if (!IsDamage(record.type) || !target || !target->info) return record.power;
    float pure = GetPurePower(caster, record, target);
    float spread = GetAddinPower(record, target, pure);
    float v = RandomRange(spread, pure);
    if (doubled) v = 2.0f * v;
    if (caster) v = v * haSettingsManager::Instance()->DamageFactor(caster->GetSide());
    return ClampHealthChange(target, v);
}

bool haAbilityController::TryLuck(haBeing* caster, const Info& record) {
    // Healing returns before the roll and so takes no value from the random stream. A success also
    // leaves the luck marker on the caster.
    if (record.influence != haAbility::Influence::Negative || !caster || !caster->info) return false;
    if (Random01() >= caster->info->luck / kChanceScale) return false;
    caster->AddPostEffect(Marker(kLuckMarkerId));
    return true;
}

// ---- lasting effects ----

void haAbilityController::UpdateRunning(haGameModel& model, haBeing* being) {
    // What an ended effect calls for is noted in flags and done after the loop, because dismissing
    // or reshaping the being while its effect list is being walked could disturb the walk.
    if (!being) return;
    bool summonEnded = false;
    bool controlReturned = false;
    int revertKind = -1;
    for (int i = 0; i < being->postEffectCount;) {
        // Tested before each effect, since a tick or a Fate that has just ended may have killed
        // the being; FinishEffects then clears the rest.
        if (!IsAlive(being)) {
            FinishEffects(model, being);
            break;
        }
        Info& effect = being->postEffects[i];
        effect.duration -= 1;
        if (effect.duration > 0) {
            // An effect stored with duration d deals on d - 1 turn starts; the last one is silent.
            if (effect.type == Type::Health) being->ChangeHealth(GetPower(nullptr, effect, being, false), effect.id);
            ++i;
            continue;
        }
        // The place to return to is found before the effect is deleted, so that a fade with no
        // free cell can be kept.
        haPosition* comeback = nullptr;
        if (effect.type == Type::Fade) {
            comeback = being->position ? haGameController::Instance()->GetNearestFreePosition(&model, being->position)
                                       : nullptr;
            if (!comeback) {
                // Nowhere to come back to: stay faded and try again at the next turn start.
                effect.duration = 1;
                ++i;
                continue;
            }
        }
        // Copied first, because effect refers into the list that DelPostEffect changes.
        const Info ended = effect;
        being->DelPostEffect(&effect);
        switch (ended.type) {
            case Type::Fate:
                being->ChangeHealth(-being->health, ended.id);
                break;
            case Type::Call:
            case Type::Clone:
                summonEnded = true;
                break;
            case Type::Transform:
                revertKind = ended.linkedId;
                break;
            case Type::Fade:
                ReturnFromFade(model, being, ended, comeback);
                break;
            case Type::Madness:
            case Type::Uncontrolled:
            case Type::Submission:
                controlReturned = true;
                break;
            default:
                break;
        }
    }
    NewEffectsLayer(model);

    if (summonEnded) {
        Dismiss(model, being);
        FinishEffects(model, being);
    } else {
        bool reverted = revertKind >= 0 && Reshape(being, revertKind);
        if (reverted) AnnounceTransform(model, being->runtimeId, true);
        // Has to come before UpdateMadness, which picks its victim from the target list rebuilt
        // here.
        if (controlReturned || (reverted && IsAlive(being))) RecomputeReach(model, being);
        // A faded being is off the board: its kept place does nothing to it and it cannot act.
        if (IsAlive(being) && being->valid) {
            UpdatePosition(model, being, being->position);
            UpdateMadness(model, being);
        }
    }
    FinishTheFallen(model);
    model.map.UpdateCaptureFlag();
    UpdateBadCellLifetime(model);
}

void haAbilityController::UpdatePosition(haGameModel& model, haBeing* being, haPosition* position) {
    if (!being || !position) return;
    // The ability of the cell itself acts first, then a trap lying on it if the being still lives.
    // A one-shot trap is gone afterwards, while a bad cell stays until its lifetime has run out.
    if (IsAlive(being) && position->info && position->info->type == haPosition::Type::Ability) {
        NewEffectsLayer(model);
        ApplyRecord(being, position->info->abilityId);
        NewEffectsLayer(model);
    }
    if (!IsAlive(being) || !position->trapValid) return;
    NewEffectsLayer(model);
    ApplyRecord(being, position->trapAbility);
    if (position->trapKind == haPosition::kTrapOneShot) position->SetTrapValid(false);
    NewEffectsLayer(model);
}

void haAbilityController::ApplyRecord(haBeing* being, int abilityId) {
    const Info* record = haResourceManager::Instance()->GetAbilityInfo(abilityId);
    if (!record) {
        eng::Log::error("a cell or trap applies ability %d, which the content lacks", abilityId);
        return;
    }
    // Whatever its type, the record acts as a plain change of health: no chance is rolled and
    // nothing lasting is stored.
    being->ChangeHealth(GetPower(nullptr, *record, being, false), record->id);
}

void haAbilityController::UpdateMadness(haGameModel& model, haBeing* being) {
    if (!IsAlive(being) || !being->valid || !being->position) return;
    if (!being->IsPostEff(Type::Madness) && !being->IsPostEff(Type::Uncontrolled)) return;

    // Takes the closest occupied cell from the first ability's list; of two equally close ones the
    // earlier in the list wins. The list must be the one built for this being.
    haPosition* nearest = nullptr;
    int nearestDistance = haMap::kSearchBound;
    for (int i = 0; i < model.map.targetCount[0]; ++i) {
        haPosition* candidate = model.map.targetPositions[0][i];
        if (!candidate->GetBeing()) continue;
        int distance = SquaredDistance(candidate, being->position);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = candidate;
        }
    }
    if (nearest) {
        NewEffectsLayer(model);
        Apply(model, &being->abilities[0], nearest, being);
        return;
    }

    // With nobody to strike, the being moves instead: a Far one to a free position the model
    // picks, another towards the nearest enemy.
    haPosition* destination = nullptr;
    const Info* first = being->abilities[0].info;
    if (first && first->tactic == haAbility::Tactic::Far) {
        destination = model.GetFreePosition(being);
    } else if (haBeing* enemy = model.GetNearestEnemy(being)) {
        destination = model.GetNearestPosition(being, enemy);
    }
    if (!destination) return;
    being->Move(destination, false);
    NewEffectsLayer(model);
    FinishTheFallen(model);
}

void haAbilityController::FinishEffects(haGameModel& model, haBeing* being) {
    if (!being) return;
    // Each record is copied and removed before it is acted on, so the list shrinks with every
    // pass. A summoned being leaves the board here, and a transformed one gets its former kind
    // back.
    while (being->postEffectCount > 0) {
        const Info effect = being->postEffects[0];
        being->DelPostEffect(&being->postEffects[0]);
        if (effect.type == Type::Call || effect.type == Type::Clone) {
            Dismiss(model, being);
        } else if (effect.type == Type::Transform && being->valid) {
            // Reach only matters for a being that can still act; a corpse's would overwrite the
            // acting being's lists.
            if (Reshape(being, effect.linkedId) && IsAlive(being)) RecomputeReach(model, being);
        }
    }
}

void haAbilityController::UpdateBadCellLifetime(haGameModel& model) {
    // Lifetimes drop by one per call, and UpdateRunning calls this for one being at a time: a
    // lifetime of 3 lasts three such calls, not three rounds of the whole queue.
    if (model.map.badCells == 0) return;
    for (int x = 0; x < haMap::kColumns; ++x) {
        for (int y = 0; y < haMap::kRows; ++y) {
            haPosition& cell = model.map.positions[x][y];
            if (!cell.trapValid || cell.trapKind != haPosition::kTrapBadCell) continue;
            cell.trapLifetime -= 1;
            if (cell.trapLifetime <= 0) cell.SetTrapValid(false);
        }
    }
}

void haAbilityController::ReturnFromFade(haGameModel& model, haBeing* being, const Info& fade, haPosition* comeback) {
    // Whoever lives on the chosen cell loses as much health as the returning being has: one
    // returning with 40 deals 40. The comeback cell was picked beforehand, so the being lands
    // there even if this blow kills the occupant.
    haBeing* occupant = being->position ? being->position->GetBeing() : nullptr;
    if (IsAlive(occupant)) occupant->ChangeHealth(-being->health, fade.id);
    being->SetValid(true);
    being->Move(comeback, false);
    RecomputeReach(model, being);
}

void haAbilityController::Dismiss(haGameModel& model, haBeing* being) {
    // The turn is taken away before the valid test, because a being already off the board can
    // still stand in the queue.
    model.queue.RemoveFromQueue(being);
    if (!being->valid) return;
    being->SetValid(false);
    if (being->position) being->position->PopBeing(being->runtimeId);
}

bool haAbilityController::Reshape(haBeing* being, int kindId) {
    const haBeing::Info* kind = haResourceManager::Instance()->GetBeingInfo(kindId);
    if (!kind) {
        eng::Log::error("being %d cannot change into kind %d: the content lacks it", being->runtimeId, kindId);
        return false;
    }
    const bool onBoard = being->valid;
    // Health is handed on in points, not as a share of the new kind's full health. The valid flag
    // is put back afterwards, so changing shape neither brings a being onto the board nor takes it
    // off.
    being->Init(being->player, being->position, kind, being->health);
    being->valid = onBoard;
    return true;
}

void haAbilityController::RecomputeReach(haGameModel& model, haBeing* being) {
    haGameController* controller = haGameController::Instance();
    // The target lists belong to the map, one per ability slot, and not to the being, so this
    // replaces the lists of whichever being had them before.
    controller->UpdateMovePositions(&model, being);
    controller->UpdateBeingTargets(&model, being);
    // The side belongs to the live turn; a simulated copy must not change it.
    if (model.IsRoot()) controller->UpdateSide();
}

void haAbilityController::FinishTheFallen(haGameModel& model) {
    haPlayer* armies[] = {&model.humans, &model.afoul, &model.summoned};
    for (haPlayer* army : armies) {
        for (haBeing& being : army->beings) {
            // An area blow or a strike back can fell beings of several armies, so each army is
            // swept. FinishEffects empties the effect list, which keeps a corpse from being
            // handled again on the next sweep.
            if (being.valid && !IsAlive(&being) && being.postEffectCount > 0) FinishEffects(model, &being);
        }
    }
}

// ---- announcements ----

bool haAbilityController::Announces(const haGameModel& model) const { return listener && model.IsRoot(); }

void haAbilityController::NewEffectsLayer(const haGameModel& model) {
    if (Announces(model)) listener->OnNewEffectsLayer();
}

void haAbilityController::AnnounceTransform(const haGameModel& model, int runtimeId, bool newLayer) {
    // Changes of shape in copies stay silent. On the live model the history listener is told even
    // when no board listener is set.
    if (!model.IsRoot()) return;
    if (listener) {
        listener->OnTransform(runtimeId);
        if (newLayer) listener->OnNewEffectsLayer();
    }
    if (historyListener) historyListener->OnTransform(runtimeId);
}
