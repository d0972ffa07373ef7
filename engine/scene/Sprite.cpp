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
    auto* sprite = new Sprite();
    sprite->initWithFile(path);
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create(const std::string& path, const Rect& rect) {
    auto* sprite = new Sprite();
    sprite->initWithFile(path, rect);
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = new Sprite();
    sprite->initWithSpriteFrame(frame);
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* sprite = new Sprite();
    sprite->initWithTexture(texture, wholePicture(texture));
    sprite->autorelease();
    return sprite;
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

bool Sprite::init() { return initWithTexture(nullptr, {}); }

bool Sprite::initWithFile(const std::string& path) {
    Texture* texture = Director::shared().getRenderBackend().loadTexture(path);
    return initWithTexture(texture, wholePicture(texture));
}

bool Sprite::initWithFile(const std::string& path, const Rect& rect) {
    return initWithTexture(Director::shared().getRenderBackend().loadTexture(path), rect);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    return frame ? initWithTexture(frame->getTexture(), frame->getRect()) : initWithTexture(nullptr, {});
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    texture_ = texture;
    setTextureRect(texture ? rect : Rect());
    return true;
}

void Sprite::setTexture(const std::string& path) { setTexture(Director::shared().getRenderBackend().loadTexture(path)); }

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    setTextureRect(wholePicture(texture));
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    texture_ = frame->getTexture();
    setTextureRect(frame->getTexture() ? frame->getRect() : Rect());
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == textureRect_;
}

void Sprite::draw(RenderBackend& renderer, const AffineTransform& nodeToWorld, float opacity) {
    if (!texture_ || opacity <= 0) return;
    const Color3B& color = getColor();
    renderer.drawTexture(texture_.get(), textureRect_, getContentSize(), nodeToWorld,
                         {color.r, color.g, color.b, static_cast<std::uint8_t>(opacity * 255 + 0.5f)});
}

}  // namespace eng
