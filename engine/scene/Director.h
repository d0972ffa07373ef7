#pragma once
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
    // ShowAll, the one policy, is what the backends draw with, so nothing keeps it.
    void setDesignResolutionSize(const Size& size, ResolutionPolicy policy);
    // The design size (640 x 960 unless set otherwise).
    const Size& getWinSize() const { return designSize_; }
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
    // Exits and releases every scene, drops timers, actions, touches and pending input,
    // drains the pool: the state of a fresh start (tests, shutdown).
    void purge();

    // --- Input from the platform, dispatched at the start of the next step.
    void queueTouch(TouchPhase phase, int id, const Vec2& viewPoint);
    void queueBackKey();
    // Immediate dispatch at a design point (origin bottom left): what tests use.
    void sendTouch(TouchPhase phase, int id, const Vec2& designPoint);
    void sendBackKey();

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
    };

    Size designSize_{640, 960};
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
