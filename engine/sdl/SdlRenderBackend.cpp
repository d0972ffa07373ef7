#include "sdl/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <vector>

#include "core/Assets.h"
#include "core/Log.h"
#include "scene/Director.h"

namespace eng {

// A Texture whose pixels live in the SDL renderer. Pixels that can be made again (a picture
// read from its file, a text laid out anew) may be released while nothing draws them.
class SdlTexture : public Texture {
public:
    using Remake = std::function<SDL_Texture*()>;
    SdlTexture(SDL_Texture* handle, SdlRenderBackend* owner, const std::string& path, const Size& pixels,
               const Size& content, bool opaque, Remake remake)
        : Texture(path, pixels, content), handle_(handle), owner_(owner), opaque_(opaque), remake_(std::move(remake)) {}
    ~SdlTexture() override {
        if (handle_) SDL_DestroyTexture(handle_);
        if (owner_) owner_->forget(this);
    }
    SDL_Texture* handle() const { return handle_; }
    // The pixels, made again first if they were released; null if they cannot be.
    SDL_Texture* residentHandle() {
        if (!handle_ && remake_) handle_ = remake_();
        return handle_;
    }
    bool releasable() const { return handle_ && remake_; }
    // Call this after releasable has said yes: there must be a handle to destroy and a remake_ to
    // bring it back.
    void release() {
        SDL_DestroyTexture(handle_);
        handle_ = nullptr;
    }
    std::size_t bytes() const {
        // Four bytes a pixel, so 1024 x 512 counts as 2097152. The figure is the same when the
        // pixels are released; callers that add up memory check handle first.
        return static_cast<std::size_t>(getPixelSize().width) * static_cast<std::size_t>(getPixelSize().height) * 4;
    }
    // The backend's frame_ when the texture was made or last drawn; a smaller number than the
    // current one marks it as idle.
    long lastUsedFrame = 0;
    // Every pixel fully opaque: it can be copied without blending.
    bool opaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    // The renderer is going away: its textures go with it.
    void invalidate() {
        if (handle_) SDL_DestroyTexture(handle_);
        handle_ = nullptr;
        owner_ = nullptr;
        remake_ = nullptr;
    }

private:
    SDL_Texture* handle_;
    // Becomes null in invalidate when the backend goes first, so a texture that someone still
    // holds does not call back into it.
    SdlRenderBackend* owner_;
    bool opaque_;
    // Empty for composed pictures, whose pixels have no source to be read from again; releasable
    // then keeps them in memory.
    Remake remake_;
};

namespace {

// glibc keeps freed picture buffers carved from its heap for the process; hand them back
// where the C library lets us.
void handBackFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// How far past the output's longer side a picture may reach and still be copied.
constexpr float kCopyReach = 2;
// FreeType refuses very large sizes; beyond this a font is opened at this size and its text
// stretched. A text picture longer than kLargestTextPixels on a side is more than any screen
// shows or a GPU takes.
constexpr float kLargestFontPixels = 1024;
constexpr float kLargestTextPixels = 16384;

// Gives a whole pixel size from 1 to 1024: 23.6 opens the font at 24, 0.3 at 1 and 3000 at 1024.
int fontPixels(float size) { return static_cast<int>(std::lround(std::clamp(size, 1.0f, kLargestFontPixels))); }

SDL_Color white() { return SDL_Color{255, 255, 255, 255}; }

// Greedy word wrap; a word longer than the width keeps a line of its own.
std::vector<std::string> layoutLines(TTF_Font* font, const std::string& text, float wrapWidth) {
    std::vector<std::string> lines;
    std::stringstream paragraphs(text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph, '\n')) {
        // Without a wrap width the line stays as written, spaces included, whereas the word loop
        // below turns each run of whitespace into one space.
        if (wrapWidth <= 0) {
            lines.push_back(paragraph);
            continue;
        }
        std::string line;
        std::stringstream words(paragraph);
        std::string word;
        while (words >> word) {
            std::string candidate = line.empty() ? word : line + " " + word;
            int width = 0;
            TTF_SizeUTF8(font, candidate.c_str(), &width, nullptr);
            // If "red" fits but "red apple" measures 120 against a width of 100, "red" is finished
            // and "apple" starts the next line. An empty line takes its first word at any width.
            if (!line.empty() && static_cast<float>(width) > wrapWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        // A paragraph without words adds an empty line here, so blank lines keep their height in
        // the layout.
        lines.push_back(line);
    }
    // getline reports nothing after a final newline, so "a\n" would give one line; this adds the
    // empty second one.
    if (!text.empty() && text.back() == '\n') lines.emplace_back();
    return lines;
}

bool scanIsOpaque(SDL_Surface* surface) {
    if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format)) return true;
    // One common layout for the scan: in ARGB8888 the alpha is the top byte of each 32-bit value.
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // Not knowing counts as not opaque, because blending also draws an opaque picture correctly,
    // while copying would lose transparency.
    if (!pixels) return false;
    bool opaque = true;
    for (int y = 0; y < pixels->h && opaque; ++y) {
        // Rows lie pitch bytes apart, which can be more than four times the width, so each row's
        // start is worked out from the pitch.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
        for (int x = 0; x < pixels->w && opaque; ++x) opaque = (row[x] >> 24) == 0xFF;
    }
    SDL_FreeSurface(pixels);
    return opaque;
}

// Within a hundredth of a pixel: positions come from float transforms.
bool covers(const SDL_FRect& rect, float width, float height) {
    constexpr float kSlack = 0.01f;
    return rect.x <= kSlack && rect.y <= kSlack && rect.x + rect.w >= width - kSlack &&
           rect.y + rect.h >= height - kSlack;
}

int lineWidth(TTF_Font* font, const std::string& line) {
    int width = 0;
    if (!line.empty()) TTF_SizeUTF8(font, line.c_str(), &width, nullptr);
    return width;
}

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, std::size_t residentLimit)
    : renderer_(renderer), residentLimit_(residentLimit) {}

SdlRenderBackend::~SdlRenderBackend() {
    // live_ is emptied and each texture cut loose before the caches let go, so the textures
    // destroyed by clearing them do not call back into a half-destroyed backend.
    std::set<SdlTexture*> live;
    live.swap(live_);
    for (SdlTexture* texture : live) texture->invalidate();
    textures_.clear();
    texts_.clear();
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

// Wraps new pixels in a registered texture, dated with the current frame so that this frame's end
// does not release them. The texture is autoreleased: whoever wants to keep it holds a reference,
// as the caches do. An empty remake means that the pixels cannot be released.
SdlTexture* SdlRenderBackend::adopt(SDL_Texture* handle, const std::string& path, const Size& pixels,
                                    const Size& content, bool opaque, std::function<SDL_Texture*()> remake) {
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    auto* texture = new SdlTexture(handle, this, path, pixels, content, opaque, std::move(remake));
    texture->lastUsedFrame = frame_;
    live_.insert(texture);
    residentChanged_ = true;
    texture->autorelease();
    return texture;
}

// Drawing gets its pixels here, not from handle, because they may have been released. It makes
// them again if needed and dates the texture with the current frame; null means they could not be
// made.
SDL_Texture* SdlRenderBackend::use(SdlTexture* texture) {
    const bool wasResident = texture->handle() != nullptr;
    SDL_Texture* handle = texture->residentHandle();
    if (handle && !wasResident) {
        // The blend mode belonged to the SDL texture that was destroyed, so the new one needs it
        // set again.
        SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
        residentChanged_ = true;
        ++remadeCount_;
    }
    texture->lastUsedFrame = frame_;
    return handle;
}

std::size_t SdlRenderBackend::getResidentBytes() const {
    std::size_t bytes = 0;
    for (const SdlTexture* texture : live_)
        if (texture->handle()) bytes += texture->bytes();
    return bytes;
}

void SdlRenderBackend::releaseLeastRecentlyUsed() {
    if (!residentChanged_) return;
    residentChanged_ = false;
    std::size_t resident = getResidentBytes();
    if (resident <= residentLimit_) return;
    // What this frame drew stays: releasing it would only make it again next frame.
    std::vector<SdlTexture*> idle;
    for (SdlTexture* texture : live_)
        if (texture->releasable() && texture->lastUsedFrame < frame_) idle.push_back(texture);
    std::sort(idle.begin(), idle.end(),
              [](const SdlTexture* a, const SdlTexture* b) { return a->lastUsedFrame < b->lastUsedFrame; });
    bool released = false;
    for (SdlTexture* texture : idle) {
        if (resident <= residentLimit_) break;
        resident -= texture->bytes();
        texture->release();
        released = true;
    }
    if (released) handBackFreedMemory();
    // Still over: what this frame drew may be released once it is no longer drawn.
    residentChanged_ = resident > residentLimit_;
    // A text nobody shows any more, its pixels gone, leaves the cache.
    std::erase_if(texts_, [](const auto& entry) {
        const SdlTexture* text = static_cast<const SdlTexture*>(entry.second.texture.get());
        return !text->handle() && text->getReferenceCount() == 1;
    });
}

bool SdlRenderBackend::isOpaque(const std::string& path, SDL_Surface* picture) {
    const std::string root = Assets::root();
    // The table belongs to one assets root, so a change of root drops the old answers and reads
    // the new table. Without a table the map stays empty and pictures are scanned.
    if (root != opacityRoot_) {
        opacityRoot_ = root;
        opacity_.clear();
        // Written by the asset build, one picture a line: its path and 1 when every pixel is
        // opaque, 0 when not. A picture it does not name is looked at pixel by pixel.
        if (std::ifstream table(Assets::fullPath(kOpacityTable)); table) {
            std::string line;
            while (std::getline(table, line)) {
                std::istringstream fields(line);
                std::string picturePath;
                int opaque = -1;
                if (line.empty() || line[0] == '#') continue;
                if (fields >> picturePath >> opaque && (opaque == 0 || opaque == 1))
                    opacity_[picturePath] = opaque == 1;
                else
                    Log::error("%s: the line \"%.60s\" is not a picture and 0 or 1; it is left out", kOpacityTable,
                               line.c_str());
            }
        }
    }
    // The path is that of the file actually read, so a sharper twin is looked up under its own
    // name, not under that of the picture asked for.
    if (auto known = opacity_.find(path); known != opacity_.end()) return known->second;
    return scanIsOpaque(picture);
}

std::string SdlRenderBackend::pictureFile(const std::string& path) const { return Assets::fullPath(path); }

// Both out parameters may be null, as when released pixels are read again and their size and
// opacity are already known. They are written on success alone.
SDL_Texture* SdlRenderBackend::readPicture(const std::string& path, Size* pixels, bool* opaque) {
    const std::string file = pictureFile(path);
    SDL_Surface* picture = file.empty() ? nullptr : IMG_Load(file.c_str());
    SDL_Texture* handle = picture ? SDL_CreateTextureFromSurface(renderer_, picture) : nullptr;
    if (handle && pixels) *pixels = Size(static_cast<float>(picture->w), static_cast<float>(picture->h));
    // The surface is still needed here, since a picture the table does not name is scanned; it can
    // be freed only afterwards.
    if (handle && opaque) *opaque = isOpaque(path, picture);
    if (picture) SDL_FreeSurface(picture);
    return handle;
}

Texture* SdlRenderBackend::loadTexture(const std::string& path) {
    // A texture whose pixels were released is still found here, so loading a path again gives the
    // same object and reads no file until it is drawn.
    if (auto cached = textures_.find(path); cached != textures_.end()) return cached->second.get();
    // A path that failed once is not tried again, which also keeps its error to one line in the
    // log.
    if (missing_.count(path)) return nullptr;
    Size size;
    bool opaque = false;
    // A sharper twin on a dense screen; it keeps the picture's size in design units.
    const Assets::PictureFile file = Assets::choosePicture(path, getPixelScale());
    SDL_Texture* handle = readPicture(file.relative, &size, &opaque);
    if (!handle) {
        missing_.insert(path);
        Log::error("picture \"%s\" could not be loaded (%s); it is not drawn", path.c_str(), IMG_GetError());
        return nullptr;
    }
    // A file of 200 x 100 pixels and density 2 becomes a texture of 100 x 50 design units.
    const Size content(size.width / file.density, size.height / file.density);
    // The remake reads the file chosen now, even if the window's scale has changed since, so the
    // stored pixel and content sizes stay true.
    const std::string read = file.relative;
    SdlTexture* texture =
        adopt(handle, path, size, content, opaque, [this, read] { return readPicture(read, nullptr, nullptr); });
    textures_.emplace(path, texture);
    return texture;
}

// Opens a font once for each path and pixel size and keeps it open until the backend is destroyed,
// as a released text may need it again.
TTF_Font* SdlRenderBackend::font(const std::string& path, int pixelSize) {
    auto key = std::make_pair(path, pixelSize);
    if (auto cached = fonts_.find(key); cached != fonts_.end()) return cached->second;
    // One failure bars the path at sizes not yet opened; sizes opened earlier were already found
    // in the cache above.
    if (missingFonts_.count(path)) return nullptr;
    std::string full = Assets::fullPath(path);
    TTF_Font* opened = full.empty() ? nullptr : TTF_OpenFont(full.c_str(), pixelSize);
    if (!opened) {
        missingFonts_.insert(path);
        Log::error("font \"%s\" could not be loaded (%s); its text is not drawn", path.c_str(), TTF_GetError());
        return nullptr;
    }
    fonts_.emplace(key, opened);
    return opened;
}

TextImage SdlRenderBackend::renderText(const TextRequest& request) {
    if (!(request.fontSize > 0) || !std::isfinite(request.fontSize)) {
        Log::error("text \"%s\": font size %.1f is not a size", request.text.c_str(), request.fontSize);
        return {};
    }
    const float scale = getPixelScale();
    TextKey key{request.fontPath, request.fontSize, request.text, request.wrapWidth, request.alignment, scale};
    if (auto cached = texts_.find(key); cached != texts_.end()) return {cached->second.texture.get(), cached->second.size};
    TTF_Font* designFont = font(request.fontPath, fontPixels(request.fontSize));
    if (!designFont || request.text.empty()) return {};

    // Lines are broken once, at design size, and drawn with the same breaks at pixel size, so
    // the layout does not change with the window.
    std::vector<std::string> lines = layoutLines(designFont, request.text, request.wrapWidth);
    int widest = 0;
    for (const auto& line : lines) widest = std::max(widest, lineWidth(designFont, line));
    Size size(request.wrapWidth > 0 ? request.wrapWidth : static_cast<float>(widest),
              static_cast<float>(TTF_FontLineSkip(designFont) * static_cast<int>(lines.size())));
    if (size.width <= 0 || size.height <= 0) return {nullptr, size};
    Size pixels;
    SDL_Texture* handle = rasterise(request, lines, size, scale, &pixels);
    if (!handle) return {nullptr, size};
    SdlTexture* texture = adopt(handle, request.fontPath, pixels, size, false,
                                [this, request, lines, size, scale] { return rasterise(request, lines, size, scale, nullptr); });
    texts_.emplace(std::move(key), CachedText{texture, size});
    ++laidOutTextCount_;
    return {texture, size};
}

SDL_Texture* SdlRenderBackend::rasterise(const TextRequest& request, const std::vector<std::string>& lines,
                                         const Size& size, float scale, Size* pixels) {
    // The font is opened at the size seen on screen: 24 design units at scale 1.5 use a 36 pixel
    // font, so the letters are sharp.
    TTF_Font* pixelFont = font(request.fontPath, fontPixels(request.fontSize * scale));
    if (!pixelFont) return nullptr;
    int skip = TTF_FontLineSkip(pixelFont);
    // A word longer than the box still renders whole before the block cuts it.
    int widestPixels = 0;
    for (const auto& line : lines) widestPixels = std::max(widestPixels, lineWidth(pixelFont, line));
    // Without wrapping the block follows the lines as measured in pixels, which may differ a
    // little from the design width times the scale; drawing stretches it to the design size.
    float blockWidth = request.wrapWidth > 0 ? std::ceil(size.width * scale) : static_cast<float>(widestPixels);
    float blockHeight = static_cast<float>(skip) * static_cast<float>(lines.size());
    // Tested as floats before the casts to int below, which cannot hold a huge value. The widest
    // line counts too, since it is rendered whole before the block cuts it.
    if (!(std::max({blockWidth, blockHeight, static_cast<float>(widestPixels)}) <= kLargestTextPixels)) {
        Log::error("text \"%.40s\": its picture would be %.0f x %.0f pixels; it is not drawn", request.text.c_str(),
                   blockWidth, blockHeight);
        return nullptr;
    }
    int surfaceWidth = static_cast<int>(blockWidth);
    int surfaceHeight = static_cast<int>(blockHeight);
    if (surfaceWidth <= 0 || surfaceHeight <= 0) return nullptr;
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, surfaceWidth, surfaceHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) {
        Log::error("text \"%s\": no memory for its picture (%s)", request.text.c_str(), SDL_GetError());
        return nullptr;
    }
    // White even where it is transparent: smoothing at the letters' edges then mixes in no dark
    // colour, and the tint given at draw time decides what is seen.
    SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(pixelFont, lines[i].c_str(), white());
        // A line that cannot be rendered leaves its row blank; the others keep their places,
        // because the row comes from the index.
        if (!rendered) continue;
        int x = 0;
        // In a block 200 wide, a line of 120 starts at 40 when centred and at 80 when set right. A
        // line wider than the block gets a negative x, and the blit cuts off what sticks out.
        if (request.alignment == TextAlignment::Center) x = (surfaceWidth - rendered->w) / 2;
        if (request.alignment == TextAlignment::Right) x = surfaceWidth - rendered->w;
        SDL_Rect place{x, static_cast<int>(i) * skip, rendered->w, rendered->h};
        // Copied, not blended: lines do not overlap and the block starts transparent.
        SDL_SetSurfaceBlendMode(rendered, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(rendered, nullptr, block, &place);
        SDL_FreeSurface(rendered);
    }
    SDL_Texture* handle = SDL_CreateTextureFromSurface(renderer_, block);
    SDL_FreeSurface(block);
    if (!handle) {
        Log::error("text \"%s\": no texture (%s)", request.text.c_str(), SDL_GetError());
        return nullptr;
    }
    if (pixels) *pixels = Size(static_cast<float>(surfaceWidth), static_cast<float>(surfaceHeight));
    return handle;
}

// Scales the design area evenly to fit the output and centres it, leaving borders on at most one
// axis. A 400 x 300 design in 1000 x 600 gets the smaller of 2.5 and 2, covers 800 x 600 and is
// moved right by 100.
SdlRenderBackend::Viewport SdlRenderBackend::fit(float width, float height) {
    const Size& design = Director::shared().getWinSize();
    Viewport view;
    if (width <= 0 || height <= 0) return view;
    view.width = width;
    view.height = height;
    view.designHeight = design.height;
    view.scale = std::min(width / design.width, height / design.height);
    view.offsetX = (width - design.width * view.scale) / 2;
    view.offsetY = (height - design.height * view.scale) / 2;
    return view;
}

SdlRenderBackend::Viewport SdlRenderBackend::viewport() const {
    // While composing, the target texture takes the place of the window, so the drawing and
    // clipping code works for both unchanged.
    if (composing_) return composingView_;
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    return fit(static_cast<float>(width), static_cast<float>(height));
}

float SdlRenderBackend::getPixelScale() const { return viewport().scale; }

AffineTransform SdlRenderBackend::designToPixels(const Viewport& view) {
    // Flips y, as design units rise from the bottom and pixels fall from the top. With scale 2,
    // design height 300 and no offset, y = 300 lands on pixel 0 and y = 0 on pixel 600.
    return {view.scale, 0, 0, -view.scale, view.offsetX, view.offsetY + view.designHeight * view.scale};
}

Vec2 SdlRenderBackend::windowToView(float windowX, float windowY, float windowWidth, float windowHeight) const {
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    // Fitted to the size passed in, not to the renderer's output, as window units can differ from
    // pixels. With a 400 x 300 design in 1000 x 600, the point (300, 200) becomes (100, 100), y
    // going down. Points on the borders fall outside the design area.
    Viewport view = fit(windowWidth, windowHeight);
    return {(windowX - view.offsetX) / view.scale, (windowY - view.offsetY) / view.scale};
}

void SdlRenderBackend::beginFrame() {
    // The clear is put off until the first draw is known, since a picture that fills the output
    // saves it.
    clearPending_ = true;
    clipToDesignArea();
}

void SdlRenderBackend::clipToDesignArea() {
    Viewport view = viewport();
    const Size& design = Director::shared().getWinSize();
    SDL_Rect clip{static_cast<int>(std::lround(view.offsetX)), static_cast<int>(std::lround(view.offsetY)),
                  static_cast<int>(std::lround(design.width * view.scale)),
                  static_cast<int>(std::lround(design.height * view.scale))};
    SDL_RenderSetClipRect(renderer_, &clip);
}

// Clips nest: each rectangle is cut by the one below it on the stack, the first by the design
// area, and the result is stored, so popClip can go back to the entry before without working
// anything out.
void SdlRenderBackend::pushClip(const Rect& designRect) {
    const Viewport view = viewport();
    // SDL wants the top edge, which is the origin plus the height when y goes up. For design
    // height 300, origin 50, height 100 and scale 2 that is (300 - 150) * 2 = 300, plus the
    // offset.
    const float top = view.offsetY + (view.designHeight - (designRect.origin.y + designRect.size.height)) * view.scale;
    SDL_Rect clip{static_cast<int>(std::lround(view.offsetX + designRect.origin.x * view.scale)),
                  static_cast<int>(std::lround(top)),
                  static_cast<int>(std::lround(designRect.size.width * view.scale)),
                  static_cast<int>(std::lround(designRect.size.height * view.scale))};
    SDL_Rect outer{};
    if (!clips_.empty()) {
        outer = {clips_.back().x, clips_.back().y, clips_.back().w, clips_.back().h};
    } else {
        const Size& design = Director::shared().getWinSize();
        outer = {static_cast<int>(std::lround(view.offsetX)), static_cast<int>(std::lround(view.offsetY)),
                 static_cast<int>(std::lround(design.width * view.scale)),
                 static_cast<int>(std::lround(design.height * view.scale))};
    }
    SDL_Rect inner{};
    // Without an overlap an empty clip is still pushed, so that the matching popClip removes this
    // entry and not the one outside it.
    if (!SDL_IntersectRect(&clip, &outer, &inner)) inner = {clip.x, clip.y, 0, 0};
    clips_.push_back({inner.x, inner.y, inner.w, inner.h});
    applyClip();
}

void SdlRenderBackend::popClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    if (clips_.empty())
        clipToDesignArea();
    else
        applyClip();
}

void SdlRenderBackend::applyClip() {
    // clips_ must not be empty here; pushClip has just added an entry and popClip checks before
    // calling.
    const ClipRect& last = clips_.back();
    // An empty rectangle means "no clip" to SDL: one pixel off the output draws nothing instead.
    SDL_Rect rect = last.w > 0 && last.h > 0 ? SDL_Rect{last.x, last.y, last.w, last.h} : SDL_Rect{-1, -1, 1, 1};
    SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlRenderBackend::clearUnlessCovered(const SDL_FRect* opaqueCover) {
    // A frame's drawing past its clear needs no check; a composed picture is opaque when any of
    // its layers covers it, so every layer is checked.
    if (!clearPending_ && !composing_) return;
    const bool covered = opaqueCover && coversTarget(*opaqueCover);
    if (covered && composing_) composingCovered_ = true;
    if (!clearPending_) return;
    clearPending_ = false;
    // On the software renderer a clear is a pass over every pixel of the target.
    if (covered) {
        ++skippedClearCount_;
        return;
    }
    // A new picture starts transparent, a frame black. SDL clears the whole target whatever the clip.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, composing_ ? 0 : 255);
    SDL_RenderClear(renderer_);
}

bool SdlRenderBackend::coversTarget(const SDL_FRect& cover) const {
    if (composing_) return covers(cover, composingView_.width, composingView_.height);
    Viewport view = viewport();
    // Borders lie outside the design area's clip, so only a design area that fills the output
    // can cover it.
    const bool noBorders = view.offsetX < 0.5f && view.offsetY < 0.5f;
    return noBorders && covers(cover, view.width, view.height);
}

void SdlRenderBackend::drawTexture(Texture* texture, const Rect& source, const Size& size,
                                   const AffineTransform& toWorld, const Color4B& color) {
    auto* sdlTexture = static_cast<SdlTexture*>(texture);
    // A texture cannot be read while it is the render target, so the picture being composed is not
    // drawn into itself.
    if (!sdlTexture || size.width <= 0 || size.height <= 0 || sdlTexture == composing_) return;
    SDL_Texture* handle = use(sdlTexture);
    if (!handle) return;
    Viewport view = viewport();
    AffineTransform m = designToPixels(view) * toWorld;
    // These are one node unit along x and along y, in pixels; their lengths are the scales of the
    // two axes. A length of zero, or NaN, leaves nothing to draw.
    Vec2 axisX(m.a, m.b);
    Vec2 axisY(m.c, m.d);
    float lengthX = axisX.length();
    float lengthY = axisY.length();
    if (!(lengthX > 0) || !(lengthY > 0)) return;
    float width = lengthX * size.width;
    float height = lengthY * size.height;
    // SDL's software renderer scales a copied picture whole before it cuts it to the output,
    // so a picture blown up far past the output would cost gigabytes and seconds; and it
    // draws triangles that large wrongly. Those go as triangles cut to the output first.
    const float copyReach = kCopyReach * std::max(view.width, view.height);
    // For an 800 x 600 output the reach is 1600 pixels, tested against each side of the drawn
    // picture.
    bool fits = width <= copyReach && height <= copyReach;

    // Perpendicular axes: a scaled and rotated (maybe mirrored) rectangle, which SDL copies
    // directly. Anything else (a skew from nested non-uniform scales) goes as triangles.
    if (fits && std::fabs(axisX.x * axisY.x + axisX.y * axisY.y) <= 1e-4f * lengthX * lengthY) {
        float angle = std::atan2(axisX.y, axisX.x);
        // The picture's downward direction (local -y), turned back by the angle: pointing up means mirrored.
        Vec2 down(-axisY.x, -axisY.y);
        // At scale 2 an upright picture has down = (0, 2) and angle 0, which gives 2. Mirrored in
        // y it gives -2 and is flipped. Mirrored in x the angle is 180 degrees and the result -2
        // again; turning and flipping together make a left-to-right mirror.
        float downTurned = -down.x * std::sin(angle) + down.y * std::cos(angle);
        // SDL turns a copy about its centre when given no pivot, so the unturned rectangle is laid
        // around the transformed centre.
        Vec2 centre = m.apply(Vec2(size.width / 2, size.height / 2));
        SDL_FRect destination{centre.x - width / 2, centre.y - height / 2, width, height};
        SDL_Rect sourceRect{static_cast<int>(std::lround(source.origin.x)), static_cast<int>(std::lround(source.origin.y)),
                            static_cast<int>(std::lround(source.size.width)),
                            static_cast<int>(std::lround(source.size.height))};
        if (sourceRect.w <= 0 || sourceRect.h <= 0) return;
        SDL_SetTextureColorMod(handle, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(handle, color.a);
        float degrees = angle * 180 / std::numbers::pi_v<float>;
        // An upright opaque picture is copied, not blended: SDL's software renderer blends a
        // picture without an alpha channel some ten times slower than it copies one. A turned
        // one it draws faster blended.
        bool copy = sdlTexture->opaque() && color.a == 255 && std::fabs(degrees) < 1e-3f;
        // This has to come before the copy, as a clear done afterwards would wipe it out.
        clearUnlessCovered(copy ? &destination : nullptr);
        SDL_SetTextureBlendMode(handle, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopyExF(renderer_, handle, &sourceRect, &destination, degrees, nullptr,
                          downTurned < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        ++copyCount_;
        return;
    }
    clearUnlessCovered(nullptr);
    const Size& pixels = texture->getPixelSize();
    // Texture coordinates are fractions of the pixel size: columns 50 to 150 of 200 become 0.25 to
    // 0.75. v grows downwards, so the node's bottom edge, at y = 0, gets the larger v.
    float u0 = source.origin.x / pixels.width, u1 = (source.origin.x + source.size.width) / pixels.width;
    float vTop = source.origin.y / pixels.height, vBottom = (source.origin.y + source.size.height) / pixels.height;
    auto corner = [&](float x, float y, float u, float v) { return TexturedVertex{m.apply(Vec2(x, y)), Vec2(u, v)}; };
    std::vector<SDL_Vertex> triangles;
    appendCut(triangles,
              {corner(0, 0, u0, vBottom), corner(size.width, 0, u1, vBottom), corner(size.width, size.height, u1, vTop),
               corner(0, size.height, u0, vTop)},
              view, color);
    renderTriangles(handle, triangles);
}

void SdlRenderBackend::drawTriangles(Texture* texture, const std::vector<TexturedVertex>& vertices,
                                     const Color4B& color) {
    auto* sdlTexture = static_cast<SdlTexture*>(texture);
    // With fewer than three vertices the texture is not asked for, so released pixels are not made
    // again for nothing.
    SDL_Texture* handle = sdlTexture && vertices.size() >= 3 ? use(sdlTexture) : nullptr;
    if (!handle) return;
    clearUnlessCovered(nullptr);
    Viewport view = viewport();
    AffineTransform m = designToPixels(view);
    std::vector<SDL_Vertex> triangles;
    // Each three vertices are one triangle in design units; one or two left over are ignored.
    // Triangles are cut one by one but drawn in a single call.
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
        auto toPixels = [&](const TexturedVertex& vertex) { return TexturedVertex{m.apply(vertex.position), vertex.texCoord}; };
        appendCut(triangles, {toPixels(vertices[i]), toPixels(vertices[i + 1]), toPixels(vertices[i + 2])}, view, color);
    }
    renderTriangles(handle, triangles);
}

void SdlRenderBackend::appendCut(std::vector<SDL_Vertex>& triangles, std::vector<TexturedVertex> polygon,
                                 const Viewport& view, const Color4B& color) {
    // Sutherland-Hodgman against each side of the output; the picture maps affinely, so texture
    // coordinates are cut in the same proportion as positions.
    struct Side {
        bool vertical;
        float bound;
        // True for the right and bottom sides, where coordinates up to the bound are kept; false
        // for the left and top ones, which keep those from the bound on.
        bool keepsBelow;
    };
    const Side sides[] = {{true, 0, false}, {true, view.width, true}, {false, 0, false}, {false, view.height, true}};
    for (const Side& side : sides) {
        auto inside = [&side](const TexturedVertex& v) {
            float coordinate = side.vertical ? v.position.x : v.position.y;
            // Depth inside the side: zero or more is kept, negative is cut away.
            return side.keepsBelow ? side.bound - coordinate : coordinate - side.bound;
        };
        std::vector<TexturedVertex> kept;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const TexturedVertex& a = polygon[i];
            const TexturedVertex& b = polygon[(i + 1) % polygon.size()];
            float depthA = inside(a), depthB = inside(b);
            if (depthA >= 0) kept.push_back(a);
            if ((depthA >= 0) == (depthB >= 0)) continue;
            // The share of the edge from a to b at which it crosses the side: depths 30 and -10
            // give 30 / 40 = 0.75. The ends lie on different sides here, so the divisor is not
            // zero.
            float t = depthA / (depthA - depthB);
            // Extreme coordinates can overflow and make t infinite or NaN; such a crossing is
            // dropped, so that no vertex is computed from it.
            if (std::isfinite(t))
                kept.push_back({a.position + (b.position - a.position) * t, a.texCoord + (b.texCoord - a.texCoord) * t});
        }
        // Each side cuts what the one before left. A polygon wholly outside ends up empty and adds
        // no triangles.
        polygon = std::move(kept);
    }
    SDL_Color tint{color.r, color.g, color.b, color.a};
    auto vertex = [&tint](const TexturedVertex& v) {
        return SDL_Vertex{SDL_FPoint{v.position.x, v.position.y}, tint, SDL_FPoint{v.texCoord.x, v.texCoord.y}};
    };
    // A fan from the first corner: five corners give three triangles. This needs a convex polygon,
    // which the triangles and transformed rectangles passed in are, and cutting keeps them so.
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
        triangles.push_back(vertex(polygon[0]));
        triangles.push_back(vertex(polygon[i]));
        triangles.push_back(vertex(polygon[i + 1]));
    }
}

void SdlRenderBackend::renderTriangles(SDL_Texture* handle, const std::vector<SDL_Vertex>& triangles) {
    // Counts draws asked for, including those whose triangles were cut away completely.
    ++geometryCount_;
    if (triangles.empty()) return;
    // The tint is in the vertices; a copy may have left its own on the texture.
    SDL_SetTextureColorMod(handle, 255, 255, 255);
    SDL_SetTextureAlphaMod(handle, 255);
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, handle, triangles.data(), static_cast<int>(triangles.size()), nullptr, 0);
}

void SdlRenderBackend::fillRect(const Rect& rect, const Color4B& color) {
    if (color.a == 0) return;
    // A fill does not report itself as a cover, so as the first draw of a frame it brings on the
    // clear.
    clearUnlessCovered(nullptr);
    AffineTransform m = designToPixels(viewport());
    // The largest design y is the top once y is flipped, so these two corners give the smaller and
    // the larger pixel position.
    Vec2 topLeft = m.apply(Vec2(rect.getMinX(), rect.getMaxY()));
    Vec2 bottomRight = m.apply(Vec2(rect.getMaxX(), rect.getMinY()));
    SDL_FRect area{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &area);
}

void SdlRenderBackend::endFrame() {
    // A frame in which nothing was drawn still has its clear pending; without this the old
    // contents of the buffer would be presented.
    clearUnlessCovered(nullptr);
    SDL_RenderPresent(renderer_);
    releaseLeastRecentlyUsed();
    ++frame_;
}

Texture* SdlRenderBackend::beginComposing(const Size& size) {
    if (composing_) return nullptr;
    const float scale = getPixelScale();
    const float width = std::round(size.width * scale);
    const float height = std::round(size.height * scale);
    if (!(width >= 1 && height >= 1 && width <= kLargestTextPixels && height <= kLargestTextPixels)) return nullptr;
    SDL_Texture* handle = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                            static_cast<int>(width), static_cast<int>(height));
    if (!handle || SDL_SetRenderTarget(renderer_, handle) != 0) {
        if (!composingFailed_)
            Log::error("pictures cannot be composed (%s); their layers are drawn one by one", SDL_GetError());
        composingFailed_ = true;
        if (handle) SDL_DestroyTexture(handle);
        return nullptr;
    }
    composingView_ = Viewport{scale, 0, 0, width, height, size.height};
    composingCovered_ = false;
    // The new picture waits for its clear as a frame does; the frame's own wait resumes after.
    frameClearPending_ = clearPending_;
    clearPending_ = true;
    composing_ = adopt(handle, "", Size(width, height), size, false, nullptr);
    return composing_;
}

void SdlRenderBackend::endComposing() {
    if (!composing_) return;
    // Nothing drawn: the picture is transparent.
    clearUnlessCovered(nullptr);
    clearPending_ = frameClearPending_;
    composing_->setOpaque(composingCovered_);
    composing_ = nullptr;
    SDL_SetRenderTarget(renderer_, nullptr);
    clipToDesignArea();
}

bool SdlRenderBackend::saveScreenshot(const std::string& path) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        Log::error("screenshot %s: no memory (%s)", path.c_str(), SDL_GetError());
        return false;
    }
    // Reads what has been drawn so far, so it belongs before endFrame, as SDL does not promise the
    // buffer's contents after presenting. If nothing was drawn yet, this does the pending clear
    // first.
    clearUnlessCovered(nullptr);
    // The clip is not put back here; the next beginFrame sets it again.
    SDL_RenderSetClipRect(renderer_, nullptr);
    bool saved = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (!saved)
        Log::error("screenshot %s: the frame could not be read (%s)", path.c_str(), SDL_GetError());
    else if (IMG_SavePNG(shot, path.c_str()) != 0) {
        Log::error("screenshot %s could not be written (%s)", path.c_str(), IMG_GetError());
        saved = false;
    }
    SDL_FreeSurface(shot);
    return saved;
}

}  // namespace eng
