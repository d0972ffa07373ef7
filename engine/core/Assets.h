#pragma once
#include <string>

namespace eng {

// Finds files under the assets root. The root is, in this order: the one set by a
// command-line flag (setRoot), $HA_ASSETS, the folder "assets" next to the executable,
// and the source tree's assets folder this build was configured from.
class Assets {
public:
    static void setRoot(const std::string& root);
    static void setExecutablePath(const std::string& argv0);
    // Looked up on every call, so a root set later (tests) takes effect at once.
    static std::string root();
    // root + "/" + relative; relative paths that climb out of the root ("..") are refused with "".
    static std::string fullPath(const std::string& relative);
    static bool exists(const std::string& relative);

    // The file to read for a picture requested as `relative`, and how many of its pixels make
    // one design unit: its twin with "@2x" before the extension, at density 2, when the twin
    // exists and either the window has more than kDoubleAbove pixels per design unit or the
    // picture itself is missing; else itself at 1.
    struct PictureFile {
        std::string relative;
        float density = 1;
    };
    static constexpr float kDoubleAbove = 1.3f;
    static PictureFile choosePicture(const std::string& relative, float pixelScale);

    // The browser build ships the first screens' files with the game and fetches the rest in
    // named packs after the first frame; what needs a pack still on its way waits for it.
    static void expectPack(const std::string& name);
    // Posts kPackArrived once the pack's files are under the root.
    static void packArrived(const std::string& name);
    static bool packPending(const std::string& name);
    static bool anyPackPending();
    static constexpr const char* kPackArrived = "assets_pack_arrived";
};

}  // namespace eng
