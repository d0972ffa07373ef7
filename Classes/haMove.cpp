/*
 * Builds search nodes whose levels alternate between Max and Min, each child starting from the
 * worst value for its level and linked to its parent.
 */
#include "haMove.h"

#include <limits>

float haMove::StartValue(Level level) {
    const float infinity = std::numeric_limits<float>::infinity();
    return level == Level::Max ? -infinity : infinity;
}

haMove::Level haMove::Opposite(Level level) {
    return level == Level::Max ? Level::Min : Level::Max;
}

haMove haMove::MakeRoot() {
    return haMove();
}

haMove haMove::MakeChild(Kind childKind) {
    haMove child;
    child.kind = childKind;
    child.level = Opposite(level);
    child.cost = cost;
    child.value = StartValue(child.level);
    // The child keeps this node's address, so the node must not move or die while the link is
    // used.
    child.parent = this;
    child.valid = true;
    return child;
}
