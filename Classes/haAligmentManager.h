#pragma once
#include "haSingleton.h"
#include "scene/Geometry.h"

// The screen metrics every screen lays out by: the design size, the three font sizes and the
// layout scale. Fixed for the run.
class haAligmentManager : public haSingleton<haAligmentManager> {
public:
    // The point at fractions of the design size, e.g. At(0.5f, 0.91f) for a title.
    eng::Vec2 At(float widthFraction, float heightFraction) const;

    const eng::Size size{640, 960};
    // Names and button captions.
    const float labelFontSize = 68;
    // Body text.
    const float textFontSize = 32;
    const float titleFontSize = 100;
    // Applied to picture scales and font sizes.
    const float scale = 1.0f;

    // The one cell of the board, of every row of beings and of the map previews, 0.1375 W.
    static constexpr float kCellWidthFraction = 0.1375f;
    float Cell() const { return kCellWidthFraction * size.width; }
};
