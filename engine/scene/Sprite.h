#pragma once
#include <string>

#include "scene/Node.h"
#include "scene/RefPtr.h"
#include "scene/SpriteFrame.h"
#include "scene/Texture.h"

namespace eng {

// A picture from a file under the assets root, or a rectangle of one. Content size is the
// picture's (or the rectangle's) size in pixels = design units; the anchor is its centre.
// A missing picture logs one line naming it and leaves an empty sprite that draws nothing.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& path);
    // rect in the picture's pixels, origin at its top left.
    static Sprite* create(const std::string& path, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    Sprite();

    // The whole picture of another file; the content size follows it.
    void setTexture(const std::string& path);
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }
    void setDisplayFrame(SpriteFrame* frame);
    bool isFrameDisplayed(const SpriteFrame* frame) const;

protected:
    void draw(RenderBackend& renderer, const AffineTransform& nodeToWorld, float opacity) override;

private:
    void showPicture(Texture* texture, const Rect& rect);

    RefPtr<Texture> texture_;
    Rect textureRect_;
};

}  // namespace eng
