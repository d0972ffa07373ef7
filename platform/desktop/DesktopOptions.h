#pragma once
#include <string>
#include <vector>

// The command line of the desktop program. Each flag is one entry of a table in the .cpp,
// so a new flag is one more entry there.
struct DesktopOptions {
    bool headless = false;
    // With headless: the surface is this many times the design size, as a dense phone screen.
    long headlessScale = 1;
    // With headless: the surface's size before the scale, any screen's shape.
    long headlessWidth = 640;
    long headlessHeight = 960;
    long frames = 0;
    std::string screenshotPath;
    std::string assetsDir;
    std::string dataDir;
    std::string tourDir;
    bool autoplay = false;
    long seed = 1;
    // The computer's level on both sides of --autoplay.
    enum class Level { Easy, Medium, Hard };
    Level level = Level::Medium;
    bool resume = false;
    // A haLocalizationManager::Language number; -1 leaves the language the player chose before.
    int language = -1;
    std::string exportProgress;
    std::string importProgress;
    // The room service of online battles, kept for the next starts too.
    std::string server;
    // A friend's room code to join at start-up.
    std::string join;
    bool help = false;

    // False with `problem` set when a flag is unknown or its value is missing or wrong.
    bool Parse(const std::vector<std::string>& arguments, std::string& problem);
    static std::string Usage(const std::string& program);
};
