// Input the engine must survive: broken XML, absurd font sizes and boxes, pictures blown up far
// past the screen, a percentage that is not a number.
#include <filesystem>
#include <fstream>
#include <string>

#include "EngineTest.h"
#include "core/SaxParser.h"
#include "scene/Sprite.h"
#include "sdl/SdlRenderBackend.h"

namespace {

class NoEvents : public eng::SaxDelegate {
public:
    void startElement(void*, const char*, const char**) override {}
    void endElement(void*, const char*) override {}
    void textHandler(void*, const char*, int) override {}
};

}  // namespace

class EngineBadInputTest : public EngineTest {
protected:
    eng::SdlRenderBackend& backend() { return dynamic_cast<eng::SdlRenderBackend&>(director().getRenderBackend()); }
};

TEST_F(EngineBadInputTest, BrokenXmlIsLoggedInTheParsersOwnWords) {
    std::string dir = (std::filesystem::temp_directory_path() / ("ha-engine-xml-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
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
    EXPECT_EQ(backend().getCopyCount(), copies);
    EXPECT_EQ(backend().getGeometryCount(), geometry + 1);
    auto shot = Screenshot();
    EXPECT_TRUE(Shows(shot->at(160, 800), {255, 0, 0, 255}));
    EXPECT_TRUE(Shows(shot->at(480, 800), {0, 255, 0, 255}));
    EXPECT_TRUE(Shows(shot->at(160, 160), {0, 0, 255, 255}));
    EXPECT_TRUE(Shows(shot->at(480, 160), {255, 255, 255, 255}));

    sprite->setRotation(30);
    copies = backend().getCopyCount();
    Step();
    EXPECT_EQ(backend().getCopyCount(), copies) << "a turned one is not copied whole either";
}
