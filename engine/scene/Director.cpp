/*
 * Drives the scene tree from one entry point, step(): queued input goes out first, then actions,
 * scheduled updates and the fade clock advance, and drawing comes last, so a frame shows the
 * effects of the input it began with. During a scene change two scenes are held, the running and
 * the incoming one, until finishTransition() makes the second the first. Queued touches come in
 * view coordinates and immediate ones in design coordinates; both reach the same dispatcher with
 * the current design height. Objects held by the autorelease pool last until step() or purge()
 * drains it.
 */
#include "scene/Director.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "scene/AutoreleasePool.h"
#include "scene/Layer.h"
#include "scene/RenderBackend.h"

namespace eng {
namespace {

// Before a platform installs its renderer: nothing loads, nothing shows.
class SilentRenderBackend : public RenderBackend {
public:
    Texture* loadTexture(const std::string&) override { return nullptr; }
    TextImage renderText(const TextRequest&) override { return {}; }
    float getPixelScale() const override { return 1; }
    void beginFrame() override {}
    void drawTexture(Texture*, const Rect&, const Size&, const AffineTransform&, const Color4B&) override {}
    void drawTriangles(Texture*, const std::vector<TexturedVertex>&, const Color4B&) override {}
    void fillRect(const Rect&, const Color4B&) override {}
    void endFrame() override {}
    bool saveScreenshot(const std::string& path) override {
        Log::error("screenshot %s: no renderer is running", path.c_str());
        return false;
    }
};

// Lists a parent before its children. The RefPtrs keep the layers alive while the caller runs
// handlers that may change the tree, and the walk is over before the first handler runs.
void collectLayers(Node* node, bool (Layer::*wanted)() const, std::vector<RefPtr<Layer>>& layers) {
    if (auto* layer = dynamic_cast<Layer*>(node); layer && (layer->*wanted)()) layers.emplace_back(layer);
    for (Node* child : node->getChildren()) collectLayers(child, wanted, layers);
}

}  // namespace

Director& Director::shared() {
    // Never destroyed: nodes that outlive main() still find their scheduler; purge() ends a run.
    static auto* director = new Director;
    return *director;
}

// renderer_ takes its value from nullRenderer_, so nullRenderer_ must stay declared before it in
// the class: members are initialised in declaration order.
Director::Director() : nullRenderer_(std::make_unique<SilentRenderBackend>()), renderer_(nullRenderer_.get()) {}

void Director::setDesignResolutionSize(const Size& size, ResolutionPolicy policy, float tallestHeight) {
    // Written as a negation so that NaN is refused too: each comparison with NaN is false.
    if (!(size.width > 0 && size.height > 0 && std::isfinite(size.width) && std::isfinite(size.height))) {
        Log::error("design resolution %.0f x %.0f is not a size; kept %.0f x %.0f", size.width, size.height,
                   designSize_.width, designSize_.height);
        return;
    }
    policy_ = policy;
    shortestDesignSize_ = size;
    // Never below size.height, because std::clamp in fittingDesignSize() needs its lower bound not
    // to exceed the upper. The default tallestHeight of 0 therefore leaves just one possible
    // height.
    tallestDesignHeight_ = std::isfinite(tallestHeight) ? std::max(size.height, tallestHeight) : size.height;
    designSize_ = fittingDesignSize(frameSize_);
}

Size Director::fittingDesignSize(const Size& frame) const {
    if (policy_ != ResolutionPolicy::FixedWidth || !(frame.width > 0 && frame.height > 0)) return shortestDesignSize_;
    // With 640 x 960 and a tallest height of 1280, a 1080 x 1920 frame gives 640 * 1920 / 1080,
    // about 1138. A 1000 x 2500 frame gives 1600, cut to 1280, and a square one gives 640, raised
    // to 960.
    const float height = shortestDesignSize_.width * frame.height / frame.width;
    return {shortestDesignSize_.width, std::clamp(height, shortestDesignSize_.height, tallestDesignHeight_)};
}

void Director::setFrameSize(const Size& frame) {
    if (!(frame.width > 0 && frame.height > 0 && std::isfinite(frame.width) && std::isfinite(frame.height))) return;
    // Stored before the hook runs, since setDesignResolutionSize(), which the hook is expected to
    // call, reads it.
    frameSize_ = frame;
    if (fittingDesignSize(frame) == designSize_) return;
    if (frameResizedHook_)
        frameResizedHook_();
    else
        designSize_ = fittingDesignSize(frame);
}

void Director::setAnimationInterval(double seconds) {
    if (!(seconds > 0)) {
        Log::error("animation interval %f ignored; it stays %f", seconds, animationInterval_);
        return;
    }
    animationInterval_ = seconds;
}

void Director::step(float dt) {
    // A negative dt becomes 0, and so does NaN, because std::max returns its first argument when
    // the comparison fails.
    dt = std::max(0.0f, dt);
    if (!ended_ && animating_) {
        dispatchQueuedInput();
        actionManager_.update(dt);
        scheduler_.tick(dt);
        if (incoming_) {
            transitionElapsed_ += dt;
            // The small tolerance covers float rounding: 24 steps of 1/60 s should complete the
            // 0.4 s fade even if their sum falls a hair short.
            if (transitionElapsed_ + 1e-6f >= kTransitionSeconds) finishTransition();
        }
        drawFrame();
        renderer_->endFrame();
    } else {
        // Input that arrives while stopped or ended is dropped, so old touches are not replayed
        // when animation starts again.
        queue_.clear();
    }
    AutoreleasePool::drain();
}

void Director::drawFrame() {
    renderer_->beginFrame();
    const float half = kTransitionSeconds / 2;
    Scene* shown = incoming_ && transitionElapsed_ >= half ? incoming_.get() : running_.get();
    if (shown) shown->visit(*renderer_, AffineTransform(), 1);
    if (incoming_) {
        // Rises to 1 at the middle, where the scenes swap unseen behind full black, then falls:
        // 0.1 s gives 0.5 over the old scene, 0.2 s gives 1 and 0.3 s gives 0.5 over the new one.
        float darkness = transitionElapsed_ < half ? transitionElapsed_ / half : 1 - (transitionElapsed_ - half) / half;
        renderer_->fillRect(Rect(0, 0, designSize_.width, designSize_.height), withOpacity({0, 0, 0}, darkness));
    }
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        Log::error("runWithScene: no scene given");
        return;
    }
    // Settles a fade first, so a call with the scene that was fading in finds it running and
    // returns below.
    if (incoming_) finishTransition();
    if (running_.get() == scene) return;
    touchDispatcher_.cancelAllTouches();
    // Assigning running_ may drop the last other reference to the old scene, which still has to
    // exit.
    RefPtr<Scene> previous = running_;
    running_ = scene;
    if (previous) previous->onExit();
    if (!scene->isRunning()) scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        Log::error("replaceScene: no scene given");
        return;
    }
    if (!running_) {
        runWithScene(scene);
        return;
    }
    // Asking again for the scene already fading in lets that fade go on undisturbed.
    if (incoming_.get() == scene) return;
    if (incoming_) finishTransition();
    if (running_.get() == scene) return;
    touchDispatcher_.cancelAllTouches();
    // Stays off until finishTransition() or purge() turns it on again.
    touchDispatcher_.setDispatchEvents(false);
    incoming_ = scene;
    transitionElapsed_ = 0;
    if (!scene->isRunning()) scene->onEnter();
}

void Director::finishTransition() {
    // Holds the old scene through its onExit(), which runs last so that it sees a director with
    // the fade already settled.
    RefPtr<Scene> previous = running_;
    running_ = incoming_;
    incoming_.reset();
    transitionElapsed_ = 0;
    touchDispatcher_.setDispatchEvents(true);
    if (previous && previous->isRunning()) previous->onExit();
}

void Director::purge() {
    touchDispatcher_.cancelAllTouches();
    RefPtr<Scene> incoming = incoming_;
    // Local references let the members be cleared first: an onExit() that asks for the running
    // scene gets null. During a fade both scenes are running and both must exit.
    RefPtr<Scene> running = running_;
    incoming_.reset();
    running_.reset();
    if (incoming && incoming->isRunning()) incoming->onExit();
    if (running && running->isRunning()) running->onExit();
    incoming.reset();
    running.reset();
    scheduler_.unscheduleAll();
    actionManager_.removeAllActions();
    touchDispatcher_.removeAllDelegates();
    touchDispatcher_.setDispatchEvents(true);
    queue_.clear();
    transitionElapsed_ = 0;
    ended_ = false;
    animating_ = true;
    frameResizedHook_ = nullptr;
    // The frame stays what the platform reported; the design size is the application's to set again.
    policy_ = ResolutionPolicy::ShowAll;
    designSize_ = shortestDesignSize_;
    AutoreleasePool::drain();
}

void Director::queueTouch(TouchPhase phase, int id, const Vec2& viewPoint) {
    queue_.push_back(QueuedInput{false, phase, id, viewPoint});
}

void Director::queueBackKey() { queue_.push_back(QueuedInput{true, TouchPhase::Began, 0, {}}); }

void Director::queueText(const std::string& text) {
    // dispatchQueuedInput() recognises text by its not being empty, so an empty string would go
    // out as a touch beginning with id 0.
    if (!text.empty()) queue_.push_back(QueuedInput{false, TouchPhase::Began, 0, {}, text});
}

void Director::dispatchQueuedInput() {
    std::vector<QueuedInput> queued;
    // Input queued by a handler lands in the emptied queue_ and waits for the next step, leaving
    // this loop's vector untouched.
    queued.swap(queue_);
    for (const QueuedInput& input : queued) {
        if (input.backKey)
            sendBackKey();
        else if (!input.text.empty())
            sendText(input.text);
        else
            touchDispatcher_.handleTouch(input.phase, input.id, input.viewPoint, designSize_.height);
    }
}

void Director::sendTouch(TouchPhase phase, int id, const Vec2& designPoint) {
    // The dispatcher expects view coordinates: at a design height of 960, y = 100 becomes 860.
    touchDispatcher_.handleTouch(phase, id, convertToUI(designPoint), designSize_.height);
}

void Director::sendBackKey() {
    // A key sent during a fade is lost, not kept for the new scene.
    if (!running_ || incoming_) return;
    std::vector<RefPtr<Layer>> layers;
    collectLayers(running_.get(), &Layer::isBackKeyEnabled, layers);
    // Checked again for each layer, as an earlier layer's handler may have removed or disabled a
    // later one.
    for (const auto& layer : layers)
        if (layer->isRunning() && layer->isBackKeyEnabled()) layer->keyBackClicked();
}

void Director::sendText(const std::string& text) {
    if (!running_ || incoming_) return;
    std::vector<RefPtr<Layer>> layers;
    collectLayers(running_.get(), &Layer::isTextInputEnabled, layers);
    for (const auto& layer : layers)
        if (layer->isRunning() && layer->isTextInputEnabled()) layer->keyTyped(text);
}

// The caller must keep the backend alive for as long as it is set.
void Director::setRenderBackend(RenderBackend* backend) { renderer_ = backend ? backend : nullRenderer_.get(); }

bool Director::saveScreenshot(const std::string& path) {
    drawFrame();
    bool saved = renderer_->saveScreenshot(path);
    renderer_->endFrame();
    return saved;
}

}  // namespace eng
