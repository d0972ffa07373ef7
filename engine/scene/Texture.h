#pragma once
#include <string>

#include "scene/Geometry.h"
#include "scene/Ref.h"

namespace eng {

// A picture loaded by the render backend. Pixel size is what the backend holds; content size
// is the picture's size in design units (equal for pictures; text is rasterised at the
// window's pixel scale, so a text texture has more pixels than design units).
class Texture : public Ref {
public:
    const std::string& getPath() const { return path_; }
    const Size& getPixelSize() const { return pixelSize_; }
    const Size& getContentSize() const { return contentSize_; }

protected:
    Texture(std::string path, const Size& pixelSize, const Size& contentSize)
        : path_(std::move(path)), pixelSize_(pixelSize), contentSize_(contentSize) {}

private:
    std::string path_;
    Size pixelSize_;
    Size contentSize_;
};

}  // namespace eng
