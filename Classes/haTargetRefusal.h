#pragma once
#include "haAbility.h"

class haBeing;
class haGameModel;
class haPosition;

// Why a touched cell is no use for the armed ability of the acting being, so that a tap that
// the rules ignore can still be answered. Reads the reach and target lists the rules computed
// for the turn; changes nothing.
class haTargetRefusal {
public:
    enum class Reason {
        None,
        OutOfReach,
        // A near ability reaches beings inside the move range only, not those just beside it.
        BeyondTheMove,
        // A ranged ability cannot be used while a foe stands next to the shooter.
        TooCloseForBow,
        TooCloseToShoot,
        NotAgainstOwnSide,
        OnlyForOwnSide,
        OnlyOnItself,
        Blocked,
        NotHere,
        // With no ability armed: an empty cell beyond the walk.
        TooFarToWalk,
        // With no ability armed: a being of the acting side other than the one acting.
        NotItsTurn,
    };

    // None when the cell is a target of the ability or a free cell the actor may walk to.
    static Reason For(const haGameModel& model, const haBeing& actor, const haAbility& ability,
                      const haPosition& cell);
    // The same with no ability armed: None when the actor walks to the cell, or when one of its
    // abilities reaches the foe on it (the tap arms that ability). For a foe nothing reaches,
    // the first ability's own reason, slot 0 first.
    static Reason ForUnarmed(const haGameModel& model, const haBeing& actor, const haPosition& cell);

private:
    static bool IsCellAimed(haAbility::Type type);
    static bool BesideAFreeMove(const haGameModel& model, const haPosition& cell);
};
