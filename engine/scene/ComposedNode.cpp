/*
 * Each draw first asks compose for a picture that matches the pixel scale, then draws that texture
 * in place of the children, or draws them directly when there is none.
 */
#include "scene/ComposedNode.h"

#include "scene/RenderBackend.h"

namespace eng {

ComposedNode* ComposedNode::create(const Size& size) { return eng::create<ComposedNode>(size); }

bool ComposedNode::init(const Size& size) {
    setContentSize(size);
    return true;
}

bool ComposedNode::compose(RenderBackend& renderer) {
    const float scale = renderer.getPixelScale();
    if (picture_ && composedScale_ == scale) return true;
    // A null result also drops the old picture, so the next draw tries again.
    picture_ = renderer.beginComposing(getContentSize());
    if (!picture_) return false;
    // The node's own space is the picture's: its children land where they would on screen.
    Node::drawWithChildren(renderer, AffineTransform(), 1);
    renderer.endComposing();
    composedScale_ = scale;
    return true;
}

void ComposedNode::drawWithChildren(RenderBackend& renderer, const AffineTransform& nodeToWorld, float opacity) {
    if (!compose(renderer)) {
        Node::drawWithChildren(renderer, nodeToWorld, opacity);
        return;
    }
    if (opacity <= 0) return;
    // The source rectangle is in the picture's pixels, the destination in node units.
    const Size& pixels = picture_->getPixelSize();
    renderer.drawTexture(picture_.get(), Rect(0, 0, pixels.width, pixels.height), getContentSize(), nodeToWorld,
                         withOpacity(getColor(), opacity));
}

}  // namespace eng
