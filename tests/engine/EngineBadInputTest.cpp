// Input the engine must survive: broken XML, corrupt stores, absurd font sizes and boxes,
// pictures blown up far past the screen, a percentage that is not a number.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "EngineTest.h"
#include "core/KeyValueStore.h"
#include "core/SaxParser.h"
#include "scene/AudioEngine.h"
#include "scene/Label.h"
#include "scene/MenuItem.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"
#include "sdl/SdlRenderBackend.h"

namespace {

constexpr const char* kFont = "fonts/DejaVuSansMono.ttf";

// The process id in the name keeps two runs at the same time apart, and whatever an earlier run
// with the same id left behind is removed first. The directory exists and is empty on return; the
// tests here remove it themselves as their last step.
std::string FreshDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("ha-engine-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Gives the parser a delegate that drops what it is told, because the XML test looks only at the
// return value and the log.
class NoEvents : public eng::SaxDelegate {
public:
    void startElement(void*, const char*, const char**) override {}
    void endElement(void*, const char*) override {}
    void textHandler(void*, const char*, int) override {}
};

}  // namespace

class EngineBadInputTest : public EngineTest {
protected:
    // The cast is on a reference, so a director that draws through some other backend raises
    // std::bad_cast here instead of giving wrong counts.
    eng::SdlRenderBackend& backend() { return dynamic_cast<eng::SdlRenderBackend&>(director().getRenderBackend()); }
};

TEST_F(EngineBadInputTest, BrokenXmlIsLoggedInTheParsersOwnWords) {
    std::string dir = FreshDir("xml");
    // The stream is a temporary, closed at the semicolon, so the text is in the file before the
    // parser opens it. The item tag is never closed, which makes the document malformed.
    std::ofstream(dir + "/broken.xml") << "<root><item></root>";
    NoEvents delegate;
    eng::SaxParser parser;
    parser.setDelegate(&delegate);

    EXPECT_FALSE(parser.parse(dir + "/broken.xml"));
    EXPECT_GE(log.CountContaining("XML: Opening and ending tag mismatch"), 1);
    EXPECT_EQ(log.CountContaining("%"), 0) << "the message, not its format";

    EXPECT_FALSE(parser.parse(dir + "/missing.xml"));
    EXPECT_EQ(log.CountContaining("cannot open XML file " + dir + "/missing.xml: No such file"), 1);
    std::filesystem::remove_all(dir);
}

TEST(EngineStoreTest, EveryCorruptFileIsKeptAsideEvenWithinOneSecond) {
    std::string dir = FreshDir("store");
    haLogCapture log;
    for (int i = 0; i < 3; ++i) {
        // Each pass puts a bad file back under the same name, so a free name must be found for it
        // three times in quick succession.
        std::ofstream(dir + "/store.txt") << "sound=maybe\nnot a line " << i << "\n";
        eng::KeyValueStore store(dir + "/store.txt");
        EXPECT_TRUE(store.getBool("sound", true));
    }
    int kept = 0;
    // A backward search from position 0 can match only at the start of the name, so this counts
    // names with that prefix. If a later bad file replaced an earlier one, the count would fall
    // below three.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind("store.txt.corrupt-", 0) == 0) ++kept;
    EXPECT_EQ(kept, 3);
    EXPECT_EQ(log.CountContaining("the bad file is kept as"), 3);
    std::filesystem::remove_all(dir);
}

TEST(EngineStoreTest, KeyTheFileCannotHoldIsRefusedWithALine) {
    std::string dir = FreshDir("store-key");
    // The capture is made before the store, so that a line logged while the store opens is caught
    // too.
    haLogCapture log;
    eng::KeyValueStore store(dir + "/store.txt");
    store.setInt("sound", 1);
    // A space, an equals sign and a line break in the key are refused, with one log line for each.
    // The good key must still be written, and the second store would report a corrupt file if one
    // of the three had got through.
    store.setInt("two words", 2);
    store.setBool("a=b", true);
    store.setBool("line\nbreak", true);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(log.CountContaining("not stored"), 3);
    eng::KeyValueStore reread(dir + "/store.txt");
    EXPECT_EQ(reread.getInt("sound", 0), 1);
    EXPECT_EQ(log.CountContaining("corrupt"), 0);
    std::filesystem::remove_all(dir);
}

TEST_F(EngineBadInputTest, FontSizeThatIsNoSizeDrawsNothingAndLeavesTheFontUsable) {
    const float sizes[] = {std::nanf(""), std::numeric_limits<float>::infinity(), -12, 0};
    for (float size : sizes) {
        SCOPED_TRACE(size);
        // Emptied on each pass, so the count of one below belongs to this size alone.
        log.lines.clear();
        eng::Label* label = eng::Label::create("Hello", kFont, size);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getTextSize(), eng::Size());
        EXPECT_EQ(log.CountContaining("is not a size"), 1);
    }
    // The same font file was just asked for four impossible sizes; one of them must not mark the
    // whole font as unusable.
    EXPECT_GT(eng::Label::create("Hello", kFont, 32)->getTextSize().width, 0);
}

TEST_F(EngineBadInputTest, HugeFontIsCappedAndDoesNotSpoilTheFontForOtherSizes) {
    eng::Label* huge = eng::Label::create("Hi", kFont, 100000);
    EXPECT_GT(huge->getTextSize().height, 0) << "drawn at the largest size there is";
    eng::Label* normal = eng::Label::create("Hi", kFont, 32);
    EXPECT_GT(normal->getTextSize().width, 0);
    EXPECT_EQ(log.CountContaining("could not be loaded"), 0);
}

TEST_F(EngineBadInputTest, TextPictureBeyondAnyScreenIsRefusedWithALogLine) {
    eng::Label* wide = eng::Label::create("far too wide", kFont, 32, eng::Size(1e9f, 0), eng::TextAlignment::Left);
    ASSERT_NE(wide, nullptr);
    scene->addChild(wide);
    Step();
    // Counted after creating and drawing together, so the refusal may be logged at either moment
    // but not at both.
    EXPECT_EQ(log.CountContaining("it is not drawn"), 1);
    // This label is never added to the scene and no step follows, so its log line has to come from
    // creating it.
    eng::Label* endless = eng::Label::create("endless", kFont, 32, eng::Size(INFINITY, 0), eng::TextAlignment::Left);
    ASSERT_NE(endless, nullptr);
    EXPECT_EQ(log.CountContaining("it is not drawn"), 2);
}

bool Shows(const SDL_Color& actual, const SDL_Color& expected) { return SameColour(actual, expected.r, expected.g, expected.b); }

// Copied whole, the 16-pixel picture at 320 times its size would first be scaled to 5120 x 5120
// pixels, and turned, to 7000 x 7000. Placed so that the screen shows whole texels, 2 by 3 of
// them, with the quadrants meeting at (320, 640).
TEST_F(EngineBadInputTest, PictureFarLargerThanTheScreenIsDrawnCutToIt) {
    eng::Sprite* sprite = eng::Sprite::create("quadrants.png");
    sprite->setPosition(320, 640);
    sprite->setScale(320);
    scene->addChild(sprite);
    long copies = backend().getCopyCount();
    long geometry = backend().getGeometryCount();
    Step();
    // No whole copy was made; the picture went out as one piece of geometry instead.
    EXPECT_EQ(backend().getCopyCount(), copies);
    EXPECT_EQ(backend().getGeometryCount(), geometry + 1);
    auto shot = Screenshot();
    // The four points are centres of 320-pixel texels: 160 and 480 across, 800 in the row above
    // the meeting point and 160 in the lowest row, far from the edges between colours.
    EXPECT_TRUE(Shows(shot->at(160, 800), {255, 0, 0, 255}));
    EXPECT_TRUE(Shows(shot->at(480, 800), {0, 255, 0, 255}));
    EXPECT_TRUE(Shows(shot->at(160, 160), {0, 0, 255, 255}));
    EXPECT_TRUE(Shows(shot->at(480, 160), {255, 255, 255, 255}));

    sprite->setRotation(30);
    copies = backend().getCopyCount();
    Step();
    EXPECT_EQ(backend().getCopyCount(), copies) << "a turned one is not copied whole either";
}

TEST_F(EngineBadInputTest, DesignSizeThatIsNotANumberIsRefused) {
    for (float side : {std::nanf(""), std::numeric_limits<float>::infinity()}) {
        // One call has the bad width and the next the bad height. Two values times two calls give
        // the four log lines expected below, and the size set before stays in force.
        director().setDesignResolutionSize({side, 960}, eng::ResolutionPolicy::ShowAll);
        director().setDesignResolutionSize({640, side}, eng::ResolutionPolicy::ShowAll);
    }
    EXPECT_EQ(director().getWinSize(), eng::Size(640, 960));
    EXPECT_EQ(log.CountContaining("is not a size"), 4);
}

TEST_F(EngineBadInputTest, MenuItemWithoutANormalPictureIsAnEmptyButtonAndNoError) {
    eng::MenuItem* item = eng::MenuItem::create("", "", [](eng::MenuItem*) {});
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), eng::Size());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(EngineBadInputTest, PercentageThatIsNotANumberShowsNothing) {
    auto* bar = eng::ProgressTimer::create(eng::Sprite::create("quadrants.png"));
    bar->setType(eng::ProgressTimer::Type::HorizontalBar);
    // NaN compares false with every number, so limiting by comparisons alone can let it through;
    // it has to come out as 0. Infinity is simply above the range and ends at 100.
    bar->setPercentage(std::nanf(""));
    EXPECT_EQ(bar->getPercentage(), 0);
    bar->setPercentage(INFINITY);
    EXPECT_EQ(bar->getPercentage(), 100);
}

TEST(EngineAudioRecordTest, ALongSessionKeepsOnlyTheLatestEffects) {
    eng::AudioEngine audio;
    for (size_t i = 0; i < 3 * eng::AudioEngine::kRecordLimit; ++i) audio.playEffect("sound/" + std::to_string(i) + ".wav");
    // The size may lie anywhere from half the limit to the limit, so old effects can be dropped in
    // batches. Numbering starts at 0, so the last of the three times limit effects carries that
    // number minus one.
    EXPECT_LE(audio.getPlayedEffects().size(), eng::AudioEngine::kRecordLimit);
    EXPECT_GE(audio.getPlayedEffects().size(), eng::AudioEngine::kRecordLimit / 2);
    EXPECT_EQ(audio.getLastEffect(), "sound/" + std::to_string(3 * eng::AudioEngine::kRecordLimit - 1) + ".wav");
}
