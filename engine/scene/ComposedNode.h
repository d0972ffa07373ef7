#pragma once
#include "scene/Node.h"
#include "scene/RefPtr.h"
#include "scene/Texture.h"

namespace eng {

// Children that stay as they are, drawn once into one picture of the node's content size at
// the output's pixel scale and from then on drawn as that picture: a backdrop of several
// full-size layers costs one copy a frame instead of one per layer. It composes again when the
// pixel scale changes or after invalidate(), which whoever changes a child must call.
// Half-transparent children are composed onto transparency, so their edges come out darker
// than drawn directly: meant for a stack that starts with an opaque picture.
// Without a backend that can compose, the children are drawn as usual.
class ComposedNode : public Node {
public:
    static ComposedNode* create(const Size& size);
    bool init(const Size& size);

    void invalidate() { picture_ = nullptr; }
    // Composes the picture now unless it is composed at the renderer's pixel scale already;
    // false when the renderer cannot compose. Whoever builds the node while a load is going on
    // anyway calls it, so that its first frame does not pay for the picture as well.
    bool compose(RenderBackend& renderer);
    // The picture drawn last (tests); null until it is composed and after invalidate().
    Texture* getPicture() const { return picture_.get(); }

protected:
    void drawWithChildren(RenderBackend& renderer, const AffineTransform& nodeToWorld, float opacity) override;

private:
    RefPtr<Texture> picture_;
    float composedScale_ = 0;
};

}  // namespace eng
