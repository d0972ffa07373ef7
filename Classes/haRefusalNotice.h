#pragma once
#include "scene/Geometry.h"

namespace eng {
class Label;
class Node;
}  // namespace eng

// Tells the player in one short line why a touch did nothing, with a soft "no" sound: the
// line stands on a plate near the place touched, lingers a moment and fades. A new notice
// replaces the one still shown, so quick taps never pile lines up.
//
//     haRefusalNotice::Show(this, notice, kOutOfReachString, cellCentre, -0.45f * W, 0.45f * W, 30);
class haRefusalNotice {
public:
    static constexpr float kShownSeconds = 1.4f;
    static constexpr float kFadeSeconds = 0.4f;

    // `current` holds the notice on `parent`, null when none; the line is centred at `at` and
    // moved sideways to stay within `left` .. `right` of the parent.
    static void Show(eng::Node* parent, eng::Label*& current, int stringId, eng::Vec2 at, float left, float right,
                     int zOrder);
    // Takes the notice off its parent at once.
    static void Remove(eng::Label*& current);
};
