#pragma once
#include <compare>
#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "scene/Geometry.h"
#include "scene/RefPtr.h"
#include "scene/RenderBackend.h"
#include "scene/Texture.h"

struct SDL_FRect;
struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
typedef struct _TTF_Font TTF_Font;

namespace eng {

class SdlTexture;

// Draws the scene graph with an SDL renderer: a window's, or a software renderer on a
// surface. The design area is fitted into the output with show-all (uniform scale, centred)
// and everything outside it is cut.
//
// Pictures and texts are cached, texts by string, font, size, box width, alignment and pixel
// scale. When the pixels held pass `residentLimit` bytes, those drawn longest ago (not in the
// frame just drawn) are released, and made again from their file or text when next drawn: the
// pictures of screens no longer shown go first.
class SdlRenderBackend : public RenderBackend {
public:
    static constexpr std::size_t kDefaultResidentLimit = 16u << 20;
    // Beside the pictures under the assets root: which of them are wholly opaque.
    static constexpr const char* kOpacityTable = "opacity.txt";

    explicit SdlRenderBackend(SDL_Renderer* renderer, std::size_t residentLimit = kDefaultResidentLimit);
    // Frees every SDL texture; Texture objects that outlive it stay valid but draw nothing.
    ~SdlRenderBackend() override;

    Texture* loadTexture(const std::string& path) override;
    TextImage renderText(const TextRequest& request) override;
    float getPixelScale() const override;

    void beginFrame() override;
    void drawTexture(Texture* texture, const Rect& source, const Size& size, const AffineTransform& toWorld,
                     const Color4B& color) override;
    void drawTriangles(Texture* texture, const std::vector<TexturedVertex>& vertices, const Color4B& color) override;
    void fillRect(const Rect& rect, const Color4B& color) override;
    void endFrame() override;
    Texture* beginComposing(const Size& size) override;
    void endComposing() override;
    bool saveScreenshot(const std::string& path) override;

    // Window coordinates (SDL's event coordinates, y down) to view coordinates.
    Vec2 windowToView(float windowX, float windowY, float windowWidth, float windowHeight) const;
    // Draw calls that went through the rotated-copy path and through the geometry path, and
    // frames whose clear an opaque picture over the whole output made needless (tests).
    long getCopyCount() const { return copyCount_; }
    long getGeometryCount() const { return geometryCount_; }
    long getSkippedClearCount() const { return skippedClearCount_; }
    // Bytes of pixels held now, and how many released pictures or texts were made again.
    std::size_t getResidentBytes() const;
    long getRemadeCount() const { return remadeCount_; }
    // Texts laid out and rasterised because the cache did not hold them (tests).
    long getLaidOutTextCount() const { return laidOutTextCount_; }

    void forget(SdlTexture* texture) { live_.erase(texture); }

private:
    struct Viewport {
        float scale = 1;
        float offsetX = 0;
        float offsetY = 0;
        // The whole output, borders included.
        float width = 0;
        float height = 0;
        // Design units from the bottom to the top of what is drawn on (y is flipped by it).
        float designHeight = 0;
    };
    // Show-all: the design area scaled uniformly to fit an output of this size, centred.
    static Viewport fit(float width, float height);
    Viewport viewport() const;
    static AffineTransform designToPixels(const Viewport& view);
    TTF_Font* font(const std::string& path, int pixelSize);
    // The convex polygon (pixels) cut to the output, as a fan of triangles added to `triangles`.
    static void appendCut(std::vector<SDL_Vertex>& triangles, std::vector<TexturedVertex> polygon, const Viewport& view,
                          const Color4B& color);
    void renderTriangles(SDL_Texture* handle, const std::vector<SDL_Vertex>& triangles);
    // The clear of the target drawn to, a frame or a picture being composed, waits for its first
    // drawing: an opaque picture over the whole target makes it needless. Anything else clears
    // first. While composing, it also notes whether the picture composed is covered.
    void clearUnlessCovered(const SDL_FRect* opaqueCover);
    // Whether `cover` hides the whole of the target drawn to.
    bool coversTarget(const SDL_FRect& cover) const;
    void clipToDesignArea();
    void pushClip(const Rect& designRect) override;
    void popClip() override;
    // Sets the innermost pushed clip on the renderer.
    void applyClip();
    SdlTexture* adopt(SDL_Texture* handle, const std::string& path, const Size& pixels, const Size& content,
                      bool opaque, std::function<SDL_Texture*()> remake);
    // The texture's pixels for drawing now, made again if they were released.
    SDL_Texture* use(SdlTexture* texture);
    void releaseLeastRecentlyUsed();
    // The file a picture path names.
    std::string pictureFile(const std::string& path) const;
    // The picture's pixels in the renderer; its size and opacity when asked for. Null if it
    // cannot be read.
    SDL_Texture* readPicture(const std::string& path, Size* pixels, bool* opaque);
    bool isOpaque(const std::string& path, SDL_Surface* picture);
    SDL_Texture* rasterise(const TextRequest& request, const std::vector<std::string>& lines, const Size& size,
                           float scale, Size* pixels);

    struct TextKey {
        std::string fontPath;
        float fontSize;
        std::string text;
        float wrapWidth;
        TextAlignment alignment;
        float pixelScale;
        // Spelled out: the browser build's C++ library has no <=> over strings.
        bool operator<(const TextKey& other) const {
            return std::tie(fontPath, fontSize, text, wrapWidth, alignment, pixelScale) <
                   std::tie(other.fontPath, other.fontSize, other.text, other.wrapWidth, other.alignment,
                            other.pixelScale);
        }
    };
    struct CachedText {
        RefPtr<Texture> texture;
        Size size;
    };

    SDL_Renderer* renderer_;
    std::size_t residentLimit_;
    std::map<std::string, RefPtr<Texture>> textures_;
    std::map<TextKey, CachedText> texts_;
    std::map<std::string, bool> opacity_;
    std::string opacityRoot_;
    long frame_ = 0;
    bool residentChanged_ = false;
    long remadeCount_ = 0;
    long laidOutTextCount_ = 0;
    std::set<std::string> missing_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::set<std::string> missingFonts_;
    std::set<SdlTexture*> live_;
    long copyCount_ = 0;
    long geometryCount_ = 0;
    long skippedClearCount_ = 0;
    // The target drawn to has not been cleared yet.
    bool clearPending_ = false;
    // While composing: the picture drawn into and the view onto it.
    SdlTexture* composing_ = nullptr;
    // Pixel rectangles of the pushed clips, innermost last.
    struct ClipRect {
        int x, y, w, h;
    };
    std::vector<ClipRect> clips_;
    Viewport composingView_;
    bool composingCovered_ = false;
    // Whether the frame still waited for its clear when composing began.
    bool frameClearPending_ = false;
    bool composingFailed_ = false;
};

}  // namespace eng
