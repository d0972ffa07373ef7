#pragma once

namespace eng {

// The game's application delegate derives from this; the platform creates one and calls it.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one that exists, or null.
    static Application* shared();

    // Set up the director and run the first scene; false aborts the start.
    virtual bool applicationDidFinishLaunching() = 0;
    // The window was minimised / the app went to the background.
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace eng
