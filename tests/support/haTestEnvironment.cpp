// Linked into every test binary: tests run without a display or a sound card, and find the
// game's assets whatever directory ctest starts them in. Set before main, so before any test.
#include <cstdlib>

namespace {

struct TestEnvironment {
    TestEnvironment() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("HA_ASSETS", HA_GAME_ASSETS, 0);
    }
} const environment;

}  // namespace
