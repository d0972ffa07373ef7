// ha-content-check: loads the game's content and strings and lists everything wrong with them.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/Assets.h"
#include "haContentCheck.h"
#include "haLocalizationManager.h"
#include "haResourceManager.h"

int main(int argc, char** argv) {
    eng::Assets::setExecutablePath(argv[0]);
    for (int i = 1; i < argc; ++i) {
        // A trailing --assets without a folder fails the second test and ends in the usage text.
        // When the option is repeated, the last folder wins.
        if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
            eng::Assets::setRoot(argv[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: ha-content-check [--assets DIR]\n"
                         "Prints every problem of the content under the assets root; exit status 1 when there is any.\n");
            // Status 2 keeps a wrong call apart from status 1, which means problems were found.
            return 2;
        }
    }
    // The managers are first asked for here, after the arguments, so that they load from the
    // chosen root.
    haContentCheck check(*haResourceManager::Instance(), haLocalizationManager::Instance()->strings);
    const auto problems = check.Run();
    for (const std::string& problem : problems) std::printf("%s\n", problem.c_str());
    if (problems.empty()) {
        std::printf("content under %s: no problems\n", eng::Assets::root().c_str());
        return 0;
    }
    std::printf("content under %s: %zu problems\n", eng::Assets::root().c_str(), problems.size());
    return 1;
}
