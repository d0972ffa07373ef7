#pragma once
#include "scene/Application.h"

// The game's application: sets up the director, creates the screen manager and runs the main
// menu; saves the profile and pauses the music in the background.
class haAppDelegate : public eng::Application {
public:
    // Destroys the screen manager, which ends the audio and saves the profile.
    ~haAppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
