/*
 * Has the render backend turn the text into a texture and draws the part of it that falls inside
 * the box. Setting the string renders at once; drawing renders again only when the pixel scale has
 * changed. The measured text size feeds both the content size and the alignment, which is worked
 * out at draw time.
 */
#include "scene/Label.h"

#include <algorithm>

#include "scene/Director.h"

namespace eng {

Label* Label::create(const std::string& text, const std::string& fontPath, float fontSize) {
    return eng::create<Label>(text, fontPath, fontSize);
}

Label* Label::create(const std::string& text, const std::string& fontPath, float fontSize, const Size& box,
                     TextAlignment alignment, VerticalTextAlignment verticalAlignment) {
    return eng::create<Label>(text, fontPath, fontSize, box, alignment, verticalAlignment);
}

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }

bool Label::init(const std::string& text, const std::string& fontPath, float fontSize, const Size& box,
                 TextAlignment alignment, VerticalTextAlignment verticalAlignment) {
    fontPath_ = fontPath;
    fontSize_ = fontSize;
    // Negative sides become 0, which means no limit on that axis.
    box_ = Size(std::max(0.0f, box.width), std::max(0.0f, box.height));
    alignment_ = alignment;
    verticalAlignment_ = verticalAlignment;
    // Must come last: it renders at once from the font, box and alignment set above.
    setString(text);
    return true;
}

void Label::setString(const std::string& text) {
    text_ = text;
    render(Director::shared().getRenderBackend());
}

void Label::render(RenderBackend& renderer) {
    TextRequest request;
    request.fontPath = fontPath_;
    request.fontSize = fontSize_;
    request.text = text_;
    request.wrapWidth = box_.width;
    request.alignment = alignment_;
    TextImage image = renderer.renderText(request);
    image_ = image.texture;
    textSize_ = image.size;
    renderedScale_ = renderer.getPixelScale();
    // Each axis is decided separately, so a box of 200 x 0 keeps the width 200 and takes its
    // height from the text.
    setContentSize(Size(box_.width > 0 ? box_.width : textSize_.width, box_.height > 0 ? box_.height : textSize_.height));
}

void Label::draw(RenderBackend& renderer, const AffineTransform& nodeToWorld, float opacity) {
    // Comes before the sizes are read, because rendering replaces the image and may change the
    // text and content sizes.
    if (renderer.getPixelScale() != renderedScale_) render(renderer);
    if (!image_ || opacity <= 0 || textSize_.width <= 0 || textSize_.height <= 0) return;
    const Size& content = getContentSize();
    // Where the text block sits in the content box; a box cuts what lies outside it.
    float left = 0;
    // Text at least as wide as the box starts at the left edge whatever its alignment, so any
    // excess is cut on the right.
    if (box_.width > 0 && textSize_.width < box_.width) {
        if (alignment_ == TextAlignment::Center) left = (box_.width - textSize_.width) / 2;
        if (alignment_ == TextAlignment::Right) left = box_.width - textSize_.width;
    }
    float bottom = 0;
    if (box_.height > 0) {
        // Negative when the text is taller than the box. Text 100 high in a box of 40 gets bottom
        // -60 when aligned to the top and -30 when centred.
        if (verticalAlignment_ == VerticalTextAlignment::Top) bottom = box_.height - textSize_.height;
        if (verticalAlignment_ == VerticalTextAlignment::Center) bottom = (box_.height - textSize_.height) / 2;
    }
    float visibleLeft = std::max(0.0f, left);
    float visibleRight = std::min(content.width, left + textSize_.width);
    float visibleBottom = std::max(0.0f, bottom);
    float visibleTop = std::min(content.height, bottom + textSize_.height);
    if (visibleRight <= visibleLeft || visibleTop <= visibleBottom) return;

    const Size& pixels = image_->getPixelSize();
    float pixelsPerUnitX = pixels.width / textSize_.width;
    float pixelsPerUnitY = pixels.height / textSize_.height;
    // Source y counts down from the top of the image, while node space counts up, so it is the
    // height cut off above. In the example, top alignment gives -60 + 100 - 40 = 0 and centring
    // gives -30 + 100 - 40 = 30, both times the pixels per unit.
    Rect source((visibleLeft - left) * pixelsPerUnitX, (bottom + textSize_.height - visibleTop) * pixelsPerUnitY,
                (visibleRight - visibleLeft) * pixelsPerUnitX, (visibleTop - visibleBottom) * pixelsPerUnitY);
    renderer.drawTexture(image_.get(), source, Size(visibleRight - visibleLeft, visibleTop - visibleBottom),
                         nodeToWorld * AffineTransform::translation(visibleLeft, visibleBottom),
                         withOpacity(getColor(), opacity));
}

}  // namespace eng
