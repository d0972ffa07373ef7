#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "haGameProcess.h"

namespace {

namespace fs = std::filesystem;

class DesktopProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ha-program-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::string folder;
};

TEST_F(DesktopProgramTest, DataFlagDecidesTheStoreBeforeTheDefaultOneIsOpened) {
    // A damaged store in the default folder would be moved aside if it were read at all.
    fs::create_directories(folder + "/default");
    std::ofstream(folder + "/default/store.txt") << "unreadable\n";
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
    for (const char* flag : {"--autoplay", "--seed N", "--continue"})
        EXPECT_EQ(help.LinesWith(std::string("  ") + flag).size(), 1u) << flag << "\n" << help.Output();
}

// A dense screen and any phone's shape without a phone: the headless surface at a multiple of
// the design size or of a size given, and values out of range refused before anything is drawn.
TEST_F(DesktopProgramTest, ScaleAndSizeFlagsShapeTheHeadlessSurface) {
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
        unsigned char header[24] = {};
        png.read(reinterpret_cast<char*>(header), sizeof header);
        ASSERT_TRUE(png) << "no screenshot at " << picture;
        const auto bigEndian = [&](int at) {
            return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
        };
        EXPECT_EQ(bigEndian(16), surface.width) << surface.flags.back();
        EXPECT_EQ(bigEndian(20), surface.height) << surface.flags.back();
    }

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
    std::ofstream(folder + "/file") << "in the way";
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
        for (int wait = 0; wait < 600 && saves.size() < 4 && game.Running(); ++wait) {
            ::usleep(20000);
            saves = game.LinesWith("battle saved at turn ");
        }
        game.Kill();
        saves = game.LinesWith("battle saved at turn ");
    }
    ASSERT_GE(saves.size(), 4u);
    ASSERT_TRUE(fs::exists(data + "/battle.sav"));

    haGameProcess resumed({"--continue", "--frames", "5", "--data", data}, folder + "/second.txt");
    EXPECT_EQ(resumed.Wait(), 0) << resumed.Output();
    const std::vector<std::string> lines = resumed.LinesWith("battle resumed at ");
    ASSERT_EQ(lines.size(), 1u) << resumed.Output();
    EXPECT_TRUE(haGameProcess::ResumesLastSave(lines.front(), saves.back())) << lines.front() << " / " << saves.back();
}

}  // namespace
