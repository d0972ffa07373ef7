#pragma once
#include <memory>
#include <string>

namespace eng {

class Application;

struct SdlRuntimeOptions {
    // Software renderer on a surface: no window, no display, no audio device.
    bool headless = false;
    // The headless surface is this many times headlessWidth x headlessHeight (any screen's shape).
    int headlessScale = 1;
    int headlessWidth = 640;
    int headlessHeight = 960;
    int windowWidth = 480;
    int windowHeight = 720;
    std::string title = "Humans and Afoul";
    // Off: silent even when an audio device exists (tests).
    bool audio = true;
};

struct RunOptions {
    // Quit after this many frames; 0 = run until the game ends or the window closes.
    long frames = 0;
    // Written after the last frame, if not empty.
    std::string screenshotPath;
};

// SDL for the director and the audio engine: window or headless surface, textures, fonts,
// drawing, sound, input and lifecycle events. One at a time; the destructor hands the
// director and audio engine back their built-in silent parts and shuts SDL down.
class SdlRuntime {
public:
    explicit SdlRuntime(const SdlRuntimeOptions& options);
    ~SdlRuntime();
    SdlRuntime(const SdlRuntime&) = delete;
    SdlRuntime& operator=(const SdlRuntime&) = delete;

    // False when SDL could not start (no display without --headless, ...); see error().
    bool ok() const;
    const std::string& error() const;

    // Translates pending SDL events: touches and mouse to the director's input queue, back keys,
    // minimise / restore to the application's background / foreground calls, window close to
    // Director::end. Returns false once the program should close.
    bool pumpEvents(Application* application);

    // applicationDidFinishLaunching, then frames until the director ends, the window closes
    // or `frames` frames ran; then the screenshot, if asked for, and Director::purge.
    // Returns the process exit code.
    int run(Application& application, const RunOptions& options);

    // The same three stages for a loop that belongs to someone else (the browser calls one frame
    // per display refresh): launch, then frames, then finish. frame() never waits.
    enum class Frame { Stepped, Idle, Ended };
    bool launch(Application& application);
    Frame frame(Application& application);
    int finish(const RunOptions& options);

    // The platform saw the program hidden or shown (a browser tab, a phone's app switcher).
    void enterBackground(Application& application);
    void enterForeground(Application& application);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace eng
