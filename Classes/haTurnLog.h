#pragma once
#include <string>
#include <vector>

// What the beings of a battle did, turn by turn, as the board hears it: who acted, whether it
// walked, and every change of health and every lasting effect with the ability that made it.
// Kinds of beings and abilities are kept, not run-time ids, so a being that falls or changes
// shape later is still told as it was. Composes the turn before the current one as one line in
// the current language.
//
//     log.BeginTurn(129, 259, 260);   // the goblin and its two abilities
//     log.Walked();
//     log.Changed(101, -14, false, 259);
//     log.BeginTurn(101, 203, 204);
//     log.LastTurn();                 // "Goblin walks, Rusty Knife: Archer -14"
class haTurnLog {
public:
    static constexpr int kWalksString = 1978;
    static constexpr int kWaitsString = 1979;
    static constexpr int kFallsString = 1980;
    static constexpr int kTitleString = 1981;
    static constexpr int kNoTurnString = 1982;

    // A being's turn begins: what is heard until the next one belongs to it (also the effects
    // at the start of the next being's turn, each told by what caused it).
    void BeginTurn(int actorKind, int firstAbility, int secondAbility);
    // The acting being stepped.
    void Walked();
    // A being's health changed by `delta` (0 for a lasting effect put on it).
    void Changed(int beingKind, float delta, bool dead, int abilityId);
    // A turn taken back makes what was heard untrue.
    void Clear();

    bool HasLastTurn() const { return last.actor >= 0; }
    // The turn before the current one; the words for "no turn yet" when there was none.
    std::string LastTurn() const;

private:
    struct Change {
        int being;
        float delta;
        bool dead;
        int ability;
    };
    struct Turn {
        int actor = -1;
        int abilities[2] = {-1, -1};
        bool walked = false;
        std::vector<Change> changes;
    };
    static std::string Describe(const Turn& turn);
    // "Rusty Knife: Archer -14, Goblin -3 (falls)" for the changes the ability made.
    static std::string Group(const Turn& turn, int ability);

    Turn current;
    Turn last;
};
