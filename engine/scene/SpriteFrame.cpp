/*
 * Builds autoreleased frames that hold a reference to their texture, loading it through the render
 * backend when given a path; whoever keeps a frame must retain it.
 */
#include "scene/SpriteFrame.h"

#include "scene/Director.h"
#include "scene/RenderBackend.h"

namespace eng {

SpriteFrame* SpriteFrame::create(const std::string& path, const Rect& rect) {
    return createWithTexture(Director::shared().getRenderBackend().loadTexture(path), rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect) {
    auto* frame = new SpriteFrame();
    frame->texture_ = texture;
    frame->rect_ = rect;
    frame->autorelease();
    return frame;
}

}  // namespace eng
