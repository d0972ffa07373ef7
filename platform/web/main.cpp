// The game in a browser: the page (page.js) loads this module, storage.js has brought the saved
// progress back into /data, and main() hands one frame per display refresh to the browser,
// which owns the loop. Nothing here blocks.
#include <emscripten.h>
#include <emscripten/heap.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Assets.h"
#include "core/Log.h"
#include "haAppDelegate.h"
#include "haBeing.h"
#include "haGameController.h"
#include "haGameModel.h"
#include "haScreenManager.h"
#include "scene/Director.h"
#include "sdl/SdlRuntime.h"

namespace {

constexpr const char* kDataFolder = "/data";

struct WebGame {
    eng::SdlRuntime runtime;
    haAppDelegate application;
    // What the saved files looked like when they last went to the browser's storage.
    std::string savedSignature;
    bool drawn = false;

    explicit WebGame(const eng::SdlRuntimeOptions& options) : runtime(options) {}
};

WebGame* game = nullptr;

// Names, sizes and times of everything in the data folder: any save (the store, a battle) changes it.
std::string SavesSignature() {
    std::string signature;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kDataFolder, error)) {
        std::error_code ignored;
        signature += entry.path().filename().string();
        signature += ':' + std::to_string(static_cast<long long>(entry.file_size(ignored)));
        signature += ':' + std::to_string(static_cast<long long>(entry.last_write_time(ignored).time_since_epoch().count())) + ';';
    }
    return signature;
}

// Copies the data folder to IndexedDB when a save has changed it since the last copy.
void SyncSavesIfChanged() {
    if (!game) return;
    std::string signature = SavesSignature();
    if (signature == game->savedSignature) return;
    game->savedSignature = signature;
    EM_ASM(Module['haSaves'].sync());
}

void Frame(void*) {
    if (!game) return;
    if (game->runtime.frame(game->application) == eng::SdlRuntime::Frame::Ended) {
        emscripten_cancel_main_loop();
        game->runtime.finish({});
        SyncSavesIfChanged();
        // The back key on the main menu: the player leaves the game, and so the page.
        EM_ASM(if (Module['haLeave']) Module['haLeave']());
        return;
    }
    if (!game->drawn) {
        game->drawn = true;
        EM_ASM(if (Module['haFirstFrame']) Module['haFirstFrame']());
    }
    SyncSavesIfChanged();
}

}  // namespace

extern "C" {

// The browser's back gesture or button (page.js keeps one history entry to catch it).
EMSCRIPTEN_KEEPALIVE void ha_web_back() { eng::Director::shared().queueBackKey(); }

// The page was hidden (another tab, the phone's home screen) or shown again. Hidden pages get no
// frames, so the profile is saved and copied to the browser's storage right here.
EMSCRIPTEN_KEEPALIVE void ha_web_visibility(int hidden) {
    if (!game) return;
    if (hidden) {
        game->runtime.enterBackground(game->application);
        SyncSavesIfChanged();
    } else {
        game->runtime.enterForeground(game->application);
    }
}

// Which screen is showing (haScreenManager's scene id): the page's tests follow the game by it.
EMSCRIPTEN_KEEPALIVE int ha_web_scene() {
    return haScreenManager::Exists() ? static_cast<int>(haScreenManager::Instance()->current) : -1;
}

// In a battle where a person is to move: the first free cell the acting being may step to, as
// column * 16 + row; else -1. The page's tests tap it, as a player taps a lit cell.
EMSCRIPTEN_KEEPALIVE int ha_web_moveable_cell() {
    if (!haScreenManager::Exists() || !haScreenManager::Instance()->inBattle || !haGameController::Exists() ||
        !haGameModel::Exists() || haGameController::Instance()->IsInputBlocked())
        return -1;
    const haMap& map = haGameModel::Instance()->map;
    for (int column = 0; column < haMap::kColumns; ++column)
        for (int row = 0; row < haMap::kRows; ++row)
            if (map.GetPosition(column, row)->moveable && !map.GetPosition(column, row)->GetBeing())
                return column * 16 + row;
    return -1;
}

// In a person's turn: the cell (column * 16 + row) of the first living foe one of the acting
// being's abilities reaches, else -1. The page's tests tap it with nothing armed.
EMSCRIPTEN_KEEPALIVE int ha_web_reachable_foe() {
    if (!haGameController::Exists() || !haGameModel::Exists() || haGameController::Instance()->IsInputBlocked())
        return -1;
    const haBeing* actor = haGameController::Instance()->GetSelectedBeing();
    if (!actor) return -1;
    const haMap& map = haGameModel::Instance()->map;
    for (int slot = 0; slot < 2; ++slot) {
        for (int i = 0; i < map.targetCount[slot]; ++i) {
            const haPosition* cell = map.targetPositions[slot][i];
            const haBeing* standing = cell->GetBeing();
            if (IsAlive(standing) && standing->GetSide() != actor->GetSide()) return cell->x * 16 + cell->y;
        }
    }
    return -1;
}

// The slot of the acting being's armed ability, -1 when none is armed.
EMSCRIPTEN_KEEPALIVE int ha_web_armed_slot() {
    if (!haGameController::Exists()) return -1;
    const haAbility* armed = haGameController::Instance()->GetSelectedAbility();
    return armed ? armed->slot : -1;
}

// Bytes the game's memory holds now (it grows, never shrinks): the tests report it.
EMSCRIPTEN_KEEPALIVE double ha_web_memory() { return static_cast<double>(emscripten_get_heap_size()); }

// Whether a being stands on the cell (column * 16 + row) of the live battle.
EMSCRIPTEN_KEEPALIVE int ha_web_cell_taken(int cell) {
    if (!haGameModel::Exists()) return 0;
    const haPosition* position = haGameModel::Instance()->map.GetPosition(cell >> 4, cell & 15);
    return position && position->GetBeing() ? 1 : 0;
}

// Where every being stands and how much health it has, folded into one number: it changes
// whenever anyone moves, strikes or heals.
EMSCRIPTEN_KEEPALIVE double ha_web_board_state() {
    if (!haGameModel::Exists()) return 0;
    const haMap& map = haGameModel::Instance()->map;
    double state = 0;
    for (int column = 0; column < haMap::kColumns; ++column)
        for (int row = 0; row < haMap::kRows; ++row)
            if (const haBeing* being = map.GetPosition(column, row)->GetBeing())
                state += (column * 16 + row + 1) * 1000.0 + being->health;
    return state;
}
}

int main() {
    // The browser's console, with errors told apart from the rest.
    eng::Log::setSink([](eng::LogPriority priority, const std::string& line) {
        emscripten_log(priority == eng::LogPriority::Error ? EM_LOG_CONSOLE | EM_LOG_ERROR : EM_LOG_CONSOLE, "%s",
                       line.c_str());
    });
    // Before anything opens the store: the saves live in the folder the browser keeps.
    setenv("HA_DATA_DIR", kDataFolder, 1);
    setenv("SDL_VIDEODRIVER", "emscripten", 1);
    eng::Assets::setRoot("/assets");

    eng::SdlRuntimeOptions options;
    options.title = "Light and Ash";
    game = new WebGame(options);
    if (!game->runtime.ok() || !game->runtime.launch(game->application)) {
        eng::Log::error("the game could not start: %s", game->runtime.error().c_str());
        EM_ASM({ if (Module['haFailed']) Module['haFailed'](UTF8ToString($0)); }, game->runtime.error().c_str());
        return 1;
    }
    game->savedSignature = SavesSignature();
    EM_ASM(if (Module['haStarted']) Module['haStarted']());
    // 0 frames per second: at the display's refresh, through requestAnimationFrame.
    emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
    return 0;
}
