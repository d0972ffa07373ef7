/*
 * Shows a texture or a rectangle cut from it. Whatever changes the texture ends in showPicture,
 * which stores it and then the rectangle, and the rectangle in turn sets the content size. draw
 * scales that rectangle to the texture's real pixels and has it stretched over the content size of
 * that moment.
 */
#include "scene/Sprite.h"

#include "scene/Director.h"
#include "scene/RenderBackend.h"

namespace eng {
namespace {

Rect wholePicture(const Texture* texture) {
    if (!texture) return {};
    const Size& size = texture->getContentSize();
    return {0, 0, size.width, size.height};
}

}  // namespace

Sprite* Sprite::create() { return eng::create<Sprite>(); }

Sprite* Sprite::create(const std::string& path) {
    Sprite* sprite = create();
    sprite->setTexture(path);
    return sprite;
}

Sprite* Sprite::create(const std::string& path, const Rect& rect) {
    Sprite* sprite = create();
    sprite->showPicture(Director::shared().getRenderBackend().loadTexture(path), rect);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = create();
    sprite->setDisplayFrame(frame);
    return sprite;
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

void Sprite::setTexture(const std::string& path) { setTexture(Director::shared().getRenderBackend().loadTexture(path)); }

void Sprite::setTexture(Texture* texture) { showPicture(texture, wholePicture(texture)); }

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    // A null frame leaves the current picture alone, whereas a frame without texture empties the
    // sprite.
    if (frame) showPicture(frame->getTexture(), frame->getRect());
}

void Sprite::showPicture(Texture* texture, const Rect& rect) {
    texture_ = texture;
    // A missing picture leaves a sprite of no size, whatever rectangle was asked for.
    setTextureRect(texture ? rect : Rect());
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Compares the texture's identity and the exact rectangle, so two frame objects cutting the
    // same cell both count as displayed.
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == textureRect_;
}

void Sprite::draw(RenderBackend& renderer, const AffineTransform& nodeToWorld, float opacity) {
    if (!texture_ || opacity <= 0) return;
    // The rectangle is in design units; a picture denser than that has more pixels to cut from.
    Rect source = textureRect_;
    const Size& pixels = texture_->getPixelSize();
    const Size& content = texture_->getContentSize();
    // 200 pixels for 100 design units give a factor of 2, so a cut at 10 of width 30 is read at 20
    // with width 60. A content size of zero is kept out of the division.
    if (content.width > 0 && content.height > 0 && (pixels.width != content.width || pixels.height != content.height)) {
        const float x = pixels.width / content.width;
        const float y = pixels.height / content.height;
        source = Rect(source.origin.x * x, source.origin.y * y, source.size.width * x, source.size.height * y);
    }
    renderer.drawTexture(texture_.get(), source, getContentSize(), nodeToWorld, withOpacity(getColor(), opacity));
}

}  // namespace eng
