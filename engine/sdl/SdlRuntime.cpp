/*
 * Runs the game on SDL: the constructor starts SDL, pictures and fonts, makes a renderer on a
 * window or a memory surface and hands the director a drawing backend. A frame drains SDL's events
 * into the director's queues, takes over an audio device that has finished opening, then steps the
 * director by the time passed. run() chains launch, frame and finish and paces them; a loop owned
 * elsewhere calls the three in that order. They share one State, and the destructor releases it
 * from the users of a resource down to the resource itself.
 */
#include "sdl/SdlRuntime.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "core/Clock.h"
#include "core/FileWriter.h"
#include "core/Log.h"
#include "scene/Application.h"
#include "scene/AudioEngine.h"
#include "scene/Director.h"
#include "sdl/SdlAudioBackend.h"
#include "sdl/SdlRenderBackend.h"

namespace eng {
namespace {

// The mouse is touch 0; fingers get the ids from 1 up.
constexpr int kMouseTouchId = 0;

// Without a GPU, SDL's GL renderer and its GL window framebuffer run on a software GL that
// maps some eighty megabytes; SDL's own software renderer draws the same in a fraction.
bool machineHasGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ignored;
    // The error_code overload makes a failed lookup count as "not there" instead of throwing.
    return std::filesystem::exists("/dev/dri", ignored) || std::filesystem::exists("/dev/nvidia0", ignored);
#else
    // Elsewhere a GPU is assumed; if the accelerated renderer then fails, the constructor still
    // falls back to the software one.
    return true;
#endif
}

}  // namespace

// Handles start null and flags false, so the destructor can release exactly what was reached by a
// constructor that returned early.
struct SdlRuntime::State {
    bool ok = false;
    bool headless = false;
    std::string error;
    bool sdlStarted = false;
    bool imageStarted = false;
    bool fontsStarted = false;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderBackend> renderBackend;
    std::unique_ptr<SdlAudioBackend> audioBackend;
    // Set by the constructor and cleared by the first openAudio, so the device is tried once.
    bool audioWanted = false;
    // An SDL thread: SDL keeps data of its own per thread (its error text) and frees it only
    // for the threads it made.
    SDL_Thread* audioOpener = nullptr;
    // Written by the opener thread; the frame's thread touches it only after joining that thread,
    // or when no thread could be made.
    std::unique_ptr<SdlAudioBackend> openedAudio;
    std::atomic<bool> audioOpenerDone{false};
    double started = 0;
    // True from a left press taken here to its release; moves and releases outside that span are
    // not touches.
    bool mouseDown = false;
    // SDL's finger id to the director's touch id, kept from finger down to finger up.
    std::map<SDL_FingerID, int> fingers;
    bool inBackground = false;
    double previous = 0;
    bool drawn = false;

    // Gives a finger the smallest id no other finger holds. With ids 1 and 2 down, lifting the
    // first frees 1, and the next finger gets 1 while the other keeps 2.
    int fingerTouchId(SDL_FingerID finger) {
        if (auto found = fingers.find(finger); found != fingers.end()) return found->second;
        int id = 1;
        while (std::any_of(fingers.begin(), fingers.end(), [id](const auto& entry) { return entry.second == id; })) ++id;
        fingers.emplace(finger, id);
        return id;
    }

    // The size in window units, which mouse events use too. On a high-DPI screen this can be
    // smaller than the pixel size reportFrameSize asks the renderer for. Headless, it is the
    // surface's size.
    Size windowSize() const {
        int width = surface ? surface->w : 0, height = surface ? surface->h : 0;
        if (window) SDL_GetWindowSize(window, &width, &height);
        return {static_cast<float>(width), static_cast<float>(height)};
    }

    // The director lays out by the shape of the pixels drawn on.
    void reportFrameSize() const {
        // If the renderer cannot tell its size, the director keeps the one it had.
        int width = 0, height = 0;
        if (renderer && SDL_GetRendererOutputSize(renderer, &width, &height) == 0)
            Director::shared().setFrameSize({static_cast<float>(width), static_cast<float>(height)});
    }

    Vec2 mouseToView(int windowX, int windowY) const {
        Size size = windowSize();
        return renderBackend->windowToView(static_cast<float>(windowX), static_cast<float>(windowY), size.width,
                                           size.height);
    }

    // SDL gives finger positions as fractions of the window.
    Vec2 fingerToView(float x, float y) const {
        // A finger at x 0.5 in a window 480 wide is at 240; from there it takes the same
        // conversion as the mouse.
        Size size = windowSize();
        return renderBackend->windowToView(x * size.width, y * size.height, size.width, size.height);
    }

    // Opening an audio device can take a tenth of a second: it starts once the first frame is
    // on screen, on a thread of its own so that no frame waits for it, and the music asked for
    // meanwhile starts when it is open.
    void openAudio() {
        if (!audioWanted) return;
        audioWanted = false;
        // SDL wants a plain function, so the lambda captures nothing and gets the State as its
        // argument. The State must therefore outlive the thread, which is why the destructor joins
        // it.
        audioOpener = SDL_CreateThread(
            [](void* state) {
                auto& s = *static_cast<State*>(state);
                s.openedAudio = std::make_unique<SdlAudioBackend>();
                // Set after the pointer is stored, so a frame that sees true finds the backend
                // complete.
                s.audioOpenerDone = true;
                return 0;
            },
            "audio opener", this);
        // The result arrives later, through takeOpenedAudio.
        if (audioOpener) return;
        // No threads (the page): the frame waits this once.
        openedAudio = std::make_unique<SdlAudioBackend>();
        useOpenedAudio();
    }

    void joinAudioOpener() {
        // Both takeOpenedAudio and the destructor come here. SDL_WaitThread frees the handle, so
        // it is nulled to keep a second call from waiting on it again.
        if (!audioOpener) return;
        SDL_WaitThread(audioOpener, nullptr);
        audioOpener = nullptr;
    }

    // On the frame's thread, which alone plays sounds.
    void takeOpenedAudio() {
        // Reads and clears the flag in one step, so the backend is taken once and a frame that
        // finds the device still opening goes on without waiting.
        if (!audioOpenerDone.exchange(false)) return;
        joinAudioOpener();
        useOpenedAudio();
    }

    // A device that failed to open is dropped and the audio engine keeps the backend it had. After
    // the move openedAudio is null, so the reset then has nothing to destroy.
    void useOpenedAudio() {
        if (openedAudio->isOpen()) {
            audioBackend = std::move(openedAudio);
            AudioEngine::shared().setBackend(audioBackend.get());
        }
        openedAudio.reset();
    }

    void enterBackground(Application* application) {
        // One hiding can be reported more than once, by a window event, an app event or the public
        // call; the application hears of it once.
        if (inBackground) return;
        inBackground = true;
        if (application) application->applicationDidEnterBackground();
    }

    void enterForeground(Application* application) {
        // A restore without a background before it, such as a maximised window going back to its
        // size, is ignored.
        if (!inBackground) return;
        inBackground = false;
        if (application) application->applicationWillEnterForeground();
    }
};

// Each early return leaves ok false and a message in error; ok turns true only on the last line.
SdlRuntime::SdlRuntime(const SdlRuntimeOptions& options) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.started = Clock::monotonicSeconds();
    s.headless = options.headless;
    // Scaled textures are filtered linearly. SDL reads this hint when a texture is made, so it
    // comes before any are.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // SDL would otherwise also report a finger as a mouse and a mouse as a finger, and one press
    // would reach the director as two touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Android's back button then arrives as the key SDLK_AC_BACK, which pumpEvents queues, instead
    // of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    const char* requestedDriver = std::getenv("SDL_VIDEODRIVER");
    // An empty variable counts as not set. A named driver skips both display checks, this one and
    // the one after SDL_Init.
    const bool explicitDriver = requestedDriver && *requestedDriver;
    if (!options.headless && !explicitDriver && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        s.error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); run with --headless";
        return;
    }
    const char* requestedRenderer = std::getenv("SDL_RENDER_DRIVER");
    // A renderer named in the environment wins over the GPU check.
    const bool softwareWindow =
        !options.headless && !(requestedRenderer && *requestedRenderer) && !machineHasGpu();
    // Must be set before the window exists: it keeps the software renderer's way to the screen off
    // GL too.
    if (softwareWindow) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Headless runs leave the video system out, so they need no display.
    Uint32 systems = options.headless ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (SDL_Init(systems) != 0) {
        s.error = options.headless ? std::string("SDL could not start: ") + SDL_GetError()
                                   : std::string("no display to open a window on (") + SDL_GetError() +
                                         "); run with --headless";
        return;
    }
    // From here the destructor owes SDL_Quit, also after the early returns below.
    s.sdlStarted = true;
    if (!options.headless && !explicitDriver) {
        // SDL falls back to drivers that show nothing; without a display that is no window.
        std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "offscreen" || driver == "dummy") {
            s.error = "no display to open a window on; run with --headless";
            return;
        }
    }
    // IMG_Init returns the formats it has ready; only PNG is required here. Missing pictures or
    // fonts are logged and the start goes on.
    s.imageStarted = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG) != 0;
    if (!s.imageStarted) Log::error("pictures cannot be loaded: %s", IMG_GetError());
    s.fontsStarted = TTF_Init() == 0;
    if (!s.fontsStarted) Log::error("fonts cannot be loaded: %s", TTF_GetError());

    if (options.headless) {
        // Scale and sizes are held to at least 1. 360 x 800 at scale 2 makes a surface of 720 x
        // 1600 pixels.
        const int scale = std::max(1, options.headlessScale);
        s.surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, options.headlessWidth) * scale,
                                                   std::max(1, options.headlessHeight) * scale, 32,
                                                   SDL_PIXELFORMAT_ARGB8888);
        s.renderer = s.surface ? SDL_CreateSoftwareRenderer(s.surface) : nullptr;
    } else {
        s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.windowWidth, options.windowHeight,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!s.window) {
            s.error = std::string("no window could be opened (") + SDL_GetError() + "); run with --headless";
            return;
        }
        if (softwareWindow)
            Log::info("no GPU found: drawing with the software renderer");
        else
            s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
        // Reached with no renderer either because software was chosen above or because the
        // accelerated one failed.
        if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!s.renderer) {
        s.error = std::string("no renderer: ") + SDL_GetError();
        return;
    }
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
    // The director gets a bare pointer while State keeps ownership, so the destructor has to take
    // the pointer back first. This and the frame size are in place before the application
    // launches.
    s.renderBackend = std::make_unique<SdlRenderBackend>(s.renderer);
    Director::shared().setRenderBackend(s.renderBackend.get());
    s.reportFrameSize();
    s.audioWanted = options.audio && !options.headless;
    // A window's frames never wait for the disk; headless runs write at once, in the order
    // their checks read the files back.
    if (!options.headless) FileWriter::shared().setThreaded(true);
    s.ok = true;
}

SdlRuntime::~SdlRuntime() {
    State& s = *state_;
    FileWriter::shared().setThreaded(false);
    // The opener writes into State, so it must have finished before anything there is released.
    s.joinAudioOpener();
    // A device that opened after the last frame was never taken over; it goes here.
    s.openedAudio.reset();
    if (s.audioBackend) {
        // The engine lets go of the pointer before the backend behind it is destroyed; the
        // director does the same below.
        AudioEngine::shared().setBackend(nullptr);
        s.audioBackend.reset();
    }
    if (s.renderBackend) {
        Director::shared().setRenderBackend(nullptr);
        s.renderBackend.reset();
    }
    // The renderer goes before the surface or window it draws on, and the libraries built on SDL
    // quit before SDL itself.
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.surface) SDL_FreeSurface(s.surface);
    if (s.window) SDL_DestroyWindow(s.window);
    if (s.fontsStarted) TTF_Quit();
    if (s.imageStarted) IMG_Quit();
    if (s.sdlStarted) SDL_Quit();
}

bool SdlRuntime::ok() const { return state_->ok; }

const std::string& SdlRuntime::error() const { return state_->error; }

bool SdlRuntime::pumpEvents(Application* application) {
    State& s = *state_;
    Director& director = Director::shared();
    SDL_Event event;
    // Empties the whole queue. A quit only marks the director as ended; the events behind it are
    // still handled, and the result is read after the loop.
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                director.end();
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) s.enterBackground(application);
                if (event.window.event == SDL_WINDOWEVENT_RESTORED) s.enterForeground(application);
                // SIZE_CHANGED comes whether the user or the program changed the size.
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) s.reportFrameSize();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                s.enterBackground(application);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                s.enterForeground(application);
                break;
            case SDL_KEYDOWN:
                // Key repeats are skipped, so a held key goes back one step only.
                if (!event.key.repeat && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
                                          event.key.keysym.sym == SDLK_AC_BACK))
                    director.queueBackKey();
                // SDL sends no text event for Enter, so the line break is queued by hand.
                if (!event.key.repeat && (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER))
                    director.queueText("\n");
                break;
            case SDL_TEXTINPUT:
                director.queueText(event.text.text);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // The mouseDown test keeps a second press from beginning touch 0 twice.
                if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && !s.mouseDown) {
                    s.mouseDown = true;
                    director.queueTouch(TouchPhase::Began, kMouseTouchId, s.mouseToView(event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which != SDL_TOUCH_MOUSEID && s.mouseDown)
                    director.queueTouch(TouchPhase::Moved, kMouseTouchId, s.mouseToView(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && s.mouseDown) {
                    s.mouseDown = false;
                    director.queueTouch(TouchPhase::Ended, kMouseTouchId, s.mouseToView(event.button.x, event.button.y));
                }
                break;
            case SDL_FINGERDOWN:
                director.queueTouch(TouchPhase::Began, s.fingerTouchId(event.tfinger.fingerId),
                                    s.fingerToView(event.tfinger.x, event.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                // Moves and lifts look the finger up and never assign an id, so one that was not
                // seen going down is ignored.
                if (auto found = s.fingers.find(event.tfinger.fingerId); found != s.fingers.end())
                    director.queueTouch(TouchPhase::Moved, found->second, s.fingerToView(event.tfinger.x, event.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (auto found = s.fingers.find(event.tfinger.fingerId); found != s.fingers.end()) {
                    director.queueTouch(TouchPhase::Ended, found->second, s.fingerToView(event.tfinger.x, event.tfinger.y));
                    // Erased after its last use above; the id is free for the next finger.
                    s.fingers.erase(found);
                }
                break;
            default:
                break;
        }
    }
    return !director.hasEnded();
}

bool SdlRuntime::launch(Application& application) {
    if (!ok()) {
        Log::error("%s", error().c_str());
        return false;
    }
    if (!application.applicationDidFinishLaunching()) {
        Log::error("the application did not start");
        Director::shared().purge();
        return false;
    }
    // Taken after the application has loaded, so loading time does not count into the first step.
    state_->previous = Clock::monotonicSeconds();
    return true;
}

SdlRuntime::Frame SdlRuntime::frame(Application& application) {
    State& s = *state_;
    Director& director = Director::shared();
    if (!pumpEvents(&application)) return Frame::Ended;
    // Before the step, so sounds the step plays can already use the new device.
    s.takeOpenedAudio();
    const double frameStart = Clock::monotonicSeconds();
    if (!director.isAnimating()) {
        // Keeps the clock moving while paused, so the pause does not come back as one long step.
        s.previous = frameStart;
        return Frame::Idle;
    }
    // Headless runs step by the animation interval as fast as they can.
    const double interval = director.getAnimationInterval();
    // After a stall of 3 seconds the game advances by only 0.25. A headless step is the interval
    // itself, so its length does not depend on the machine's speed.
    float dt = static_cast<float>(s.headless ? interval : std::min(frameStart - s.previous, 0.25));
    s.previous = frameStart;
    director.step(dt);
    if (!s.drawn) {
        // The first picture is on the screen: now the audio device may take its time.
        s.drawn = true;
        Log::info("first frame drawn %.0f ms after the start", (Clock::monotonicSeconds() - s.started) * 1000);
        s.openAudio();
    }
    // The step itself may have ended the director.
    return director.hasEnded() ? Frame::Ended : Frame::Stepped;
}

int SdlRuntime::finish(const RunOptions& options) {
    Director& director = Director::shared();
    int code = 0;
    // The screenshot comes before the purge, while the scene still exists. A failed one gives exit
    // code 1, but the purge runs all the same.
    if (!options.screenshotPath.empty() && !director.saveScreenshot(options.screenshotPath)) code = 1;
    director.purge();
    return code;
}

void SdlRuntime::enterBackground(Application& application) { state_->enterBackground(&application); }

void SdlRuntime::enterForeground(Application& application) { state_->enterForeground(&application); }

int SdlRuntime::run(Application& application, const RunOptions& options) {
    if (!launch(application)) return 1;
    // Read after launch, where the application may set it.
    const double interval = Director::shared().getAnimationInterval();
    long frames = 0;
    for (;;) {
        const double frameStart = Clock::monotonicSeconds();
        const Frame result = frame(application);
        if (result == Frame::Ended) break;
        // The wait below is given no event to fill, so what wakes it stays queued for the next
        // pumpEvents.
        if (result == Frame::Idle) {
            // In the background: nothing to draw; wait for the restore without spinning.
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        // Idle rounds do not count towards the limit, and with 0 nothing is counted.
        if (options.frames > 0 && ++frames >= options.frames) break;
        // A window waits for the animation interval.
        if (!state_->headless) {
            // With an interval of 16.7 ms and 5 ms spent, the delay is 11 ms: the cast drops the
            // fraction.
            double spent = Clock::monotonicSeconds() - frameStart;
            if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000));
        }
    }
    return finish(options);
}

}  // namespace eng
