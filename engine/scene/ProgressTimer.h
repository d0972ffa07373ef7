#pragma once
#include "scene/Node.h"
#include "scene/RefPtr.h"

namespace eng {

class Sprite;

// Shows part of a sprite's picture by a percentage 0..100: a radial sweep clockwise from
// twelve o'clock, or a horizontal bar filling from the left. Content size is the sprite's;
// the anchor is the centre.
class ProgressTimer : public Node {
public:
    enum class Type { Radial, HorizontalBar };

    static ProgressTimer* create(Sprite* sprite);
    bool init(Sprite* sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    // Clamped to 0..100; not a number counts as 0.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    Sprite* getSprite() const { return sprite_.get(); }

protected:
    void draw(RenderBackend& renderer, const AffineTransform& nodeToWorld, float opacity) override;

private:
    void drawRadial(RenderBackend& renderer, const AffineTransform& nodeToWorld, const Color4B& color);

    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0;
};

}  // namespace eng
