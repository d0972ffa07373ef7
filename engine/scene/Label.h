#pragma once
#include <string>

#include "scene/Node.h"
#include "scene/RefPtr.h"
#include "scene/RenderBackend.h"
#include "scene/Texture.h"

namespace eng {

// Text in a TrueType font (path relative to the assets root, size in design units), drawn in
// its colour (white unless set). Without a box the content size is the text's size. With a
// box the text wraps at the box width, is aligned inside it horizontally and vertically, and
// is cut at its bottom; a box height of 0 grows with the text. The anchor is the centre.
// A missing font logs one line naming it; the label then draws nothing.
class Label : public Node {
public:
    static Label* create(const std::string& text, const std::string& fontPath, float fontSize);
    static Label* create(const std::string& text, const std::string& fontPath, float fontSize,
                         const Size& box, TextAlignment alignment,
                         VerticalTextAlignment verticalAlignment = VerticalTextAlignment::Top);

    Label();
    bool init(const std::string& text, const std::string& fontPath, float fontSize,
              const Size& box = Size(), TextAlignment alignment = TextAlignment::Center,
              VerticalTextAlignment verticalAlignment = VerticalTextAlignment::Top);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFontPath() const { return fontPath_; }
    float getFontSize() const { return fontSize_; }
    const Size& getBox() const { return box_; }
    TextAlignment getAlignment() const { return alignment_; }
    VerticalTextAlignment getVerticalAlignment() const { return verticalAlignment_; }
    // The size of the laid-out text itself (inside the box, if there is one).
    const Size& getTextSize() const { return textSize_; }

protected:
    void draw(RenderBackend& renderer, const AffineTransform& nodeToWorld, float opacity) override;

private:
    void render(RenderBackend& renderer);

    std::string text_;
    std::string fontPath_;
    float fontSize_ = 0;
    Size box_;
    TextAlignment alignment_ = TextAlignment::Center;
    VerticalTextAlignment verticalAlignment_ = VerticalTextAlignment::Top;
    RefPtr<Texture> image_;
    Size textSize_;
    float renderedScale_ = 0;
};

}  // namespace eng
