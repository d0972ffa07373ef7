#pragma once
#include <functional>
#include <string>

// The player's progress as a small file to keep or to take to another device: a line with the
// format's name and version, the key-value store's lines, and a checksum line. Export writes
// the live progress; Import checks a file whole before it changes anything, then replaces the
// store and brings the profile, the match settings and the language up to it.
class haProgressFile {
public:
    static constexpr const char* kFormat = "light-and-ash-progress";
    static constexpr int kVersion = 1;

    enum class Outcome { Done, NoFile, NotWritten, Foreign, Damaged, Newer };

    // Beside the store, in the game's data folder.
    static std::string DefaultPath();
    // The live progress, saved first, as the file holds it; empty when the store cannot be read.
    static std::string Contents();
    // What an outcome tells the player, as a string id; Done reads differently either way.
    static int MessageOf(Outcome outcome, bool exporting);

    static Outcome Export(const std::string& path);
    static Outcome Import(const std::string& path);
    // The store's lines of a progress file, or why it is refused.
    static Outcome Check(const std::string& text, std::string* storeLines);

    // The browser build offers the written file as a download and asks for the file to import
    // with a picker of its own, which calls Import later; unset elsewhere.
    static std::function<void(const std::string& path)>& OfferHook();
    static std::function<void()>& PickHook();
};
