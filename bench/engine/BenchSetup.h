#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/Assets.h"
#include "core/KeyValueStore.h"
#include "sdl/SdlRuntime.h"

// SDL as the tests run it: the software renderer on a surface, no window, no sound.
inline eng::SdlRuntimeOptions HeadlessOptions() {
    eng::SdlRuntimeOptions options;
    options.headless = true;
    options.audio = false;
    return options;
}

// For the game's own cases: the game's assets, and a store in a folder of its own that goes
// when this does, so a benchmark never touches the player's progress. The folder is a temporary
// one, or one in the build tree, on a disk as the player's folder is.
class GameBenchScratch {
public:
    enum class Where { Temporary, OnDisk };
    explicit GameBenchScratch(Where where = Where::Temporary) {
        const std::filesystem::path parent =
            where == Where::OnDisk ? std::filesystem::path(HA_BENCH_DISK_FOLDER) : std::filesystem::temp_directory_path();
        std::string pattern = (parent / "ha-engine-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        folder_ = pattern;
        eng::KeyValueStore::shared().setPath(folder_ + "/store.txt");
        eng::Assets::setRoot(HA_GAME_ASSETS);
    }
    ~GameBenchScratch() {
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    GameBenchScratch(const GameBenchScratch&) = delete;
    GameBenchScratch& operator=(const GameBenchScratch&) = delete;
    bool ok() const { return !folder_.empty(); }

private:
    std::string folder_;
};
