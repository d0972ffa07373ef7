// The game in a browser: the page (page.js) loads this module, storage.js has brought the saved
// progress back into /data, and main() hands one frame per display refresh to the browser,
// which owns the loop. Nothing here blocks.
#include <emscripten.h>
#include <emscripten/heap.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DesktopApplication.h"
#include "DesktopOptions.h"
#include "WebString.h"
#include "core/Assets.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "haAIController.h"
#include "haAppDelegate.h"
#include "haBattleSave.h"
#include "haBeing.h"
#include "haGameController.h"
#include "haGameModel.h"
#include "haPlayerProfile.h"
#include "haProgressFile.h"
#include "haScreenManager.h"
#include "haSettingsScreen.h"
#include "scene/Director.h"
#include "sdl/SdlRuntime.h"

namespace {

constexpr const char* kDataFolder = "/data";

struct WebGame {
    eng::SdlRuntime runtime;
    // The desktop program's flags, taken from the page's address, do what they do there.
    DesktopApplication application;
    // What the saved files looked like when they last went to the browser's storage.
    std::string savedSignature;
    bool drawn = false;
    // ?autoplay on a page is a demo: when its battle ends the next one starts, at the next frame.
    bool autoplay = false;
    bool autoplayEnded = false;

    WebGame(const eng::SdlRuntimeOptions& options, const DesktopOptions& flags)
        : runtime(options), application(flags), autoplay(flags.autoplay) {}
};

// The page's address parameters, one "name=value" (or "name") a line.
EM_JS(char*, ha_web_address_parameters, (), {
    var lines = [];
    new URLSearchParams(location.search).forEach(function(value, name) { lines.push(value ? name + '=' + value : name); });
    return allocateUTF8(lines.join('\n'));
});

// The computer's search goes to the page's worker (search.js): a copy of the battle is searched
// there while the frames go on here.
EM_JS(int, ha_web_post_search, (const char* request), {
    return Module['haSearch'] && Module['haSearch'].post(UTF8ToString(request)) ? 1 : 0;
});

// The worker's answer as a copy the caller frees; null while there is none.
EM_JS(char*, ha_web_poll_search, (), {
    var answer = Module['haSearch'] ? Module['haSearch'].poll() : null;
    return answer === null ? 0 : allocateUTF8(answer);
});

EM_JS(void, ha_web_drop_search, (), {
    if (Module['haSearch']) Module['haSearch'].drop();
});

void SearchInTheWorker() {
    haAIController::SetElsewhere({[](const std::string& request) { return ha_web_post_search(request.c_str()) != 0; },
                                  [](std::string& answer) {
                                      char* copy = ha_web_poll_search();
                                      if (!copy) return false;
                                      answer = TakeWebString(copy);
                                      return true;
                                  },
                                  [] { ha_web_drop_search(); }});
}

// The flags of the desktop program that make sense on a page, from its address
// (?autoplay&seed=7&level=hard); one that is unknown or wrong is left out with a line in the log.
DesktopOptions FlagsFromAddress() {
    static const char* const kPageFlags[] = {"autoplay", "seed", "level", "language", "continue"};
    DesktopOptions options;
    const std::string parameters = TakeWebString(ha_web_address_parameters());
    size_t start = 0;
    while (start < parameters.size()) {
        size_t end = parameters.find('\n', start);
        if (end == std::string::npos) end = parameters.size();
        const std::string parameter = parameters.substr(start, end - start);
        start = end + 1;
        const size_t equals = parameter.find('=');
        const std::string name = parameter.substr(0, equals);
        bool known = false;
        for (const char* flag : kPageFlags) known = known || name == flag;
        if (!known) continue;
        std::vector<std::string> arguments = {"--" + name};
        if (equals != std::string::npos) arguments.push_back(parameter.substr(equals + 1));
        DesktopOptions tried = options;
        std::string problem;
        if (tried.Parse(arguments, problem))
            options = tried;
        else
            eng::Log::error("the page's address parameter %s is left out: %s", parameter.c_str(), problem.c_str());
    }
    return options;
}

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
    // The page asks the browser to keep the saves for good once a mission was won.
    const int won = haPlayerProfile::Exists() ? static_cast<int>(haPlayerProfile::Instance()->wonMissions.size()) : 0;
    EM_ASM({ if (Module['haProgressSaved']) Module['haProgressSaved']($0); }, won);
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
    if (game->autoplayEnded) {
        game->autoplayEnded = false;
        game->application.StartAutoplay();
    }
    if (!game->drawn) {
        game->drawn = true;
        EM_ASM(if (Module['haFirstFrame']) Module['haFirstFrame'](); Module['haPacks'].fetchAll());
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

// Whether a battle is on (its screens, the pause over it): the page holds an update back then.
EMSCRIPTEN_KEEPALIVE int ha_web_in_battle() {
    return haScreenManager::Exists() && haScreenManager::Instance()->inBattle ? 1 : 0;
}

// The packs the page fetches after the first frame (packs.js): told before the game starts,
// and again as each one's files are in.
EMSCRIPTEN_KEEPALIVE void ha_web_expect_pack(const char* name) { eng::Assets::expectPack(name); }
EMSCRIPTEN_KEEPALIVE void ha_web_pack_arrived(const char* name) { eng::Assets::packArrived(name); }

// The file the page's picker read, put into the game's files: its progress is taken up.
EMSCRIPTEN_KEEPALIVE void ha_web_import_progress(const char* path) {
    haSettingsScreen::ImportFrom(path);
    SyncSavesIfChanged();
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

// The live battle's fingerprint, as the battle save and the online devices print it (hex); empty
// without a battle. The page's tests compare it with another device's.
EMSCRIPTEN_KEEPALIVE const char* ha_web_fingerprint() {
    static std::string printed;
    printed.clear();
    if (!haGameModel::Exists() || !haScreenManager::Exists() || !haScreenManager::Instance()->inBattle) return "";
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx",
                  static_cast<unsigned long long>(haBattleSave::Fingerprint(*haGameModel::Instance())));
    printed = hex;
    return printed.c_str();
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
    SearchInTheWorker();

    EM_ASM(Module['haPacks'].expect());
    // Exported progress reaches the player as a download; an import starts at the page's picker.
    haProgressFile::OfferHook() = [](const std::string& path) {
        EM_ASM({ Module['haOfferProgress'](UTF8ToString($0)); }, path.c_str());
    };
    haProgressFile::PickHook() = [] { EM_ASM(Module['haPickProgress']()); };
    // A tap went to a screen whose pictures are still coming: the page shows how far they are.
    eng::NotificationCenter::shared().addObserver(&game, haScreenManager::kWaitingForPictures,
                                                  [] { EM_ASM(if (Module['haWaiting']) Module['haWaiting']()); });

    eng::SdlRuntimeOptions options;
    options.title = "Light and Ash";
    game = new WebGame(options, FlagsFromAddress());
    if (!game->runtime.ok() || !game->runtime.launch(game->application)) {
        eng::Log::error("the game could not start: %s", game->runtime.error().c_str());
        EM_ASM({ if (Module['haFailed']) Module['haFailed'](UTF8ToString($0)); }, game->runtime.error().c_str());
        return 1;
    }
    if (game->autoplay) haBattleSave::Instance()->SetFinishedHook([] { game->autoplayEnded = true; });
    game->savedSignature = SavesSignature();
    EM_ASM(if (Module['haStarted']) Module['haStarted']());
    // 0 frames per second: at the display's refresh, through requestAnimationFrame.
    emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
    return 0;
}
