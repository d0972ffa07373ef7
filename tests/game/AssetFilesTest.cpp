// Every picture, font, sound and music file the game asks for exists under the assets root and
// loads with the libraries the game draws and plays with; the pictures the layout depends on
// have the sizes the screens are laid out for.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_mixer.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Assets.h"
#include "haAligmentManager.h"
#include "haResourceManager.h"
#include "haSoundManager.h"

namespace {

namespace fs = std::filesystem;

// Taken from the build's HA_GAME_ASSETS. The content loader, the file checks and the search for
// the sources all start from this one folder.
const std::string kAssets = HA_GAME_ASSETS;
// The design size the screens are laid out on, and the side of a board cell derived from its
// width, from which the size limits below are worked out.
constexpr float kWidth = 640, kHeight = 960, kCell = haAligmentManager::kCellWidthFraction * kWidth;
// The mixer is opened at this rate, and the lengths of sounds and music are worked out from it, so
// both uses must stay the same.
constexpr int kMixRate = 44100;

// The pattern must hold exactly one integer conversion, since it goes to snprintf as it is:
// "being/being_%d.png" with 100 gives "being/being_100.png". A result of 256 characters or more
// would be cut.
std::string Fill(const std::string& pattern, int number) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern.c_str(), number);
    return buffer;
}

// Both ends are included, so Range(1, 16) gives sixteen numbers; a last below the first gives
// none.
std::vector<int> Range(int first, int last) {
    std::vector<int> out;
    for (int i = first; i <= last; ++i) out.push_back(i);
    return out;
}

// The ids the content defines, read through the game's own loader.
struct ContentIds {
    // Traps are a part of the abilities, kept apart because they have a second picture. The drawn
    // kinds leave out positions that show nothing, and mapPictures holds picture numbers and not
    // map ids.
    std::vector<int> beings, abilities, drawnKinds, traps, mapPictures;
};

ContentIds LoadContentIds() {
    // The root has to be set before the content is asked for, as the loader finds its settings
    // under it.
    eng::Assets::setRoot(kAssets);
    const haResourceManager* content = haSingleton<haResourceManager>::Instance();
    ContentIds ids;
    // Goes over the whole range of slots; a null record is an unused id, so gaps in the numbering
    // are allowed.
    for (int id = haResourceManager::kBeingBase; id < haResourceManager::kBeingBase + haResourceManager::kBeingSlots; ++id)
        if (content->GetBeingInfo(id)) ids.beings.push_back(id);
    for (int id = haResourceManager::kAbilityBase; id < haResourceManager::kAbilityBase + haResourceManager::kAbilitySlots;
         ++id) {
        const haAbility::Info* ability = content->GetAbilityInfo(id);
        if (!ability) continue;
        ids.abilities.push_back(id);
        // Both kinds of ability leave something lying on a cell and so need a trap picture besides
        // their ability picture.
        if (ability->type == haAbility::Type::Trap || ability->type == haAbility::Type::BadCell) ids.traps.push_back(id);
    }
    for (int id = haResourceManager::kPositionBase;
         id < haResourceManager::kPositionBase + haResourceManager::kPositionSlots; ++id) {
        const haPosition::Info* kind = content->GetPositionInfo(id);
        if (kind && kind->type != haPosition::Type::Nothing) ids.drawnKinds.push_back(id);
    }
    // Maps share three pictures in turn: 500, 503 and 506 all use 500, while 504 uses 501. The set
    // keeps each picture once.
    std::set<int> pictures;
    for (int id = haResourceManager::kMapBase; id < haResourceManager::kMapBase + haResourceManager::kMapSlots; ++id)
        if (content->GetMapInfo(id)) pictures.insert(500 + (id - 500) % 3);
    ids.mapPictures.assign(pictures.begin(), pictures.end());
    return ids;
}

// The file families the game names with a number, and the numbers each is filled with.
std::map<std::string, std::vector<int>> NumberedFamilies(const ContentIds& ids) {
    // The keys must match the path patterns in the game's sources letter for letter, because the
    // scan looks them up by the whole string. A new pattern in the game needs its entry here.
    return {
        {"being/being_%d.png", ids.beings},
        {"being_great/being_great_%d.jpg", ids.beings},
        {"ability/ability_%d.png", ids.abilities},
        {"position/position_%d.png", ids.drawnKinds},
        {"position/trap_%d.png", ids.traps},
        {"maps/map_%d.png", ids.mapPictures},
        {"mission/missionButton%02d.png", Range(1, 16)},
        {"mission/missionButtonOver%02d.png", Range(1, 16)},
        {"mission/missionButtonDisabled%02d.png", Range(1, 16)},
        {"scenario/scenario_pic_%d.jpg", Range(800, 824)},
        {"rules/rules_pic_%02d.jpg", Range(1, 9)},
    };
}

// The source without its comments, which may mention paths the code never opens.
std::string WithoutComments(const std::string& source) {
    // Walks the text once and handles a quoted piece, a line comment and a block comment each in
    // one go, so a comment mark inside a string is not taken for a comment.
    std::string out;
    out.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '"' || c == '\'') {
            const size_t start = i;
            // Steps over the character after a backslash, so an escaped quote does not end the
            // literal. The piece is then copied with both its quotes, which the path search needs.
            for (++i; i < source.size() && source[i] != c; ++i)
                if (source[i] == '\\') ++i;
            out.append(source, start, i - start + 1);
        } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
            while (i < source.size() && source[i] != '\n') ++i;
            // The inner loop stops on the line's end and the outer one steps past it, so the line
            // break is put back here.
            out += '\n';
        } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
            const size_t end = source.find("*/", i + 2);
            // Leaves the index on the closing slash, which the outer loop then passes. A block
            // that never closes swallows the rest of the text.
            i = end == std::string::npos ? source.size() : end + 1;
            // A space stands in for the block so that the words on its two sides do not run
            // together.
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// What the scan found, with complete paths kept apart from patterns, because a pattern cannot be
// looked for on the disk until it has its numbers.
struct SourcePaths {
    // Tells a scan that met no source files from one that read them and found no path.
    int filesScanned = 0;
    std::set<std::string> literals;
    std::set<std::string> formats;  // literals with a number still to fill in
};

// The asset paths written as string literals in the game's sources.
SourcePaths ScanSources() {
    // Matches a quoted path that starts with one of the asset folders and ends with a known
    // extension; the first group leaves out the quotes. It is static so that the expression is
    // compiled only once.
    static const std::regex literal(
        "\"((?:interface|being|being_great|ability|position|maps|mission|scenario|rules|fonts|sound)/"
        "[^\"]*\\.(?:png|jpg|wav|mp3|ttf))\"");
    SourcePaths found;
    // The sources are expected in a Classes folder next to the assets root. Only the files
    // directly in it are read, not those in folders below.
    const fs::path classes = fs::path(kAssets) / ".." / "Classes";
    // Returns an empty result instead of throwing; the caller sees zero files scanned and fails
    // with a clear message.
    if (!fs::is_directory(classes)) return found;
    for (const auto& entry : fs::directory_iterator(classes)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = WithoutComments(text.str());
        ++found.filesScanned;
        for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it) {
            // A percent sign marks a path that is still a pattern and sends it to the formats.
            const std::string path = (*it)[1];
            (path.find('%') != std::string::npos ? found.formats : found.literals).insert(path);
        }
    }
    return found;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    // The length is compared first, because the subtraction is unsigned and would wrap for a
    // string shorter than the tail. The match is case-sensitive.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Keeps the SDL libraries open for one test at a time, so every decoder and the mixer are ready
// before a file is tried.
class AssetFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Decoding needs no sound card: the silent driver serves on every machine.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        // Audio alone is enough, as pictures and glyphs are read into memory and no window is
        // opened.
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        Mix_Init(MIX_INIT_MP3);
        // SDL_mixer can load a sound only once a device is open, and it converts the samples to
        // the device's format: here 16 bits and two channels, on which the byte counts below rely.
        ASSERT_EQ(Mix_OpenAudio(kMixRate, AUDIO_S16SYS, 2, 2048), 0) << Mix_GetError();
    }
    // Closes in the reverse order of SetUp, with the device before its library and SDL itself
    // last. GoogleTest calls it even when SetUp has failed.
    void TearDown() override {
        Mix_CloseAudio();
        Mix_Quit();
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }

    static std::string Full(const std::string& relative) { return kAssets + "/" + relative; }

    // Empty when the file loads the way the game would load it, else what is wrong with it.
    static std::string Problem(const std::string& relative) {
        // The extension chooses the loader, and whatever is not a picture, a font or an mp3 is
        // taken for a sound effect. What was loaded is freed before the answer is given, so only
        // text leaves the method.
        const std::string path = Full(relative);
        if (!fs::exists(path)) return "missing";
        if (EndsWith(relative, ".png") || EndsWith(relative, ".jpg")) {
            SDL_Surface* picture = IMG_Load(path.c_str());
            if (!picture) return std::string("does not decode: ") + IMG_GetError();
            SDL_FreeSurface(picture);
        } else if (EndsWith(relative, ".ttf")) {
            TTF_Font* font = TTF_OpenFont(path.c_str(), 32);
            if (!font) return std::string("does not open as a font: ") + TTF_GetError();
            TTF_CloseFont(font);
        } else if (EndsWith(relative, ".mp3")) {
            Mix_Music* music = Mix_LoadMUS(path.c_str());
            if (!music) return std::string("does not load as music: ") + Mix_GetError();
            Mix_FreeMusic(music);
        } else {
            Mix_Chunk* effect = Mix_LoadWAV(path.c_str());
            if (!effect) return std::string("does not load as a sound: ") + Mix_GetError();
            // Four bytes make one frame of two 16-bit samples, so 176400 bytes last one second.
            // This is read before the chunk is freed.
            const double seconds = effect->alen / (4.0 * kMixRate);
            Mix_FreeChunk(effect);
            // A file may decode without an error and still be empty; 0.02 s is 882 frames.
            if (seconds < 0.02) return "holds no sound";
            if (seconds > 3.0) return "a sound effect of " + std::to_string(seconds) + " s; effects are short";
        }
        return "";
    }

    // The caller frees the surface; null means the picture did not load.
    static SDL_Surface* Picture(const std::string& relative) { return IMG_Load(Full(relative).c_str()); }
};

TEST_F(AssetFiles, EveryFileTheGameRequestsExistsAndLoads) {
    const SourcePaths sources = ScanSources();
    // Stops here if nothing was scanned, since an empty list of files would otherwise pass every
    // check below.
    ASSERT_GT(sources.filesScanned, 0) << "no game sources found beside the assets root " << kAssets;
    ASSERT_FALSE(sources.literals.empty()) << "the source scan found no asset path at all";

    const ContentIds ids = LoadContentIds();
    ASSERT_FALSE(ids.beings.empty()) << "no beings loaded from " << kAssets << "/settings";
    ASSERT_FALSE(ids.abilities.empty());
    const auto families = NumberedFamilies(ids);

    // Paths from the sources, the numbered families and the sound table meet in one set, so a file
    // named in several places is loaded once.
    std::set<std::string> wanted = sources.literals;
    for (const auto& [pattern, numbers] : families)
        for (int n : numbers) wanted.insert(Fill(pattern, n));
    for (const std::string& format : sources.formats) {
        // A "%s" before the number is a button state: normal, pressed or disabled.
        std::vector<std::string> variants = {format};
        if (const size_t state = format.find("%s"); state != std::string::npos) {
            variants.clear();
            // Each name goes into a fresh copy of the pattern, so the position found once stays
            // right. A pattern with "Button%s%02d" becomes "Button%02d", "ButtonOver%02d" and
            // "ButtonDisabled%02d".
            for (const char* name : {"", "Over", "Disabled"})
                variants.push_back(std::string(format).replace(state, 2, name));
        }
        for (const std::string& variant : variants) {
            // An unknown pattern is a failure and not skipped, because its files would otherwise
            // go unchecked without anyone noticing.
            if (!families.count(variant)) ADD_FAILURE() << "the game fills \"" << format
                                                        << "\" with numbers this test does not know; teach it the ids";
        }
    }
    for (int i = 0; i < haSoundManager::kSoundCount; ++i) {
        const std::string sound = haSoundManager::SoundPath(i);
        // A sound number without a path asks for no file.
        if (!sound.empty()) wanted.insert(sound);
    }

    for (const std::string& relative : wanted) {
        // Uses EXPECT and not ASSERT, so one run lists every bad file.
        const std::string problem = Problem(relative);
        EXPECT_TRUE(problem.empty()) << relative << ": " << problem;
    }
}

// The game trusts the table instead of looking at every pixel: a picture drawn as opaque that is
// not would show black where it should be clear. Rerun tools/assets/build-assets opacity.
TEST_F(AssetFiles, TheOpacityTableNamesEveryPictureAsItIs) {
    std::map<std::string, int> table;
    std::ifstream file(Full("opacity.txt"));
    ASSERT_TRUE(file) << "no opacity.txt under " << kAssets;
    for (std::string line; std::getline(file, line);) {
        // Blank lines and those starting with # are not entries.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string relative;
        // If a line has no number this stays -1, which equals neither 0 nor 1, so the picture is
        // reported. The path itself may not contain spaces, as reading stops at the first one.
        int opaque = -1;
        fields >> relative >> opaque;
        table[relative] = opaque;
    }
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets)) {
        // Paths are written with forward slashes on every platform, to match the table's keys.
        const std::string relative = fs::relative(entry.path(), kAssets).generic_string();
        if (!EndsWith(relative, ".png") && !EndsWith(relative, ".jpg")) continue;
        ++pictures;
        SDL_Surface* picture = Picture(relative);
        ASSERT_NE(picture, nullptr) << relative;
        // Brings every picture to one pixel layout with alpha in the top eight bits. A picture
        // without an alpha channel comes out as fully opaque.
        SDL_Surface* pixels = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(picture);
        ASSERT_NE(pixels, nullptr) << relative;
        bool opaque = true;
        // Both loops end at the first pixel that is not fully opaque, as one is enough to decide.
        for (int y = 0; y < pixels->h && opaque; ++y) {
            // Rows are found by the pitch, in bytes, because a surface may pad its rows beyond the
            // width.
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
            for (int x = 0; x < pixels->w && opaque; ++x) opaque = (row[x] >> 24) == 0xFF;
        }
        SDL_FreeSurface(pixels);
        // Searched with find, so that a picture missing from the table is told from one listed
        // with the wrong value.
        auto listed = table.find(relative);
        if (listed == table.end())
            ADD_FAILURE() << relative << " is not in opacity.txt";
        else
            EXPECT_EQ(listed->second, opaque ? 1 : 0) << relative;
    }
    // Without this an empty folder would pass, as the loop would have nothing to compare.
    EXPECT_GT(pictures, 0);
}

TEST_F(AssetFiles, PicturesHaveTheSizesTheLayoutNeeds) {
    struct Expected {
        std::string path;
        int width, height;
    };
    // The cell is rounded to whole pixels once and the board is then seven by nine of these, so
    // the cell pictures and the board pictures agree.
    const int board = static_cast<int>(std::lround(kCell));
    std::vector<Expected> table = {
        {"maps/map_500.png", 7 * board, 9 * board}, {"maps/map_501.png", 7 * board, 9 * board},
        {"maps/map_502.png", 7 * board, 9 * board}, {"interface/grid.png", 7 * board, 9 * board},
        {"interface/frame.png", 7 * board, 9 * board},
        {"interface/background.png", 640, 960}, {"interface/humansBackground.png", 640, 960},
        {"interface/afoulBackground.png", 640, 960}, {"interface/scenarioBackground.png", 640, 960},
        // Eight 64 x 64 frames: four across the top row, four across the second.
        {"interface/faery.png", 4 * 64, 2 * 64},
        {"interface/humansMoveable.png", board, board}, {"interface/afoulMoveable.png", board, board},
        {"interface/position.png", board, board}, {"interface/dotted.png", board, board},
        {"interface/neighbor.png", board, board}, {"interface/massive.png", board, board},
        {"interface/humansOver.png", board, board}, {"interface/afoulOver.png", board, board},
        {"interface/shadow.png", board, board}, {"interface/kosti.png", board, board},
    };
    // The sizes of numbered pictures are checked for the ids that the content really has, so a new
    // being or ability is covered without a change here.
    const ContentIds ids = LoadContentIds();
    for (int id : ids.beings) table.push_back({Fill("being/being_%d.png", id), board, board});
    for (int id : ids.abilities) table.push_back({Fill("ability/ability_%d.png", id), board, board});
    for (int id : ids.drawnKinds) table.push_back({Fill("position/position_%d.png", id), board, board});
    for (int id : ids.traps) table.push_back({Fill("position/trap_%d.png", id), board, board});

    for (const Expected& e : table) {
        SDL_Surface* picture = Picture(e.path);
        if (!picture) {
            ADD_FAILURE() << e.path << ": does not load";
            // Goes on with the next picture, since a null surface has no size to read and the
            // others still deserve their check.
            continue;
        }
        EXPECT_EQ(picture->w, e.width) << e.path;
        EXPECT_EQ(picture->h, e.height) << e.path;
        SDL_FreeSurface(picture);
    }
}

// A picture's size, or 0 x 0 when it does not load (reported by the test above).
SDL_Point SizeOf(const std::string& relative) {
    SDL_Surface* picture = IMG_Load((kAssets + "/" + relative).c_str());
    if (!picture) return {0, 0};
    SDL_Point size = {picture->w, picture->h};
    SDL_FreeSurface(picture);
    return size;
}

TEST_F(AssetFiles, PicturesThatShareAPlaceMatchAndFitIt) {
    // A pressed or disabled picture replaces the normal one in place; overlays drawn at a
    // corner of their frame must match it.
    const std::vector<std::vector<std::string>> twins = {
        {"interface/bigButton.png", "interface/bigButtonOver.png"},
        {"interface/smallButton.png", "interface/smallButtonOver.png"},
        {"interface/middleButton.png", "interface/middleButtonOver.png"},
        {"interface/fastButton.png", "interface/fastButtonOver.png"},
        {"interface/miliButton.png", "interface/miliButtonOver.png"},
        {"interface/next.png", "interface/nextOver.png", "interface/nextDisabled.png"},
        {"interface/back.png", "interface/backOver.png", "interface/backDisabled.png"},
        {"interface/crown.png", "interface/crownOver.png"},
        {"interface/timerOver.png", "interface/timer.png"},
        {"interface/healthBarOver.png", "interface/healthBar.png", "interface/flagBar.png"},
        {"interface/substrate.png", "interface/substrateOver.png"},
        {"interface/abilitySlot01.png", "interface/abilitySlot02.png"},
        {"ability/ability_200.png", "interface/abilityOver.png"},
    };
    // Each picture is measured against the first of its group, so the first one sets the size for
    // all the rest.
    for (const auto& group : twins) {
        const SDL_Point first = SizeOf(group[0]);
        for (const std::string& other : group) {
            const SDL_Point size = SizeOf(other);
            EXPECT_TRUE(size.x == first.x && size.y == first.y)
                << other << " is " << size.x << " x " << size.y << ", " << group[0] << " is " << first.x << " x "
                << first.y;
        }
    }
    // For a button the limits come to 128 units in width and 129.6 in height, beyond which
    // neighbours would overlap.
    for (int n = 1; n <= 16; ++n) {
        const SDL_Point size = SizeOf(Fill("mission/missionButton%02d.png", n));
        // Mission buttons stand 0.2 W apart in rows 0.135 H apart.
        EXPECT_GT(size.x, 0);
        EXPECT_LE(size.x, 0.2f * kWidth) << "mission button " << n;
        EXPECT_LE(size.y, 0.135f * kHeight) << "mission button " << n;
        for (const char* state : {"Over", "Disabled"}) {
            // The state comes before the number, as in missionButtonOver07.png.
            const SDL_Point twin = SizeOf(Fill(std::string("mission/missionButton") + state + "%02d.png", n));
            EXPECT_TRUE(twin.x == size.x && twin.y == size.y) << "mission button " << n << " " << state;
        }
    }

    // The largest size a picture may have at its place, and the layout rule behind it, which is
    // printed when the check fails.
    struct Fit {
        std::string path;
        float maxWidth, maxHeight;
        const char* why;
    };
    // The width of the symbols is needed below: half of it is taken from the room left for the
    // portrait.
    const SDL_Point icons = SizeOf("interface/icons.png");
    // A limit around a centre is twice the distance to the nearest edge. The big button's centre
    // is 0.27 of the width from the side, so it may be 2 x 172.8 = 345.6 wide, and 192 high to
    // stay clear of the next.
    const std::vector<Fit> fits = {
        {"interface/bigButton.png", 2 * 0.27f * kWidth, 0.2f * kHeight, "main menu buttons at 0.27 W, 0.2 H apart"},
        {"interface/smallButton.png", 0.5f * kWidth, 2 * 0.06f * kHeight, "back and next at 0.25 W and 0.75 W, 0.06 H"},
        {"interface/miliButton.png", 0.16f * kWidth, 0.15f * kHeight, "option buttons 0.16 W apart"},
        {"interface/crown.png", kCell / 0.75f, kCell / 0.75f, "a king's crown at 0.75 scale on its cell"},
        {"interface/timerOver.png", 2 * 0.15f * kCell / 0.5f, 2 * 0.16f * kCell / 0.5f, "turn timer at 0.85 C, half size"},
        {"interface/healthBarOver.png", 2 * 0.4f * kCell, 2 * 0.08f * kCell, "health bar centred at 0.4 C"},
        {"being_great/being_great_100.jpg", 0.42f * kWidth - icons.x / 2.0f, 0.22f * kHeight,
         "portrait between the panel's left edge, the stat column and the name"},
        {"scenario/scenario_pic_800.jpg", 600, kHeight, "story pictures within the 600-wide text column"},
        {"rules/rules_pic_01.jpg", 600, kHeight, "rules pictures within the 600-wide text column"},
    };
    for (const Fit& fit : fits) {
        const SDL_Point size = SizeOf(fit.path);
        // Checked apart from the limits, because a picture that did not load measures 0 x 0 and
        // would fit anywhere.
        EXPECT_GT(size.x, 0) << fit.path;
        EXPECT_LE(size.x, fit.maxWidth) << fit.path << ": " << fit.why;
        EXPECT_LE(size.y, fit.maxHeight) << fit.path << ": " << fit.why;
    }
    // The panel's stat column holds one symbol beside each of its six caption rows, 0.04 H apart.
    EXPECT_GE(icons.y, 5 * 0.04f * kHeight);
}

// Takes the opened libraries from AssetFiles and adds a font path as the parameter.
class AssetFonts : public AssetFiles, public ::testing::WithParamInterface<const char*> {};

TEST_P(AssetFonts, CoverRussianAndBelarusian) {
    TTF_Font* font = TTF_OpenFont(Full(GetParam()).c_str(), 32);
    ASSERT_NE(font, nullptr) << GetParam() << ": " << TTF_GetError();
    // These stand outside the unbroken run of Cyrillic letters from 0x410 to 0x44F that the loop
    // adds, so they are listed one by one.
    std::vector<Uint32> letters = {0x401, 0x451, 0x406, 0x456, 0x40E, 0x45E, 0xAB, 0xBB, 0x2014};
    for (Uint32 c = 0x410; c <= 0x44F; ++c) letters.push_back(c);
    // The range also takes in the six signs that lie between Z and a in ASCII, so a font must have
    // those too.
    for (Uint32 c = 'A'; c <= 'z'; ++c) letters.push_back(c);
    for (Uint32 c : letters) EXPECT_TRUE(TTF_GlyphIsProvided32(font, c)) << GetParam() << " lacks U+" << std::hex << c;
    TTF_CloseFont(font);
}

INSTANTIATE_TEST_SUITE_P(TheThreeFaces, AssetFonts,
                         ::testing::Values("fonts/Lombardina Initial One.ttf", "fonts/conkordia.ttf",
                                           "fonts/BrushType-SemiBold.ttf"));

// Runs the music check once for each track, with the mixer already open to decode it.
class AssetMusic : public AssetFiles, public ::testing::WithParamInterface<const char*> {};

// Decoded at the mixer's rate: 16-bit stereo frames.
float Peak(const Sint16* samples, size_t from, size_t to) {
    // Goes over single samples of both channels, with the end left out, and gives the loudest as a
    // part of full scale. The cast to int comes before abs, so -32768 gives exactly 1.0; an empty
    // range gives 0.
    int peak = 0;
    for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak / 32768.0f;
}

TEST_P(AssetMusic, IsAShortPieceThatLoopsWithoutAClick) {
    // Loaded as a chunk and not as music, because a chunk holds the whole decoded track in memory,
    // where its samples can be read.
    Mix_Chunk* track = Mix_LoadWAV(Full(GetParam()).c_str());
    ASSERT_NE(track, nullptr) << GetParam() << ": " << Mix_GetError();
    const Sint16* samples = reinterpret_cast<const Sint16*>(track->abuf);
    // Counts the samples of both channels together, so the length in seconds halves it: 2646000
    // samples last 30 s.
    const size_t count = track->alen / sizeof(Sint16);
    const double seconds = count / 2.0 / kMixRate;
    EXPECT_GT(seconds, 20.0) << GetParam();
    EXPECT_LT(seconds, 90.0) << GetParam();
    // The loop joins the end to the start: both must sit at silence, or the join clicks.
    const size_t edge = 2 * kMixRate / 50;
    // The edge is 2 x 44100 / 50 = 1764 samples, the last 20 ms of both channels; 0.01 of full
    // scale is a sample value of about 328.
    EXPECT_LT(Peak(samples, count - edge, count), 0.01f) << GetParam() << " ends on sound";
    // Samples 0 and 1 are the first frame, left and right, so only the very start has to be quiet
    // and the music may set in at once after it.
    EXPECT_LT(Peak(samples, 0, 2), 0.01f) << GetParam() << " starts on sound";
    double energy = 0;
    // Summed as double, because one square can reach 2 to the power of 30 and millions of them
    // would overflow an int. The root of the mean gives the loudness, which must exceed a
    // twentieth of full scale.
    for (size_t i = 0; i < count; ++i) energy += double(samples[i]) * samples[i];
    EXPECT_GT(std::sqrt(energy / count) / 32768.0, 0.05) << GetParam() << " is almost silent";
    Mix_FreeChunk(track);
}

// The cases get numbers for names, so the messages in the test print the path to tell which track
// failed.
INSTANTIATE_TEST_SUITE_P(MenuAndBattle, AssetMusic, ::testing::Values("sound/Unpromised.mp3", "sound/Moorland.mp3"));

}  // namespace
