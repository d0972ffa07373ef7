#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace
