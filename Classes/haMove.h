#pragma once

class haAbility;
class haBeing;
class haPosition;

// One node of the computer opponent's search tree. The pointers of a child point into the
// model its parent searched (for the root's children: the search's copy of the live model,
// moved over to the live model once the search is done), never into the copy in which the
// child's effect was played out.
class haMove {
public:
    enum Kind { Root = 0, MoveTo = 1, UseAbility = 2, OtherSide = 3 };
    // Max: the computer's side acts at this node; Min: the other side does.
    enum class Level : int { Min = 0, Max = 1 };

    // The value a node starts from: nothing explored yet is the worst case for its level.
    static float StartValue(Level level);
    static Level Opposite(Level level);

    // A search root: the computer to act, nothing played.
    static haMove MakeRoot();
    // A child one level below, carrying the cost accumulated so far.
    haMove MakeChild(Kind childKind);

    int kind = Root;
    Level level = Level::Max;
    haPosition* position = nullptr;
    haAbility* ability = nullptr;
    haBeing* being = nullptr;
    haPosition* target = nullptr;
    float cost = 0.0f;
    float value = StartValue(Level::Max);
    haMove* parent = nullptr;
    bool valid = false;
};
