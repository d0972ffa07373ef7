/*
 * Runs the tour into a folder under the test's data directory and judges it by what is left on
 * disk. The success case rebuilds the expected names from scene ids and states, reads each picture
 * back and checks its header, size and uniqueness. The failure case blocks the folder and expects
 * no pictures.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "haScreenTest.h"
#include "haTour.h"

namespace {

using Scenes = haScreenManager::Scenes;

class TourTest : public haScreenTest {
protected:
    std::string TourFolder() const { return dataDir + "/tour"; }
    // A file that cannot be opened yields an empty string, which the size assertion then catches.
    static std::string Read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    static std::uint32_t BigEndian(const std::string& bytes, size_t at) {
        std::uint32_t value = 0;
        // The cast stops bytes from 0x80 up being sign-extended: 00 00 02 80 gives 2 * 256 + 128 =
        // 640.
        for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    }
};

TEST_F(TourTest, WritesAPictureOfEveryScreenAndLeavesThePlayersStoreAlone) {
    haTour tour(TourFolder());
    ASSERT_TRUE(tour.Run());
    EXPECT_EQ(tour.GetPictures().size(), static_cast<size_t>(haScreenManager::kSceneCount + haTour::kStateCount));
    // The message is evaluated only on failure, so front() never runs on an empty list.
    EXPECT_TRUE(tour.GetEmptyScenes().empty()) << "a scene without a screen: " << tour.GetEmptyScenes().front();

    std::vector<std::string> names;
    for (int id = 0; id < haScreenManager::kSceneCount; ++id) names.push_back(haTour::PictureName(static_cast<Scenes>(id)));
    for (const char* state : haTour::kStates) names.push_back(haTour::StatePictureName(state));
    std::set<std::string> distinct;
    for (const std::string& name : names) {
        std::string path = TourFolder() + "/" + name;
        SCOPED_TRACE(path);
        std::string png = Read(path);
        // Signature, chunk length, chunk type, width and height fill 24 bytes, so the reads below
        // stay in range.
        ASSERT_GT(png.size(), 24u);
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
        EXPECT_EQ(png.substr(12, 4), "IHDR");
        EXPECT_EQ(BigEndian(png, 16), 640u);
        EXPECT_EQ(BigEndian(png, 20), 960u);
        distinct.insert(png);
    }
    EXPECT_EQ(distinct.size(), names.size()) << "every screen and moment looks different";

    EXPECT_EQ(eng::KeyValueStore::shared().path(), StorePath());
    EXPECT_EQ(StoreFile(), "") << "the tour plays on a store of its own";
    EXPECT_EQ(log.CountContaining("did not end by itself"), 0) << "the battle was played to its results";
}

TEST_F(TourTest, AFolderThatCannotBeMadeIsReportedAndNothingRuns) {
    // A regular file takes the parent's name, so no directory can be created beneath it.
    std::ofstream(dataDir + "/file") << "in the way";
    haTour tour(dataDir + "/file/tour");
    EXPECT_FALSE(tour.Run());
    EXPECT_TRUE(tour.GetPictures().empty());
    EXPECT_EQ(log.CountContaining("could not be made"), 1);
    EXPECT_FALSE(haScreenManager::Exists());
}

}  // namespace
