/*
 * Loads small content folders through haResourceManager and checks which records come out, what
 * their fields hold and what is written to the log. The fixture loads one shared folder before
 * each test, so the tests mostly look records up by id and compare fields. A record that was
 * refused shows up as a null lookup together with a log line, while a bad keyword leaves the
 * record in place with a default value. The last two tests replace the loaded content with a
 * folder that has a missing or malformed file.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "haLogCapture.h"
#include "haResourceManager.h"
#include "haTestContent.h"

namespace {

class LoaderTest : public ::testing::Test {
protected:
    // The folder is chosen before Instance() is called, because the tests expect that instance to
    // hold the folder's records. The content pointer is set again on each call, so a test that
    // switches folders does not keep the old one.
    void Load(const char* folder) {
        haTest::UseContent(folder);
        content = haResourceManager::Instance();
    }
    void SetUp() override { Load("loader-keywords"); }
    // Discarding the shared manager keeps the records of one test out of the next.
    void TearDown() override { haResourceManager::Discard(); }

    // Being a member, the capture exists before SetUp runs, so the lines logged while the content
    // loads are there for the tests to count.
    haLogCapture log;
    haResourceManager* content = nullptr;
};

// One row of the keyword table. The keyword is just a label for a failure message and is not
// passed to the loader, so labels such as "purpose dotted" need not be real spellings. The reader
// is a std::function because each field type produces a different lambda type.
struct KeywordCase {
    const char* keyword;
    std::function<int(const haResourceManager&)> read;
    int expected;
};


// The enum type E is deduced from the member pointer, so fields of different enum types can share
// one table once they are cast to int. A float field would lose its fraction here, which is why
// floats are compared directly in the tests.
template <typename E>
std::function<int(const haResourceManager&)> Being(int id, E haBeing::Info::*field) {
    // The id and field are copied into the closure, so it can run after this function has
    // returned. A missing record gives -99, a value no case expects, so the check fails with a
    // readable number instead of dereferencing null.
    return [=](const haResourceManager& c) { return c.GetBeingInfo(id) ? static_cast<int>(c.GetBeingInfo(id)->*field) : -99; };
}
template <typename E>
std::function<int(const haResourceManager&)> Ability(int id, E haAbility::Info::*field) {
    // The record is looked up when the case runs, not when the table is built, so the reader works
    // on the manager passed to it.
    return [=](const haResourceManager& c) {
        return c.GetAbilityInfo(id) ? static_cast<int>(c.GetAbilityInfo(id)->*field) : -99;
    };
}
template <typename E>
std::function<int(const haResourceManager&)> Position(int id, E haPosition::Info::*field) {
    return [=](const haResourceManager& c) {
        return c.GetPositionInfo(id) ? static_cast<int>(c.GetPositionInfo(id)->*field) : -99;
    };
}

TEST_F(LoaderTest, EveryKeywordMapsToItsValue) {
    std::vector<KeywordCase> cases = {
        {"humans", Being(100, &haBeing::Info::side), 0},
        {"afoul", Being(101, &haBeing::Info::side), 1},
        {"purpose dotted", Ability(250, &haAbility::Info::purpose), 0},
        {"purpose own", Ability(254, &haAbility::Info::purpose), 4},
        {"ability position", Position(601, &haPosition::Info::type), 0},
        {"flag", Position(602, &haPosition::Info::type), 1},
        {"nothing position", Position(600, &haPosition::Info::type), 2},
    };
    // The order matters in both arrays: the index is the expected enum value and also the offset
    // of the record id. For v = 3, "wight" is read from being 113 and "bird" from being 123, and
    // both must give 3.
    const char* types[] = {"man", "ghost", "undead", "wight", "demigod"};
    const char* kinds[] = {"male", "female", "beast", "bird", "creaker"};
    for (int v = 0; v < 5; ++v) {
        cases.push_back({types[v], Being(110 + v, &haBeing::Info::type), v});
        cases.push_back({kinds[v], Being(120 + v, &haBeing::Info::kind), v});
        cases.push_back({"purpose", Ability(250 + v, &haAbility::Info::purpose), v});
        cases.push_back({"tactic", Ability(260 + v, &haAbility::Info::tactic), v});
    }
    for (int v = 0; v < 4; ++v) {
        cases.push_back({"move", Being(130 + v, &haBeing::Info::move), v});
        cases.push_back({"effect", Ability(290 + v, &haAbility::Info::effect), v});
    }
    for (int v = 0; v < 3; ++v) cases.push_back({"influence", Ability(200 + v, &haAbility::Info::influence), v});
    // Element 9 is spelt "notheing" in the content.
    for (int v = 0; v < 10; ++v) cases.push_back({"element", Ability(270 + v, &haAbility::Info::element), v});
    // Type v is read from ability 210 + v, so the range runs from 210 to 247. Value 18 would be
    // ability 228, which is left out here and checked for absence below.
    for (int v = 0; v <= 37; ++v)
        if (v != 18) cases.push_back({"ability type", Ability(210 + v, &haAbility::Info::type), v});

    // Many rows share a label, but a failure also prints the expected value, which leads back to
    // the record: "ability type" with 5 expected is ability 215.
    for (const KeywordCase& c : cases) EXPECT_EQ(c.read(*content), c.expected) << c.keyword;
    // No keyword gives type 18, so its record was never written.
    EXPECT_EQ(content->GetAbilityInfo(228), nullptr);
}

TEST_F(LoaderTest, UnknownKeywordLogsItsCheckAndKeepsTheDefault) {
    // The lines field is how many log lines must contain the message over the whole load, not for
    // this one record. That is why "unknown being kind" expects 2: beings 142 and 144 both cause
    // it.
    struct Case {
        const char* message;
        std::function<int(const haResourceManager&)> read;
        int expectedDefault;
        int lines;
    };
    const Case cases[] = {
        {"unknown being side", Being(140, &haBeing::Info::side), 0, 1},
        {"unknown being type", Being(141, &haBeing::Info::type), 3, 1},
        // "Male" differs from "male" only in case and is unknown too.
        {"unknown being kind", Being(142, &haBeing::Info::kind), 0, 2},
        {"unknown being move", Being(143, &haBeing::Info::move), 0, 1},
        {"unknown ability influence", Ability(300, &haAbility::Info::influence), 1, 1},
        {"unknown ability type", Ability(301, &haAbility::Info::type), 0, 1},
        {"unknown ability purpose", Ability(302, &haAbility::Info::purpose), 0, 1},
        {"unknown ability tactic", Ability(303, &haAbility::Info::tactic), 0, 1},
        // "nothing" is an effect keyword, not an element one.
        {"unknown ability element", Ability(304, &haAbility::Info::element), 2, 1},
        {"unknown ability effect", Ability(305, &haAbility::Info::effect), 3, 1},
        {"unknown pos type", Position(603, &haPosition::Info::type), 2, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.read(*content), c.expectedDefault) << c.message;
        // A default can equal the value of a real keyword: type 3 is also what "wight" gives. The
        // field alone therefore cannot show that the keyword was refused, and the log count is
        // needed as well.
        EXPECT_EQ(log.CountContaining(c.message), c.lines) << c.message;
    }
    EXPECT_EQ(content->GetBeingInfo(144)->kind, haBeing::Kind::Male);
    for (const std::string& line : log.lines) {
        // Searching backwards from position 0 tests whether the line starts with the text, so
        // other log lines are passed over.
        if (line.rfind("unknown ", 0) != 0) continue;
        EXPECT_NE(line.find("Classes/haResourceManager"), std::string::npos) << line;
        EXPECT_NE(line.find("startElement"), std::string::npos) << line;
        EXPECT_NE(line.find("line "), std::string::npos) << line;
    }
    // The rest of an element with an unknown keyword is still read.
    EXPECT_FLOAT_EQ(content->GetBeingInfo(142)->health, 12.5f);
    EXPECT_EQ(content->GetBeingInfo(142)->secondAddonId, 202);
    EXPECT_FLOAT_EQ(content->GetAbilityInfo(304)->chance, 0.75f);
    EXPECT_EQ(content->GetPositionInfo(603)->abilityId, 5);
}

TEST_F(LoaderTest, AttributesAreTakenByPositionNotByName) {
    // The number stored in this record is 9 although it is found under id 151, so the lookup key
    // and the number field are separate values.
    const haBeing::Info* odd = content->GetBeingInfo(151);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->number, 9);
    EXPECT_EQ(odd->side, haBeing::Side::Afoul);
    EXPECT_EQ(odd->type, haBeing::Type::Demigod);
    EXPECT_EQ(odd->kind, haBeing::Kind::Creaker);
    EXPECT_EQ(odd->move, haBeing::MoveType::Transfer);
    // Neighbouring stats have different expected values, so two attributes read in swapped order
    // would fail. The index in the message is the place in this list, with 0 for health.
    const float stats[] = {odd->health, odd->attack, odd->defense, odd->luck, odd->morale, odd->speed};
    const float expectedStats[] = {99, 1, 2, 3, 4, 5};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(stats[i], expectedStats[i]) << "stat " << i;
    EXPECT_EQ(odd->firstAbilityId, 210);
    EXPECT_EQ(odd->firstAddonId, 211);
    EXPECT_EQ(odd->secondAbilityId, 212);
    EXPECT_EQ(odd->secondAddonId, 213);
    EXPECT_EQ(odd->reserved, -5);

    const haAbility::Info* ability = content->GetAbilityInfo(200);
    ASSERT_NE(ability, nullptr);
    EXPECT_EQ(ability->number, 200);
    EXPECT_EQ(ability->type, haAbility::Type::Attack);
    EXPECT_FLOAT_EQ(ability->power, -7.5f);
    EXPECT_FLOAT_EQ(ability->powerSpread, 2.5f);
    EXPECT_EQ(ability->duration, 4);
    EXPECT_FLOAT_EQ(ability->chance, 0.75f);
    EXPECT_EQ(ability->linkedId, -1);
}

TEST_F(LoaderTest, LaterRecordWithTheSameIdReplacesTheEarlier) {
    const haBeing::Info* being = content->GetBeingInfo(150);
    ASSERT_NE(being, nullptr);
    // Number, side and health are all checked to show that the later record's values are the ones
    // in the table.
    EXPECT_EQ(being->number, 2);
    EXPECT_EQ(being->side, haBeing::Side::Afoul);
    EXPECT_FLOAT_EQ(being->health, 2.0f);
}

TEST_F(LoaderTest, ShortElementFillsWhatItHasAndKeepsDefaults) {
    const haBeing::Info* being = content->GetBeingInfo(152);
    ASSERT_NE(being, nullptr);
    EXPECT_EQ(being->side, haBeing::Side::Afoul);
    EXPECT_EQ(being->type, haBeing::Type::Ghost);
    EXPECT_EQ(being->kind, haBeing::Kind::Male);
    // From here on the fields have defaults: 0 for health, and -1 for the ability id and the
    // reserved field.
    EXPECT_FLOAT_EQ(being->health, 0.0f);
    EXPECT_EQ(being->firstAbilityId, -1);
    EXPECT_EQ(being->reserved, -1);
}

TEST_F(LoaderTest, RecordsOutsideTheirTableAreSkippedWithALogLine) {
    // The rejected ids lie just outside ids that do load elsewhere in these tests: being 100 is
    // stored and 99 is not, map 511 is stored and 512 is not. Changing a table's size means
    // changing these edges.
    EXPECT_EQ(content->GetBeingInfo(99), nullptr);
    EXPECT_EQ(content->GetBeingInfo(200), nullptr);
    EXPECT_EQ(content->GetAbilityInfo(400), nullptr);
    EXPECT_EQ(content->GetPositionInfo(610), nullptr);
    EXPECT_EQ(content->GetMapInfo(512), nullptr);
    EXPECT_EQ(log.CountContaining("being 99 skipped"), 1);
    EXPECT_EQ(log.CountContaining("being 200 skipped"), 1);
    EXPECT_EQ(log.CountContaining("ability 400 skipped"), 1);
    EXPECT_EQ(log.CountContaining("position kind 610 skipped"), 1);
    EXPECT_EQ(log.CountContaining("map 512 skipped"), 1);
    // Lookups are range-checked on both ends.
    EXPECT_EQ(content->GetBeingInfo(-1), nullptr);
    EXPECT_EQ(content->GetAbilityInfo(199), nullptr);
    EXPECT_EQ(content->GetMapInfo(499), nullptr);
    EXPECT_EQ(content->GetPositionInfo(599), nullptr);
    EXPECT_EQ(content->GetBeingInfo(199), nullptr);
}

// A number no battle can use (a being that never dies, an effect that never ends) skips its
// record with one line that names the file, the record and the attribute.
TEST_F(LoaderTest, RecordsWithNumbersNoBattleCanUseAreSkippedWithALogLine) {
    // The records are held as const void* so that beings and abilities fit in one table. They are
    // just compared with null, never read.
    const struct {
        const void* record;
        const char* line;
    } cases[] = {
        {content->GetBeingInfo(160), "settings/beings.xml: being 160 skipped: its health \"inf\" is no number within -10000..10000"},
        {content->GetBeingInfo(161), "settings/beings.xml: being 161 skipped: its attack \"nan\" is no number within -10000..10000"},
        {content->GetBeingInfo(162), "settings/beings.xml: being 162 skipped: its speed \"1e30\" is no number within -1000..1000"},
        {content->GetAbilityInfo(380),
         "settings/abilities.xml: ability 380 skipped: its power \"-inf\" is no number within -10000..10000"},
        {content->GetAbilityInfo(381),
         "settings/abilities.xml: ability 381 skipped: its duration \"1e30\" is no number within -1000..1000"},
        {content->GetAbilityInfo(382),
         "settings/abilities.xml: ability 382 skipped: its chance \"NaN\" is no number within -1000..1000"},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.line);
        EXPECT_EQ(refused.record, nullptr);
        EXPECT_EQ(log.CountContaining(refused.line), 1);
    }
    // The total equals the number of cases above, so no other record in this content was refused
    // for its numbers.
    EXPECT_EQ(log.CountContaining("is no number within"), 6);
    // Blanks around a number and an exponent are still numbers.
    const haBeing::Info* spaced = content->GetBeingInfo(163);
    ASSERT_NE(spaced, nullptr);
    EXPECT_FLOAT_EQ(spaced->health, 12.5f);
    EXPECT_FLOAT_EQ(spaced->attack, -12.5f);
}

TEST_F(LoaderTest, PosElementsWriteTheirCellsAndBadOnesAreSkipped) {
    const haMap::Info* map = content->GetMapInfo(500);
    ASSERT_NE(map, nullptr);
    // A cell index is the first coordinate times 9 plus the second. The last cell of the 7 x 9
    // board is 6 * 9 + 8 = 62, and (3, 4) is 3 * 9 + 4 = 31.
    EXPECT_EQ(map->cells[62], 609);
    EXPECT_EQ(map->cells[0], 601);
    EXPECT_EQ(map->cells[3 * 9 + 4], 602);
    EXPECT_EQ(map->cells[1], 600);
    ASSERT_NE(content->GetMapInfo(511), nullptr);
    EXPECT_EQ(content->GetMapInfo(511)->number, 12);

    const haMap::Info* partial = content->GetMapInfo(502);
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->cells[1 * 9 + 2], 602);
    // Map 502 sets one cell, 1 * 9 + 2 = 11. The other 62 must hold 600, the position kind used
    // for cells that no element fills.
    for (int cell = 0; cell < haMap::kCells; ++cell) {
        if (cell == 1 * 9 + 2) continue;
        EXPECT_EQ(partial->cells[cell], 600) << cell;
    }
    EXPECT_EQ(log.CountContaining("map 502 lists 1 of its 63 positions"), 1);
    EXPECT_EQ(log.CountContaining("off the 7 x 9 board"), 3);
    EXPECT_EQ(log.CountContaining("it has 1 of its 3 attributes"), 1);
    EXPECT_EQ(log.CountContaining("outside a map"), 1);
    // Skipped elements and records do not make Init() fail, unlike the unreadable file in the next
    // test.
    EXPECT_TRUE(content->Init());
}

TEST_F(LoaderTest, MissingFileStopsTheFilesAfterIt) {
    // SetUp has already loaded the keyword folder, so that manager is dropped before another
    // folder is loaded.
    haResourceManager::Discard();
    Load("loader-missing-maps");
    // Beings survive while abilities and positions are absent, so beings are read before maps, and
    // the other two after them.
    EXPECT_NE(content->GetBeingInfo(105), nullptr);
    EXPECT_EQ(content->GetAbilityInfo(200), nullptr);
    EXPECT_EQ(content->GetPositionInfo(600), nullptr);
    EXPECT_EQ(log.CountContaining("content file settings/maps.xml could not be read"), 1);
    EXPECT_FALSE(content->Init());
}

TEST_F(LoaderTest, MalformedFileKeepsEarlierFilesAndStopsTheRest) {
    haResourceManager::Discard();
    Load("loader-broken-abilities");
    EXPECT_NE(content->GetBeingInfo(105), nullptr);
    // Maps are kept and positions are not, which places abilities between them. Together with the
    // missing-file test this fixes the load order: beings, maps, abilities, positions.
    EXPECT_NE(content->GetMapInfo(500), nullptr);
    EXPECT_EQ(content->GetPositionInfo(600), nullptr);
    EXPECT_EQ(log.CountContaining("content file settings/abilities.xml could not be read"), 1);
}

}  // namespace
