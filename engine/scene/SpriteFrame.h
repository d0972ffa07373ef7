#pragma once
#include <string>

#include "scene/Geometry.h"
#include "scene/Ref.h"
#include "scene/RefPtr.h"
#include "scene/Texture.h"

namespace eng {

// A rectangle of a texture (pixels, origin at the picture's top left): one picture of an
// animation or one cell of a sheet.
class SpriteFrame : public Ref {
public:
    // A missing picture gives a frame without texture, which draws nothing.
    static SpriteFrame* create(const std::string& path, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }

private:
    SpriteFrame() = default;
    RefPtr<Texture> texture_;
    Rect rect_;
};

}  // namespace eng
