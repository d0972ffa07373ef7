#pragma once
#include "haSingleton.h"
#include "scene/Geometry.h"

// The screen metrics every screen lays out by: the design size, the three font sizes and the
// layout scale. The width is always 640; the height follows the screen's shape from 960 (2:3,
// and every wider screen, tablets) to the tallest phone laid out without bars (9:21), so a
// tall phone's extra height is the game's to use.
class haAligmentManager : public haSingleton<haAligmentManager> {
public:
    static constexpr float kWidth = 640;
    static constexpr float kShortestHeight = 960;
    static constexpr float kTallestHeight = kWidth * 21 / 9;
    // A player reads nothing smaller than 12 CSS pixels on a 360-pixel-wide phone, and taps
    // nothing smaller than 44: in design units, whose width is 640 at any screen's width.
    static constexpr float kSmallestTextSize = 12 * kWidth / 360;
    static constexpr float kSmallestTarget = 44 * kWidth / 360;

    // Fitted to the director's frame as it is now.
    haAligmentManager();

    // The point at fractions of the design size, e.g. At(0.5f, 0.91f) for a title.
    eng::Vec2 At(float widthFraction, float heightFraction) const;
    // A distance at fractions of the shortest design, for what is laid out inside a picture of
    // fixed size (a panel, a map), which a taller screen does not stretch.
    eng::Vec2 Offset(float widthFraction, float heightFraction) const;
    // The height a screen taller than 2:3 adds, 0 on a tablet.
    float ExtraHeight() const { return size.height - kShortestHeight; }

    // 9:16 phones and taller: screens that have a tall layout use it from this extra height on.
    static constexpr float kTallExtraHeight = 150;
    bool IsTall() const { return ExtraHeight() >= kTallExtraHeight; }

    // The design size for the director's frame now; true when it changed.
    bool FitToFrame();

    eng::Size size{kWidth, kShortestHeight};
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
