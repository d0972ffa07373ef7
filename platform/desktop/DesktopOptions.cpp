/*
 * Turns the program's arguments into a DesktopOptions by looking each one up in a single table of
 * flags. An entry pairs a flag's name and help with a function that checks the value and stores
 * it. Parse walks the arguments from left to right and stops at the first it cannot accept. Usage
 * prints the same table, so a flag added there is both parsed and listed in the help.
 */
#include "DesktopOptions.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <utility>

#include "haLocalizationManager.h"

namespace {

struct Flag {
    const char* name;
    // Also decides whether Parse takes the next argument, and is the word its messages use for the
    // value.
    const char* value;  // name of the value it takes, or null
    const char* help;
    // Returns false to refuse the value. A flag that takes none is given an empty string.
    std::function<bool(DesktopOptions&, const std::string&)> apply;
};

// Accepts a whole decimal number above zero and leaves out alone otherwise: "12" passes, while
// "12x", "0" and "-3" are refused.
bool positiveCount(const std::string& text, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno when the number does not fit a long but never clears it, so an older error
    // would look like a new one.
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value <= 0) return false;
    out = value;
    return true;
}

// The match is exact, so "EN" is refused. out is written only for a code in the list.
bool languageCode(const std::string& text, int& out) {
    using Language = haLocalizationManager::Language;
    const struct {
        const char* code;
        Language language;
    } codes[] = {{"en", Language::En}, {"ru", Language::Ru}, {"be", Language::By}};
    for (const auto& known : codes) {
        if (text != known.code) continue;
        out = static_cast<int>(known.language);
        return true;
    }
    return false;
}

// "360x800": two sizes of 1 to 8192 pixels.
bool screenSize(const std::string& text, long& width, long& height) {
    // Splits at the first x; positiveCount then refuses what is left over. "360x800x2" fails on
    // "800x2", and "x800" on its empty first half.
    const std::size_t cross = text.find('x');
    if (cross == std::string::npos) return false;
    long w = 0, h = 0;
    if (!positiveCount(text.substr(0, cross), w) || !positiveCount(text.substr(cross + 1), h)) return false;
    if (w > 8192 || h > 8192) return false;
    // Stored only once both halves have passed, so a bad size never changes just one of them.
    width = w;
    height = h;
    return true;
}

// Built on the first call and kept for the program's life, so Parse can hold pointers into it. Its
// order is the order of the help. The switches without a value return the true they assign, which
// counts as accepted.
const std::vector<Flag>& flags() {
    static const std::vector<Flag> table = {
        {"--headless", nullptr, "draw with the software renderer on a 640x960 surface: no window, no sound",
         [](DesktopOptions& o, const std::string&) { return o.headless = true; }},
        {"--size", "WxH", "with --headless, a surface of W x H instead of 640x960, any screen's shape (360x800)",
         [](DesktopOptions& o, const std::string& v) { return screenSize(v, o.headlessWidth, o.headlessHeight); }},
        {"--scale", "N", "with --headless, a surface N times its size, N from 1 to 4 (2 draws as a phone does)",
         [](DesktopOptions& o, const std::string& v) {
             // positiveCount sets only the lower bound; the upper one is checked here, so 4 passes
             // and 5 is refused.
             return positiveCount(v, o.headlessScale) && o.headlessScale <= 4;
         }},
        {"--frames", "N", "quit after N frames",
         [](DesktopOptions& o, const std::string& v) { return positiveCount(v, o.frames); }},
        {"--screenshot", "PATH", "write the last frame as a PNG",
         [](DesktopOptions& o, const std::string& v) { o.screenshotPath = v; return !v.empty(); }},
        {"--assets", "DIR", "read pictures, fonts, sounds and settings from DIR",
         [](DesktopOptions& o, const std::string& v) { o.assetsDir = v; return !v.empty(); }},
        {"--data", "DIR", "keep the settings, the progress and an interrupted battle in DIR (store.txt, battle.sav)",
         [](DesktopOptions& o, const std::string& v) { o.dataDir = v; return !v.empty(); }},
        {"--tour", "DIR", "visit every screen and write DIR/scene-NN.png for each, then quit",
         [](DesktopOptions& o, const std::string& v) { o.tourDir = v; return !v.empty(); }},
        {"--autoplay", nullptr,
         "play a random quick game, both sides by the computer (see --level), and quit at its end",
         [](DesktopOptions& o, const std::string&) { return o.autoplay = true; }},
        {"--seed", "N", "the random draws of --autoplay (default 1)",
         [](DesktopOptions& o, const std::string& v) { return positiveCount(v, o.seed); }},
        {"--language", "en|ru|be",
         "play in English, Russian or Belarusian, kept as a choice made in Settings is (a --tour only for itself)",
         [](DesktopOptions& o, const std::string& v) { return languageCode(v, o.language); }},
        {"--level", "easy|medium|hard", "the computer's level on both sides of --autoplay (default medium)",
         [](DesktopOptions& o, const std::string& v) {
             using Level = DesktopOptions::Level;
             static const std::pair<const char*, Level> levels[] = {
                 {"easy", Level::Easy}, {"medium", Level::Medium}, {"hard", Level::Hard}};
             for (const auto& [name, level] : levels)
                 if (v == name) {
                     o.level = level;
                     return true;
                 }
             // A word not in the list leaves the level as it was.
             return false;
         }},
        {"--continue", nullptr, "press Continue at start-up when an interrupted battle can be resumed",
         [](DesktopOptions& o, const std::string&) { return o.resume = true; }},
        {"--export-progress", "PATH", "write the progress (campaign and settings) to PATH, as Settings does, and quit",
         [](DesktopOptions& o, const std::string& v) { o.exportProgress = v; return !v.empty(); }},
        {"--import-progress", "PATH", "take the progress of PATH (from this or another device) and quit",
         [](DesktopOptions& o, const std::string& v) { o.importProgress = v; return !v.empty(); }},
        {"--server", "URL",
         "play online through the room service at URL (http://host:8444 of `make online-serve`), kept for later starts",
         [](DesktopOptions& o, const std::string& v) { o.server = v; return !v.empty(); }},
        {"--join", "CODE", "open straight into joining the online room of a friend's 6-symbol code",
         [](DesktopOptions& o, const std::string& v) { o.join = v; return v.size() == 6; }},
        {"--help", nullptr, "show this help",
         [](DesktopOptions& o, const std::string&) { return o.help = true; }},
    };
    return table;
}

}  // namespace

// Flags are applied as they are met: when one is repeated the later value wins, and after a
// failure those before it remain applied. problem is written only on failure.
bool DesktopOptions::Parse(const std::vector<std::string>& arguments, std::string& problem) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const Flag* flag = nullptr;
        for (const Flag& candidate : flags())
            if (argument == candidate.name) flag = &candidate;
        if (!flag) {
            problem = "unknown argument: " + argument;
            return false;
        }
        std::string value;
        if (flag->value) {
            // A flag at the very end has no value to take: "--frames" alone gives "--frames needs
            // N".
            if (i + 1 >= arguments.size()) {
                problem = argument + " needs " + flag->value;
                return false;
            }
            // Moves the index on, so the loop does not read the value as a flag. It is taken as it
            // stands, even when it begins with dashes.
            value = arguments[++i];
        }
        if (!flag->apply(*this, value)) {
            // "--scale 9" gives "--scale: not a valid N: 9".
            problem = argument + ": not a valid " + (flag->value ? flag->value : "use") + ": " + value;
            return false;
        }
    }
    return true;
}

std::string DesktopOptions::Usage(const std::string& program) {
    std::string text = "usage: " + program + " [flags]\n";
    for (const Flag& flag : flags()) {
        std::string left = std::string("  ") + flag.name + (flag.value ? std::string(" ") + flag.value : "");
        // Help starts at column 22, or two spaces after a longer flag: "--frames N" with its
        // indent is 12 characters and is padded to 22, "--export-progress PATH" is 24 and gets 26.
        left.resize(std::max<std::size_t>(left.size() + 2, 22), ' ');
        text += left + flag.help + "\n";
    }
    return text;
}
