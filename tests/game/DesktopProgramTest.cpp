/*
 * Runs the desktop program as a separate process and judges it from outside, by its exit code, the
 * lines it prints and the files it leaves. Each test works in a temporary folder of its own, which
 * holds the data folders passed with --data and the captured output. A run is started by building
 * a haGameProcess, then waited for or killed, and after that its output and files are read. Exit
 * code 0 stands for success, 1 for a task that failed and 2 for a refused argument.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "haGameProcess.h"

namespace {

namespace fs = std::filesystem;

class DesktopProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X's in place, so the pattern is a writable
        // string and is copied to folder only afterwards.
        std::string pattern = (fs::temp_directory_path() / "ha-program-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        // The overload with an error code doesn't throw, so a folder that can't be removed doesn't
        // fail a test.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::string folder;
};

TEST_F(DesktopProgramTest, DataFlagDecidesTheStoreBeforeTheDefaultOneIsOpened) {
    // A damaged store in the default folder would be moved aside if it were read at all.
    fs::create_directories(folder + "/default");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // program starts.
    std::ofstream(folder + "/default/store.txt") << "unreadable\n";
    // The environment names one folder and the flag another; the flag has to win.
    haGameProcess game({"--frames", "5", "--data", folder + "/chosen"}, folder + "/out.txt",
                       {"HA_DATA_DIR=" + folder + "/default"});
    EXPECT_EQ(game.Wait(), 0) << game.Output();
    EXPECT_TRUE(fs::exists(folder + "/default/store.txt"));
    EXPECT_TRUE(game.LinesWith("settings file").empty()) << game.Output();
    EXPECT_TRUE(fs::exists(folder + "/chosen/store.txt")) << "the profile is saved at the end, into the chosen folder";
}

TEST_F(DesktopProgramTest, HelpNamesTheFlagsForPlayingAndResumingWithoutAPerson) {
    haGameProcess help({"--help"}, folder + "/help.txt");
    ASSERT_EQ(help.Wait(), 0);
    // The two leading spaces match the flag as an entry in the list of options, not as a word
    // inside some other sentence.
    for (const char* flag : {"--autoplay", "--seed N", "--continue", "--language en|ru|be"})
        EXPECT_EQ(help.LinesWith(std::string("  ") + flag).size(), 1u) << flag << "\n" << help.Output();
}

// The language chosen on the command line is the player's choice from then on; an unknown one is
// refused before anything starts.
TEST_F(DesktopProgramTest, LanguageFlagChoosesTheLanguageAsSettingsWould) {
    const struct {
        const char* code;
        const char* stored;
    } cases[] = {{"be", "language=2"}, {"ru", "language=0"}, {"en", "language=1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Each language gets a fresh data folder, so the stored value can't be left from the round
        // before.
        const std::string data = folder + "/" + c.code;
        haGameProcess game({"--language", c.code, "--frames", "3", "--data", data}, data + ".txt");
        ASSERT_EQ(game.Wait(), 0) << game.Output();
        std::ifstream store(data + "/store.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(store, line);) lines.push_back(line);
        // Compares whole lines and wants exactly one, so a second language entry fails as well as
        // a missing one.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), c.stored), 1) << game.Output();
    }
    haGameProcess refused({"--language", "de"}, folder + "/refused.txt");
    EXPECT_EQ(refused.Wait(), 2);
    EXPECT_EQ(refused.LinesWith("--language: not a valid en|ru|be: de").size(), 1u) << refused.Output();
}

// Progress moves between devices as a file: written from one data folder, taken into another,
// and a file that is not the game's refused with an error and nothing changed.
TEST_F(DesktopProgramTest, ProgressIsExportedFromOneDataFolderAndImportedIntoAnother) {
    fs::create_directories(folder + "/old");
    // Language 2 is stored so that the file carries a setting as well as progress, and so that the
    // foreign file's language=0 would show if it were taken.
    std::ofstream(folder + "/old/store.txt") << "mission_opened_02=true\nmission_won_01=true\nlanguage=2\n";
    const std::string file = folder + "/progress.txt";
    haGameProcess exported({"--data", folder + "/old", "--export-progress", file}, folder + "/export.txt");
    ASSERT_EQ(exported.Wait(), 0) << exported.Output();

    haGameProcess imported({"--data", folder + "/new", "--import-progress", file}, folder + "/import.txt");
    ASSERT_EQ(imported.Wait(), 0) << imported.Output();
    std::ifstream store(folder + "/new/store.txt");
    const std::string taken((std::istreambuf_iterator<char>(store)), std::istreambuf_iterator<char>());
    // The newline is part of the search, so a longer value that merely begins the same way doesn't
    // pass.
    for (const char* line : {"mission_opened_02=true\n", "mission_won_01=true\n", "language=2\n"})
        EXPECT_NE(taken.find(line), std::string::npos) << line << "\n" << taken;

    // The line is one that a store can hold, so the file is refused for not being an exported one
    // and not for being unreadable.
    std::ofstream(folder + "/foreign.txt") << "language=0\n";
    haGameProcess refused({"--data", folder + "/new", "--import-progress", folder + "/foreign.txt"},
                          folder + "/refused.txt");
    EXPECT_EQ(refused.Wait(), 1);
    EXPECT_EQ(refused.LinesWith("nothing changed").size(), 1u) << refused.Output();
    std::ifstream after(folder + "/new/store.txt");
    // Compares the whole store with its text before the refused import, so even a reordered line
    // would count as a change.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), taken);
}

// A dense screen and any phone's shape without a phone: the headless surface at a multiple of
// the design size or of a size given, and values out of range refused before anything is drawn.
TEST_F(DesktopProgramTest, ScaleAndSizeFlagsShapeTheHeadlessSurface) {
    // The first row is the design size of 640x960 doubled. In the last, the scale applies to the
    // given size: 360x800 at 2 makes 720x1600. Every row has a different size, so a picture left
    // from the round before can't pass for a new one.
    const struct {
        std::vector<std::string> flags;
        int width;
        int height;
    } surfaces[] = {
        {{"--scale", "2"}, 1280, 1920},
        {{"--size", "412x915"}, 412, 915},
        {{"--size", "360x800", "--scale", "2"}, 720, 1600},
    };
    for (const auto& surface : surfaces) {
        const std::string picture = folder + "/surface.png";
        std::vector<std::string> arguments = surface.flags;
        arguments.insert(arguments.end(), {"--frames", "3", "--screenshot", picture, "--data", folder + "/data"});
        haGameProcess shot(arguments, folder + "/surface.txt");
        ASSERT_EQ(shot.Wait(), 0) << shot.Output();
        std::ifstream png(picture, std::ios::binary);
        // A PNG starts with an 8-byte signature, then the first chunk's 4-byte length and 4-byte
        // type. Width follows at byte 16 and height at byte 20, so 24 bytes are enough.
        unsigned char header[24] = {};
        png.read(reinterpret_cast<char*>(header), sizeof header);
        // The stream is also false after a short read, so a truncated file stops here and its
        // zeros aren't taken for a size.
        ASSERT_TRUE(png) << "no screenshot at " << picture;
        // PNG numbers have the highest byte first: 1280 is 00 00 05 00, and 5 << 8 gives 1280. The
        // bytes must be unsigned, because 915 is 00 00 03 93 and a signed 0x93 would turn negative
        // and spoil the sum.
        const auto bigEndian = [&](int at) {
            return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
        };
        EXPECT_EQ(bigEndian(16), surface.width) << surface.flags.back();
        EXPECT_EQ(bigEndian(20), surface.height) << surface.flags.back();
    }

    // The rows cover a scale above the range, a zero width, a missing height, a third number and a
    // width above the range. The message must repeat the value as given.
    const struct {
        const char* flag;
        const char* value;
        const char* line;
    } refusals[] = {
        {"--scale", "5", "--scale: not a valid N: 5"},
        {"--size", "0x800", "--size: not a valid WxH: 0x800"},
        {"--size", "360", "--size: not a valid WxH: 360"},
        {"--size", "360x800x2", "--size: not a valid WxH: 360x800x2"},
        {"--size", "9000x800", "--size: not a valid WxH: 9000x800"},
    };
    for (const auto& refusal : refusals) {
        haGameProcess refused({refusal.flag, refusal.value}, folder + "/refused.txt");
        EXPECT_EQ(refused.Wait(), 2) << refusal.value;
        EXPECT_EQ(refused.LinesWith(refusal.line).size(), 1u) << refused.Output();
    }
}

// The tour itself is played in-process by TourTest; here the flag reaches it and its failure
// becomes the program's exit code, which scripts rely on.
TEST_F(DesktopProgramTest, TourIntoAFolderThatCannotBeMadeExitsWithAnError) {
    // A plain file stands where a parent folder is needed, so making the tour's folder fails
    // whatever rights the user has.
    std::ofstream(folder + "/file") << "in the way";
    // The data folder is a usable one, which leaves the tour's folder as the cause of the failure.
    haGameProcess tour({"--tour", folder + "/file/tour", "--data", folder + "/data"}, folder + "/tour.txt");
    EXPECT_EQ(tour.Wait(), 1) << tour.Output();
    EXPECT_EQ(tour.LinesWith("could not be made").size(), 1u) << tour.Output();
}

// Killed outright in the middle of a battle, the program resumes it at the turn it last wrote.
TEST_F(DesktopProgramTest, AnAutoplayKilledMidBattleContinuesAtTheTurnItLastSaved) {
    const std::string data = folder + "/data";
    std::vector<std::string> saves;
    {
        haGameProcess game({"--autoplay", "--seed", "4", "--data", data}, folder + "/first.txt");
        // Polls every 20 ms for at most 600 rounds, about 12 seconds of sleep, and stops early
        // once four saves are seen or the program has ended.
        for (int wait = 0; wait < 600 && saves.size() < 4 && game.Running(); ++wait) {
            ::usleep(20000);
            saves = game.LinesWith("battle saved at turn ");
        }
        game.Kill();
        // Read again after the kill, since the program may have saved once more after the last
        // poll. The comparison below needs the very last save.
        saves = game.LinesWith("battle saved at turn ");
    }
    // Guards saves.back() below and shows that the battle was well under way.
    ASSERT_GE(saves.size(), 4u);
    ASSERT_TRUE(fs::exists(data + "/battle.sav"));

    // Starts on the same data folder once the first process is gone, with no seed given.
    haGameProcess resumed({"--continue", "--frames", "5", "--data", data}, folder + "/second.txt");
    EXPECT_EQ(resumed.Wait(), 0) << resumed.Output();
    const std::vector<std::string> lines = resumed.LinesWith("battle resumed at ");
    ASSERT_EQ(lines.size(), 1u) << resumed.Output();
    EXPECT_TRUE(haGameProcess::ResumesLastSave(lines.front(), saves.back())) << lines.front() << " / " << saves.back();
}

// The battle of one seed, whatever else the machine does meanwhile, and whether or not it was
// killed on the way and continued.
TEST_F(DesktopProgramTest, OneSeedPlaysOneBattleTwiceAndAgainWhenKilledAndContinued) {
    for (const char* seed : {"4", "91"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        // Gives each run a data folder of its own, so that runs share the seed and nothing else.
        const auto play = [&](const std::string& name) {
            return std::vector<std::string>{"--autoplay", "--seed", seed, "--data", folder + "/" + seed + name};
        };
        haGameProcess first(play("first"), folder + "/" + seed + "first.txt");
        // Started before the first is waited for, so the two run side by side and compete for the
        // machine.
        haGameProcess second(play("second"), folder + "/" + seed + "second.txt");
        ASSERT_EQ(first.Wait(), 0) << first.Output();
        ASSERT_EQ(second.Wait(), 0) << second.Output();
        const std::vector<std::string> ended = first.LinesWith("battle ended at turn ");
        ASSERT_EQ(ended.size(), 1u) << first.Output();
        // Compares all the battle lines in order, not just the result, so two battles that part on
        // the way and end alike still fail.
        EXPECT_EQ(second.LinesWith("battle "), first.LinesWith("battle ")) << "every turn start alike";

        std::vector<std::string> saves;
        {
            haGameProcess killed(play("killed"), folder + "/" + seed + "killed.txt");
            // Polls every 5 ms, for about 3 seconds of sleep at most. The short pause matters
            // because the kill must land after six saves but before the battle ends.
            for (int wait = 0; wait < 600 && saves.size() < 6 && killed.Running(); ++wait) {
                ::usleep(5000);
                saves = killed.LinesWith("battle saved at turn ");
            }
            killed.Kill();
            // A battle that had already ended would leave nothing to continue, so the test stops
            // instead of passing for the wrong reason.
            ASSERT_TRUE(killed.LinesWith("battle ended").empty()) << "killed too late";
        }
        ASSERT_GE(saves.size(), 6u);
        // No seed is passed: the battle has to go on from what the killed run left in its data
        // folder.
        haGameProcess continued({"--continue", "--autoplay", "--data", folder + "/" + seed + "killed"},
                                folder + "/" + seed + "continued.txt");
        ASSERT_EQ(continued.Wait(), 0) << continued.Output();
        EXPECT_EQ(continued.LinesWith("battle resumed at ").size(), 1u) << continued.Output();
        // Every turn it plays on starts as that turn of the battle never interrupted.
        const std::vector<std::string> uninterrupted = first.LinesWith("battle saved at turn ");
        const std::vector<std::string> resumed = continued.LinesWith("battle saved at turn ");
        // With no lines the loop below would check nothing and pass.
        ASSERT_FALSE(resumed.empty()) << continued.Output();
        // Looks for each line among those of the first run and doesn't compare the lists, as the
        // continued run prints only the later turns.
        for (const std::string& line : resumed)
            EXPECT_NE(std::find(uninterrupted.begin(), uninterrupted.end(), line), uninterrupted.end()) << line;
        // The ending must match too, so a battle that drifts after its last save is caught.
        EXPECT_EQ(continued.LinesWith("battle ended at turn "), ended);
    }
}

}  // namespace
