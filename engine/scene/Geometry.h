/*
 * Small value types for positions, sizes, rectangles, colours and 2D affine transforms, with the
 * arithmetic that layout, hit tests and drawing need. Transforms chain from parent to child by
 * multiplication, inverse() leads back from the outer space to the inner one, and applyToRect()
 * gives the bounds of a transformed rectangle. The operations return new values and leave their
 * operands unchanged.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

// Points and vectors in design units (origin bottom left, y up) unless a name says otherwise.
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vec2 operator+(const Vec2& other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(const Vec2& other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    // Exact comparison of both floats, with no tolerance: results of different calculations may
    // differ by a rounding error.
    constexpr bool operator==(const Vec2& other) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& other) const { return (*this - other).length(); }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float widthValue, float heightValue) : width(widthValue), height(heightValue) {}
    constexpr bool operator==(const Size& other) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : origin(x, y), size(width, height) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    // Edges count as inside, so a touch on the border of a button hits it.
    constexpr bool containsPoint(const Vec2& point) const {
        // A rectangle of zero size still contains its origin; one with a negative width or height
        // contains no point.
        return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
    }
    constexpr bool operator==(const Rect& other) const = default;
};

struct Color3B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    constexpr bool operator==(const Color3B& other) const = default;
};

struct Color4B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    constexpr bool operator==(const Color4B& other) const = default;
};

// The colour with an opacity 0..1 as its alpha, as the backends draw it.
constexpr Color4B withOpacity(const Color3B& color, float opacity) {
    // Clamping keeps the product within what a byte can hold, and adding 0.5 rounds to the nearest
    // step: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255.
    return {color.r, color.g, color.b, static_cast<std::uint8_t>(std::clamp(opacity, 0.0f, 1.0f) * 255 + 0.5f)};
}

// x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    // The defaults are the identity, so AffineTransform() leaves points where they are.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // (outer * inner).apply(p) == outer.apply(inner.apply(p)).
    constexpr AffineTransform operator*(const AffineTransform& inner) const {
        // The inner offset goes through the outer matrix before the outer offset is added. An
        // outer scale of 2 with tx 10, times an inner translation of 5, gives tx = 2 * 5 + 10 =
        // 20. Order matters: swapped, the result would be 15.
        return {a * inner.a + c * inner.b,         b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,         b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx,  b * inner.tx + d * inner.ty + ty};
    }
    AffineTransform inverse() const {
        float det = a * d - b * c;
        // A transform that flattens the plane, such as a scale of 0, has no inverse. The all-zero
        // result sends every finite point to the origin and avoids a division by zero.
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        float inv = 1 / det;
        // For a scale of 2 with tx 10, det is 4, so a becomes 0.5 and tx becomes -2 * 10 / 4 = -5.
        // The point 5 maps to 20, and back to 0.5 * 20 - 5 = 5.
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    // The axis-aligned rectangle around the transformed rectangle.
    Rect applyToRect(const Rect& rect) const {
        // Rotation or mirroring can make any corner the outermost, so all four are needed. A
        // quarter turn (x' = -y, y' = x) of a 10 x 4 rectangle at the origin gives x from -4 to 0
        // and y from 0 to 10.
        Vec2 p0 = apply(rect.origin);
        Vec2 p1 = apply({rect.getMaxX(), rect.getMinY()});
        Vec2 p2 = apply({rect.getMinX(), rect.getMaxY()});
        Vec2 p3 = apply({rect.getMaxX(), rect.getMaxY()});
        float minX = std::fmin(std::fmin(p0.x, p1.x), std::fmin(p2.x, p3.x));
        float maxX = std::fmax(std::fmax(p0.x, p1.x), std::fmax(p2.x, p3.x));
        float minY = std::fmin(std::fmin(p0.y, p1.y), std::fmin(p2.y, p3.y));
        float maxY = std::fmax(std::fmax(p0.y, p1.y), std::fmax(p2.y, p3.y));
        return {minX, minY, maxX - minX, maxY - minY};
    }
    static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
};

}  // namespace eng
