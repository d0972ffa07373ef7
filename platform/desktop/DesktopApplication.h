#pragma once
#include "DesktopOptions.h"
#include "haAppDelegate.h"

// The game as the desktop program runs it: the application, plus what the command line asks
// for once the main menu is up (--continue, --autoplay).
class DesktopApplication : public haAppDelegate {
public:
    explicit DesktopApplication(const DesktopOptions& options) : options(options) {}
    bool applicationDidFinishLaunching() override;

private:
    // A random quick game for two computer players at Medium, from the seed.
    void StartAutoplay();

    DesktopOptions options;
};
