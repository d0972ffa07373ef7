/*
 * Draws part of a sprite's texture in proportion to a percentage. The sprite is held but not added
 * as a child: it supplies the texture, source rectangle, colour and opacity anew at each draw,
 * while its size is copied once in init. After checking that there is something to show, draw
 * either sends one narrowed rectangle or lets drawRadial build a fan of triangles around the
 * centre.
 */
#include "scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "scene/RenderBackend.h"
#include "scene/Sprite.h"

namespace eng {

ProgressTimer* ProgressTimer::create(Sprite* sprite) { return eng::create<ProgressTimer>(sprite); }

bool ProgressTimer::init(Sprite* sprite) {
    sprite_ = sprite ? sprite : Sprite::create();
    setContentSize(sprite_->getContentSize());
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void ProgressTimer::setPercentage(float percentage) {
    // Not a number (a health ratio over a zero maximum) shows nothing rather than garbage.
    percentage_ = std::isnan(percentage) ? 0 : std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::draw(RenderBackend& renderer, const AffineTransform& nodeToWorld, float opacity) {
    Texture* texture = sprite_->getTexture();
    const Size& size = getContentSize();
    opacity *= static_cast<float>(sprite_->getOpacity()) / 255;
    if (!texture || percentage_ <= 0 || opacity <= 0 || size.width <= 0 || size.height <= 0) return;
    Color4B color = withOpacity(sprite_->getColor(), opacity);
    if (type_ == Type::Radial) {
        drawRadial(renderer, nodeToWorld, color);
        return;
    }
    float fraction = percentage_ / 100;
    Rect source = sprite_->getTextureRect();
    // Source and target shrink by the same fraction, so the picture is cropped, not squeezed: at
    // 25 percent, a quarter of the texture covers a quarter of the width.
    source.size.width *= fraction;
    renderer.drawTexture(texture, source, Size(size.width * fraction, size.height), nodeToWorld, color);
}

void ProgressTimer::drawRadial(RenderBackend& renderer, const AffineTransform& nodeToWorld, const Color4B& color) {
    const Size& size = getContentSize();
    const Rect& rect = sprite_->getTextureRect();
    const Size& pixels = sprite_->getTexture()->getPixelSize();
    const float halfW = size.width / 2;
    const float halfH = size.height / 2;
    const float pi = std::numbers::pi_v<float>;

    // The sweep runs clockwise from twelve o'clock; its edge follows the picture's border.
    auto border = [&](float angle) {
        float dx = std::sin(angle);
        float dy = std::cos(angle);
        // The distance from the centre to the nearer border along this direction; an axis the ray
        // never crosses counts as infinite, which avoids dividing by zero.
        float reach = std::min(dx != 0 ? halfW / std::fabs(dx) : INFINITY, dy != 0 ? halfH / std::fabs(dy) : INFINITY);
        return Vec2(halfW + dx * reach, halfH + dy * reach);
    };
    const float cornerAngle = std::atan2(halfW, halfH);
    const float corners[] = {cornerAngle, pi - cornerAngle, pi + cornerAngle, 2 * pi - cornerAngle};
    const float end = 2 * pi * percentage_ / 100;

    std::vector<Vec2> outline{Vec2(halfW, size.height)};
    // Passed corners become outline points so that no triangle cuts across one. For a square at 50
    // percent the end is 180 degrees, so the corners at 45 and 135 are added, giving four points
    // and three triangles.
    for (float corner : corners)
        if (corner < end) outline.push_back(border(corner));
    outline.push_back(border(end));

    auto vertex = [&](const Vec2& local) {
        // The vertical part is flipped because node y goes up while texture rows count down from
        // the top.
        Vec2 texCoord((rect.origin.x + local.x / size.width * rect.size.width) / pixels.width,
                      (rect.origin.y + (size.height - local.y) / size.height * rect.size.height) / pixels.height);
        return TexturedVertex{nodeToWorld.apply(local), texCoord};
    };
    std::vector<TexturedVertex> triangles;
    const TexturedVertex centre = vertex(Vec2(halfW, halfH));
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
        triangles.push_back(centre);
        triangles.push_back(vertex(outline[i]));
        triangles.push_back(vertex(outline[i + 1]));
    }
    renderer.drawTriangles(sprite_->getTexture(), triangles, color);
}

}  // namespace eng
