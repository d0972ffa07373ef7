#pragma once
#include <string>
#include <vector>

#include "scene/Geometry.h"

namespace eng {

class Texture;

enum class TextAlignment { Left, Center, Right };
enum class VerticalTextAlignment { Top, Center, Bottom };

struct TextRequest {
    std::string fontPath;  // relative to the assets root
    float fontSize = 0;    // design units
    std::string text;      // UTF-8; '\n' breaks lines
    float wrapWidth = 0;   // design units; 0 = no wrapping
    TextAlignment alignment = TextAlignment::Left;
};

struct TextImage {
    Texture* texture = nullptr;  // autoreleased; null for empty text or a missing font
    Size size;                   // design units
};

// A corner of a textured triangle: position in design coordinates, texture coordinates 0..1
// with (0, 0) at the picture's top left.
struct TexturedVertex {
    Vec2 position;
    Vec2 texCoord;
};

// What the scene graph needs from a renderer. Implemented over SDL in engine/sdl; the
// director falls back to one that loads and draws nothing.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // The picture at a path relative to the assets root, cached. A missing or broken picture
    // logs one line naming it (once per path) and gives null.
    virtual Texture* loadTexture(const std::string& path) = 0;
    // Lays out and rasterises text at the current pixel scale.
    virtual TextImage renderText(const TextRequest& request) = 0;
    // Window pixels per design unit; text textures are re-rendered when it changes.
    virtual float getPixelScale() const = 0;
    // The GPU context was lost with the surface (Android): make every cached texture again from
    // its file, keeping the Texture objects the nodes hold. Nothing to do for a backend that
    // keeps no GPU textures.
    virtual void reloadTextures() {}

    virtual void beginFrame() = 0;
    // Draws `source` (texture pixels, origin top left) stretched over the rectangle
    // (0, 0)-(size) of a node whose space maps to design coordinates through `toWorld`.
    virtual void drawTexture(Texture* texture, const Rect& source, const Size& size,
                             const AffineTransform& toWorld, const Color4B& color) = 0;
    // Triangles (every three vertices one triangle), for radial progress.
    virtual void drawTriangles(Texture* texture, const std::vector<TexturedVertex>& vertices,
                               const Color4B& color) = 0;
    // A plain rectangle in design coordinates (the fade of a scene transition).
    virtual void fillRect(const Rect& rect, const Color4B& color) = 0;
    virtual void endFrame() = 0;
    // Drawing goes into a new picture of `size` design units at the current pixel scale, in the
    // picture's own space ((0, 0) its bottom left, y up), until endComposing. Null, and drawing
    // stays where it was, when the backend cannot compose.
    virtual Texture* beginComposing(const Size&) { return nullptr; }
    virtual void endComposing() {}
    // Drawing keeps inside the rectangle (design coordinates), within any clip already pushed,
    // until the matching popClip. A backend that cannot clip draws everything.
    virtual void pushClip(const Rect&) {}
    virtual void popClip() {}
    // Writes what the current frame drew as a PNG; false (logged) when it cannot.
    virtual bool saveScreenshot(const std::string& path) = 0;
};

}  // namespace eng
