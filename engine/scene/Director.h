#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scene/ActionManager.h"
#include "scene/Geometry.h"
#include "scene/RefPtr.h"
#include "scene/Scene.h"
#include "scene/Scheduler.h"
#include "scene/TouchDispatcher.h"

namespace eng {

class RenderBackend;

enum class ResolutionPolicy {
    // The whole design area is visible with its aspect ratio; the rest of the window is border.
    ShowAll,
    // The design width is fixed; the design height follows the frame's shape from the height
    // given (the widest shape) up to a tallest one, so a tall phone gets no bars above and
    // below. Frames outside that range get show-all borders.
    FixedWidth,
};

// Runs one scene at a time and drives everything by `step(dt)`: input queued by the platform,
// actions, scheduled updates, the scene transition, drawing, and the autorelease pool.
// The desktop loop calls step with the real frame time; tests and the headless mode call it
// with a fixed dt as fast as they like.
class Director {
public:
    static constexpr float kTransitionSeconds = 0.4f;

    static Director& shared();

    // --- Screen.
    // The backends always draw show-all: FixedWidth only chooses the design height, from
    // `size.height` up to `tallestHeight` after the frame's shape.
    void setDesignResolutionSize(const Size& size, ResolutionPolicy policy, float tallestHeight = 0);
    // The design size (640 x 960 unless set otherwise).
    const Size& getWinSize() const { return designSize_; }
    // The design size the policy set last gives a frame of this size, without applying it.
    Size fittingDesignSize(const Size& frame) const;
    // The size of what is drawn on, in pixels, as the platform reports it (the window, the
    // headless surface, the browser's canvas); zero until it does.
    const Size& getFrameSize() const { return frameSize_; }
    // A new frame size. With FixedWidth, when it asks for another design size, the hook (set
    // by the application, which must rebuild its screens) decides when to apply it by calling
    // setDesignResolutionSize again; without a hook it is applied at once.
    void setFrameSize(const Size& frame);
    void setFrameResizedHook(std::function<void()> hook) { frameResizedHook_ = std::move(hook); }
    void setContentScaleFactor(float factor) { contentScaleFactor_ = factor; }
    float getContentScaleFactor() const { return contentScaleFactor_; }
    void setDisplayStats(bool display) { displayStats_ = display; }
    bool isDisplayStats() const { return displayStats_; }
    // Design coordinates to view coordinates (design units, origin top left).
    Vec2 convertToUI(const Vec2& designPoint) const { return {designPoint.x, designSize_.height - designPoint.y}; }

    // --- Frames.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    // While stopped (the application in the background) step draws and updates nothing.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void step(float dt);

    // --- Scenes. The director retains the running scene.
    void runWithScene(Scene* scene);
    // Through a fade of kTransitionSeconds: to black over the first half, from black over the
    // second. The new scene enters at once (its updates and actions run during the fade); the
    // old one exits and getRunningScene() turns to the new one when the fade is over. Input is
    // held back during the fade. Replacing during a fade first completes the fade in progress.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }
    // The scene a fade brings in, or null.
    Scene* getNextScene() const { return incoming_.get(); }
    bool isInTransition() const { return static_cast<bool>(incoming_); }
    // Asks the program to close after this frame.
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }
    // Exits and releases every scene, drops timers, actions, touches and pending input, the
    // resize hook and the design-size policy, drains the pool: the state of a fresh start
    // (tests, shutdown).
    void purge();

    // --- Input from the platform, dispatched at the start of the next step.
    void queueTouch(TouchPhase phase, int id, const Vec2& viewPoint);
    void queueBackKey();
    void queueText(const std::string& text);
    // Immediate dispatch at a design point (origin bottom left): what tests use.
    void sendTouch(TouchPhase phase, int id, const Vec2& designPoint);
    void sendBackKey();
    void sendText(const std::string& text);

    // --- Parts.
    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actionManager_; }
    TouchDispatcher& getTouchDispatcher() { return touchDispatcher_; }
    // Null restores the built-in one that loads and draws nothing. Not owned.
    void setRenderBackend(RenderBackend* backend);
    RenderBackend& getRenderBackend() const { return *renderer_; }

    // Draws the current frame again and writes it as a PNG.
    bool saveScreenshot(const std::string& path);

private:
    Director();
    // beginFrame and the scene with its fade; the caller ends the frame.
    void drawFrame();
    void finishTransition();
    void dispatchQueuedInput();

    struct QueuedInput {
        bool backKey;
        TouchPhase phase;
        int id;
        Vec2 viewPoint;
        std::string text{};  // typed text, when not empty
    };

    Size designSize_{640, 960};
    Size shortestDesignSize_{640, 960};
    float tallestDesignHeight_ = 960;
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    Size frameSize_;
    std::function<void()> frameResizedHook_;
    float contentScaleFactor_ = 1;
    bool displayStats_ = false;
    double animationInterval_ = 1.0 / 60;
    bool animating_ = true;
    bool ended_ = false;
    RefPtr<Scene> running_;
    RefPtr<Scene> incoming_;
    float transitionElapsed_ = 0;
    std::vector<QueuedInput> queue_;
    Scheduler scheduler_;
    ActionManager actionManager_;
    TouchDispatcher touchDispatcher_;
    std::unique_ptr<RenderBackend> nullRenderer_;
    RenderBackend* renderer_ = nullptr;
};

}  // namespace eng
