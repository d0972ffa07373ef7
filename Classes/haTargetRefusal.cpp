/*
 * Finds the reason to give for a touched cell by running through the rules from the general to the
 * particular, where the first that fits is the answer. For judges one ability; ForUnarmed settles
 * the cases that need no ability and then asks For about each ability of the actor. Both take the
 * target lists and moveable flags of the map as given, so these must already be computed for the
 * acting being.
 */
#include "haTargetRefusal.h"

#include "haBeing.h"
#include "haGameModel.h"
#include "haPosition.h"

bool haTargetRefusal::IsCellAimed(haAbility::Type type) {
    using Type = haAbility::Type;
    return type == Type::Teleport || type == Type::Call || type == Type::Trap || type == Type::Fade ||
           type == Type::BadCell || type == Type::Explosion;
}

// True if at least one neighbouring cell is in walking reach and holds no living being. Steps that
// lead to no cell are skipped.
bool haTargetRefusal::BesideAFreeMove(const haGameModel& model, const haPosition& cell) {
    for (const auto& step : haMap::kNeighbourSteps) {
        const haPosition* next = model.map.GetPosition(cell.x + step[0], cell.y + step[1]);
        if (next && next->moveable && !IsAlive(next->GetBeing())) return true;
    }
    return false;
}

haTargetRefusal::Reason haTargetRefusal::For(const haGameModel& model, const haBeing& actor,
                                             const haAbility& ability, const haPosition& cell) {
    if (!ability.info) return Reason::None;
    const haAbility::Info& info = *ability.info;
    // Everything below deals with cells the rules have already turned down for this slot.
    if (model.map.IsTarget(ability.slot, &cell)) return Reason::None;
    const haBeing* standing = cell.GetBeing();
    const bool living = IsAlive(standing);
    // The controller walks there instead.
    if (!living && cell.moveable) return Reason::None;
    if (actor.IsPostEff(haAbility::Type::Blocking)) return Reason::Blocked;
    if (IsCellAimed(info.type)) return Reason::NotHere;
    // Past this line standing is a living being, so it can be dereferenced.
    if (!living) return info.type == haAbility::Type::Resurrection ? Reason::NotHere : Reason::OutOfReach;
    if (info.tactic == haAbility::Tactic::Self) return Reason::OnlyOnItself;
    if (info.influence != haAbility::Influence::Both) {
        // Any influence other than Positive and Both is treated as harmful here.
        const bool helps = info.influence == haAbility::Influence::Positive;
        const bool ally = standing->GetSide() == actor.GetSide();
        if (helps && !ally) return Reason::OnlyForOwnSide;
        if (!helps && ally) return Reason::NotAgainstOwnSide;
    }
    switch (info.tactic) {
        // A lit cell beside the being looks like a place to strike from; say why it is not.
        case haAbility::Tactic::Near: return BesideAFreeMove(model, cell) ? Reason::BeyondTheMove : Reason::OutOfReach;
        case haAbility::Tactic::Far:
            // The rules empty a ranged slot's targets only when a foe is adjacent.
            if (model.map.targetCount[ability.slot] == 0)
                return info.effect == haAbility::Effect::Arrow ? Reason::TooCloseForBow : Reason::TooCloseToShoot;
            return Reason::NotHere;
        default: return Reason::NotHere;
    }
}

haTargetRefusal::Reason haTargetRefusal::ForUnarmed(const haGameModel& model, const haBeing& actor,
                                                    const haPosition& cell) {
    const haBeing* standing = cell.GetBeing();
    if (!IsAlive(standing)) {
        // A living being can be on the cell even though GetBeing gave none alive; such a cell gets
        // no refusal.
        if (cell.AnyBeingAlive()) return Reason::None;
        return cell.moveable ? Reason::None : Reason::TooFarToWalk;
    }
    if (standing == &actor) return Reason::None;
    if (standing->GetSide() == actor.GetSide()) return Reason::NotItsTurn;
    // Stays the answer when the actor has no usable ability or each one says only NotHere.
    Reason first = Reason::OutOfReach;
    bool told = false;
    for (const haAbility& ability : actor.abilities) {
        if (!ability.info) continue;
        // The loop runs on after a reason is found, because a later ability may still reach the
        // foe: slot 0 may give BeyondTheMove, yet a hit in slot 1 makes the result None.
        if (model.map.IsTarget(ability.slot, &cell)) return Reason::None;
        // "Cannot be used here" says nothing about a foe to someone who armed nothing.
        const Reason reason = For(model, actor, ability, cell);
        // For cannot return None at this point, since the being is alive, the ability has its info
        // and the target test has just failed.
        if (!told && reason != Reason::NotHere) {
            first = reason;
            told = true;
        }
    }
    return first;
}
