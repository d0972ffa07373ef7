/*
 * Turns the command line into process-wide settings and then into one run of the game, in a window
 * or headless. What other code reads through statics (assets root, store path, room service,
 * invited code) is set before the runtime is made, and an export or import of progress ends the
 * process before that point. The exit code is 2 for a refused command line, 1 for a failed
 * transfer, runtime or tour, and otherwise 0 or what the run returns.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "DesktopApplication.h"
#include "DesktopOptions.h"
#include "DesktopRoomLink.h"
#include "core/Assets.h"
#include "core/KeyValueStore.h"
#include "core/Log.h"
#include "haOnlineSession.h"
#include "haPlayerProfile.h"
#include "haProgressFile.h"
#include "haTour.h"
#include "sdl/SdlRuntime.h"

int main(int argc, char** argv) {
    eng::Assets::setExecutablePath(argv[0]);
    DesktopOptions options;
    std::string problem;
    if (!options.Parse(std::vector<std::string>(argv + 1, argv + argc), problem)) {
        std::fprintf(stderr, "ha-game: %s\n%s", problem.c_str(), DesktopOptions::Usage("ha-game").c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s", DesktopOptions::Usage("ha-game").c_str());
        return 0;
    }
    if (!options.assetsDir.empty()) eng::Assets::setRoot(options.assetsDir);
    // A folder that cannot be made is only logged: the store is still pointed into it and the
    // start goes on.
    if (!options.dataDir.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options.dataDir, error);
        if (error) eng::Log::error("data folder %s could not be made: %s", options.dataDir.c_str(), error.message().c_str());
        eng::KeyValueStore::useSharedPath(options.dataDir + "/store.txt");
    }
    // Moving progress between devices needs no window: done on the store alone.
    if (!options.exportProgress.empty() || !options.importProgress.empty()) {
        // Given both flags, the export wins and the import is not done.
        const bool exporting = !options.exportProgress.empty();
        const haProgressFile::Outcome outcome = exporting ? haProgressFile::Export(options.exportProgress)
                                                          : haProgressFile::Import(options.importProgress);
        haPlayerProfile::Discard();
        return outcome == haProgressFile::Outcome::Done ? 0 : 1;
    }

    if (!options.server.empty() && !haOnlineSession::SetServerUrl(options.server)) {
        std::fprintf(stderr, "ha-game: --server takes an http:// or https:// address\n");
        return 2;
    }
    if (!options.join.empty()) DesktopRoomLink::InviteWith(options.join);

    eng::SdlRuntimeOptions runtimeOptions;
    runtimeOptions.headless = options.headless;
    runtimeOptions.headlessScale = static_cast<int>(options.headlessScale);
    runtimeOptions.headlessWidth = static_cast<int>(options.headlessWidth);
    runtimeOptions.headlessHeight = static_cast<int>(options.headlessHeight);
    runtimeOptions.title = "Light and Ash";
    eng::SdlRuntime runtime(runtimeOptions);
    if (!runtime.ok()) {
        std::fprintf(stderr, "ha-game: %s\n", runtime.error().c_str());
        return 1;
    }
    // The tour is handed the language itself, -1 included, and returns before the next line, so
    // nothing here stores it as the player's choice.
    if (!options.tourDir.empty()) return haTour(options.tourDir, options.language).Run() ? 0 : 1;
    // 0 is a language as well, so the test is for negative numbers, not for zero.
    if (options.language >= 0) eng::KeyValueStore::shared().setInt("language", options.language);
    eng::RunOptions run;
    run.frames = options.frames;
    run.screenshotPath = options.screenshotPath;
    int code = 0;
    {
        // Destroyed before the runtime: the delegate's screens hold pictures of its renderer.
        DesktopApplication application(options);
        code = runtime.run(application, run);
    }
    return code;
}
