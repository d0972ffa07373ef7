// Input the engine must survive: broken XML, absurd font sizes and boxes, pictures blown up far
// past the screen, a percentage that is not a number.
#include <filesystem>
#include <fstream>
#include <string>

#include "EngineTest.h"
#include "core/SaxParser.h"

namespace {

class NoEvents : public eng::SaxDelegate {
public:
    void startElement(void*, const char*, const char**) override {}
    void endElement(void*, const char*) override {}
    void textHandler(void*, const char*, int) override {}
};

}  // namespace

class EngineBadInputTest : public EngineTest {};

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
