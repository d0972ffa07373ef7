#pragma once
#include "haRelativePointer.h"

class haBeing;
class haAbilityListener;

// One of a being's two abilities in a battle: which content records it applies and who owns it.
class haAbility {
public:
    // The numbers are shared by every battle rule and by the content files; 18 is unused.
    enum class Type : int {
        Health = 0,
        Attack = 1,
        Defense = 2,
        Luck = 3,
        Speed = 4,
        Recovery = 5,
        Teleport = 6,
        Discarding = 7,
        Fate = 8,
        Submission = 9,
        Pass = 10,
        Blocking = 11,
        Freezing = 12,
        Supervision = 13,
        Madness = 14,
        Call = 15,
        Reflection = 16,
        Trap = 17,
        Transform = 19,
        Fade = 20,
        DoubleAttack = 21,
        Rebuff = 22,
        Morale = 23,
        Storm = 24,
        Redirection = 25,
        Pulling = 26,
        Perforator = 27,
        Effect = 28,
        Clone = 29,
        Resurrection = 30,
        BadCell = 31,
        DisenchantNeg = 32,
        DisenchantPos = 33,
        Conversion = 34,
        Uncontrolled = 35,
        Explosion = 36,
        TwoStage = 37,
    };
    enum class Influence : int { Positive = 0, Negative = 1, Both = 2 };
    enum class Purpose : int { Dotted = 0, Neighbor = 1, Massive = 2, Position = 3, Own = 4 };
    enum class Tactic : int { Near = 0, Far = 1, Magic = 2, Self = 3, All = 4 };
    enum class Element : int {
        Faith = 0,
        Dark = 1,
        Training = 2,
        Unrighteousness = 3,
        Water = 4,
        Fire = 5,
        Air = 6,
        Earth = 7,
        Poison = 8,
        Nothing = 9,
    };
    enum class Effect : int { Arrow = 0, Bullet = 1, Faery = 2, Nothing = 3 };

    // One ability or lasting effect as the content describes it. A being's lasting effects are
    // value copies of these records; only `duration` and `linkedId` change in such copies.
    // The defaults double as the empty post-effect slot.
    struct Info {
        int number = -1;
        int id = -1;
        Influence influence = Influence::Negative;
        Type type = Type::Health;
        Purpose purpose = Purpose::Dotted;
        float power = 0.0f;
        float powerSpread = 0.0f;
        Tactic tactic = Tactic::Near;
        int duration = 0;
        float chance = 0.0f;
        Element element = Element::Training;
        // Filled at run time: the kind a transformation restores, or the runtime id of a linked being.
        int linkedId = -1;
        Effect effect = Effect::Nothing;
    };

    explicit haAbility(int slot = 0);

    // Stores the flag and tells the listener, which the board sets only while the owner is selected.
    void SetSelected(bool selected);

    const Info* info = nullptr;
    // Resolved right after the main record, or null.
    const Info* addonInfo = nullptr;
    haRelativePointer<haBeing> owner;
    int slot = 0;
    bool selected = false;
    // Last, next to the being's own listeners: a copy of the live model clears them together.
    haAbilityListener* listener = nullptr;
};
