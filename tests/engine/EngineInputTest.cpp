/*
 * Feeds synthetic SDL events to the runtime and checks what reaches a layer, the application
 * object and the audio engine. In the input tests, events are queued with push(), one pumpEvents()
 * call takes them off the queue, and the result is read back as text entries or call names. The
 * audio tests work on a shared engine that outlives a single test, so they clear its record or
 * detach their backend around the calls they check.
 */
#include <string>
#include <vector>

#include "EngineTest.h"
#include "scene/Application.h"
#include "scene/AudioEngine.h"
#include "scene/Layer.h"
#include "scene/Touch.h"
#include "sdl/SdlAudioBackend.h"

namespace {

// Writes each touch as "phase id x,y" in design coordinates, so that a whole gesture can be
// compared with one list of strings.
class TouchLog : public eng::Layer {
public:
    // The comma operator logs first and then returns true. The claim matters: a layer that
    // declines the began call gets no moved or ended calls for that touch.
    bool ccTouchBegan(eng::Touch* touch) override { return note("began", touch), true; }
    void ccTouchMoved(eng::Touch* touch) override { note("moved", touch); }
    void ccTouchEnded(eng::Touch* touch) override { note("ended", touch); }
    void keyBackClicked() override { entries.push_back("back"); }
    std::vector<std::string> entries;

private:
    // The casts drop the fraction instead of rounding, so 99.9 would be logged as 99. Test
    // positions should map to whole design units.
    void note(const char* phase, const eng::Touch* touch) {
        eng::Vec2 at = touch->getLocation();
        entries.push_back(std::string(phase) + " " + std::to_string(touch->getId()) + " " +
                          std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)));
    }
};

class LifecycleProbe : public eng::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    std::vector<std::string> calls;
};

// SDL_PushEvent copies the event into its queue, so passing a local is fine; it returns 1 on
// success, 0 when a filter dropped the event and a negative value on error. A failed ASSERT leaves
// just this helper, and the calling test goes on.
void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

SDL_Event mouseButton(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Unlike the mouse helper, x and y here are fractions of the surface from 0 to 1, measured from
// the top left, as SDL reports fingers.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

}  // namespace

class EngineInputTest : public EngineTest {
protected:
    // The base SetUp must run first, since it creates the scene that the layer is added to.
    // Priority 0 without swallowing is enough, as this is the one handler the fixture registers.
    void SetUp() override {
        EngineTest::SetUp();
        layer = eng::create<TouchLog>();
        layer->setBackKeyEnabled(true);
        scene->addChild(layer);
        layer->registerTouchHandler(0, false);
    }
    // Handles whatever is queued and then runs one frame. The result of pumpEvents() is dropped
    // here, so a test that cares about quitting calls it directly.
    void Pump() {
        runtime->pumpEvents(&application);
        Step();
    }

    // Owned by the scene, so it must not be deleted here and is valid as long as it stays in the
    // tree.
    TouchLog* layer = nullptr;
    LifecycleProbe application;
};

TEST_F(EngineInputTest, MouseIsOneTouchInViewCoordinates) {
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 60));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 110;
    motion.motion.y = 70;
    push(motion);
    push(mouseButton(SDL_MOUSEBUTTONUP, 110, 70));
    Pump();
    // SDL counts y down from the top and the design area counts it up from the bottom: on a height
    // of 960, y 60 becomes 900 and y 70 becomes 890. The mouse has touch id 0.
    EXPECT_EQ(layer->entries, (std::vector<std::string>{"began 0 100,900", "moved 0 110,890", "ended 0 110,890"}));
}

TEST_F(EngineInputTest, FingersAreTouchesWithTheirOwnIds) {
    // Fractions are scaled to 640 x 960 and y is flipped: (0.25, 0.75) is (160, 720) from the top,
    // hence 160,240 in the log. Finger ids start at 1, which keeps them apart from the mouse's 0.
    push(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    push(finger(SDL_FINGERDOWN, 99, 0.25f, 0.75f));
    push(finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
    push(finger(SDL_FINGERDOWN, 55, 0.5f, 0.25f));  // takes the id the first finger left
    Pump();
    EXPECT_EQ(layer->entries,
              (std::vector<std::string>{"began 1 320,480", "began 2 160,240", "ended 1 320,480", "began 1 320,720"}));
}

TEST_F(EngineInputTest, BackKeysLifecycleAndQuit) {
    // Four keys go in and three "back" entries are expected: the letter key is there to show that
    // ordinary keys are not taken for back.
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK, SDLK_a}) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        push(event);
    }
    // The second minimize comes while the application is already in the background and must not be
    // reported again, so three window events give two calls.
    for (Uint8 change : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = change;
        push(event);
    }
    Pump();
    EXPECT_EQ(layer->entries, (std::vector<std::string>{"back", "back", "back"}));
    EXPECT_EQ(application.calls, (std::vector<std::string>{"background", "foreground"}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // A false result tells the caller's loop to stop, and the director has to be marked as ended
    // by the same call, with no frame run in between.
    EXPECT_FALSE(runtime->pumpEvents(&application));
    EXPECT_TRUE(director().hasEnded());
}

TEST_F(EngineInputTest, AudioEngineRemembersWhatItWasAsked) {
    eng::AudioEngine& audio = eng::AudioEngine::shared();
    // The engine is shared by the whole process, so counts from earlier tests would otherwise add
    // to the exact totals expected below.
    audio.clearRecord();
    audio.playBackgroundMusic("sound/menu.mp3", true);
    audio.pauseBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.getBackgroundMusic(), "sound/menu.mp3");
    audio.playEffect("sound/click.wav");
    // Stopping effects is counted but does not erase the list of played ones, so both sounds are
    // still expected, in order.
    audio.stopAllEffects();
    audio.playEffect("sound/hurt.wav");
    EXPECT_EQ(audio.getPlayedEffects(), (std::vector<std::string>{"sound/click.wav", "sound/hurt.wav"}));
    EXPECT_EQ(audio.getStopAllEffectsCount(), 1);
    audio.end();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.getEndCount(), 1);
}

// Audio opens after the first frame; the menu music was asked for before that.
TEST_F(EngineInputTest, MusicAskedForBeforeTheAudioOpensStartsWhenItDoes) {
    struct Recorder : eng::AudioBackend {
        std::vector<std::string> calls;
        void playMusic(const std::string& fullPath, bool loop) override {
            // Keeps the file name alone, so the expected calls don't depend on where the assets
            // root is. Without a slash, rfind gives npos, adding 1 wraps to 0 and the whole string
            // is kept.
            calls.push_back("play " + fullPath.substr(fullPath.rfind('/') + 1) + (loop ? " looping" : " once"));
        }
        void pauseMusic() override { calls.push_back("pause"); }
        void resumeMusic() override { calls.push_back("resume"); }
        void stopMusic() override { calls.push_back("stop"); }
        void playEffect(const std::string&) override { calls.push_back("effect"); }
        void stopAllEffects() override {}
        void end() override {}
    };
    struct Case {
        const char* name;
        bool music, paused;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"playing", true, false, {"play menu.mp3 looping"}},
        {"paused (music off)", true, true, {"play menu.mp3 looping", "pause"}},
        {"none asked for", false, false, {}},
    };
    eng::AudioEngine& audio = eng::AudioEngine::shared();
    for (const Case& c : cases) {
        // Each case starts detached and with no music wanted. Without the stop, the menu music of
        // the paused case would still be pending in the last one, which expects no calls.
        audio.setBackend(nullptr);
        audio.stopBackgroundMusic();
        if (c.music) audio.playBackgroundMusic("sound/menu.mp3", true);
        if (c.paused) audio.pauseBackgroundMusic();
        audio.playEffect("sound/click.wav");  // gone: an effect is of its moment
        Recorder recorder;
        // Attaching is the step under test: the engine replays its remembered state into the new
        // backend, first the play and then, if it was paused meanwhile, the pause.
        audio.setBackend(&recorder);
        EXPECT_EQ(recorder.calls, c.calls) << c.name;
        // The recorder dies at the end of this iteration, so the shared engine must let go of it
        // first.
        audio.setBackend(nullptr);
    }
    audio.end();
}

TEST_F(EngineInputTest, MissingSoundsLogOnceAndPlayNothing) {
    eng::SdlAudioBackend mixer;
    // Skipping before setBackend() matters: the mixer is a local, and the shared engine must not
    // keep a pointer to it after the test returns.
    if (!mixer.isOpen()) GTEST_SKIP() << "no audio driver here, not even the dummy one";
    eng::AudioEngine& audio = eng::AudioEngine::shared();
    audio.setBackend(&mixer);
    // Both sounds are asked for twice, since one request could not tell "logged once" from "logged
    // every time".
    audio.playBackgroundMusic("sound/none.mp3", true);
    audio.playBackgroundMusic("sound/none.mp3", true);
    audio.playEffect("sound/none.wav");
    audio.playEffect("sound/none.wav");
    audio.end();
    audio.setBackend(nullptr);
    EXPECT_EQ(log.CountContaining("sound/none.mp3"), 1);
    EXPECT_EQ(log.CountContaining("sound/none.wav"), 1);
}
