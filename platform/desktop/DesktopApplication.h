#pragma once
#include "DesktopOptions.h"
#include "haAppDelegate.h"

// The game as the desktop program runs it: the application, plus what the command line asks
// for once the main menu is up (--continue, --autoplay).
class DesktopApplication : public haAppDelegate {
public:
    explicit DesktopApplication(const DesktopOptions& options) : options(options) {}
    bool applicationDidFinishLaunching() override;
    // A random quick game for two computer players at the options' level, drawn from the stream
    // the seed started.
    void StartAutoplay();

private:

    DesktopOptions options;
};
