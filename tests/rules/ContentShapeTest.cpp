// The game's own content keeps the shape its balance rests on: fair maps that differ from
// each other, cells that matter, and no two abilities of beings alike in every number.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/Assets.h"
#include "haResourceManager.h"
#include "haTestContent.h"

namespace {

// Both ends belong to the range, which makes twelve maps; those from kFirstFlagMap on must have
// one flag cell and the earlier ones none.
constexpr int kFirstMap = 500;
constexpr int kLastMap = 511;
constexpr int kFirstFlagMap = 509;
constexpr int kPlain = 600;
// Every map differs from every other in at least this many cells.
constexpr int kMinimumDistance = 15;
// A cell that hurts or heals does it on the order of a weak blow.
constexpr float kWeakestCell = 8.0f;

class ContentShapeTest : public ::testing::Test {
protected:
    // The root is set again for every test because it is shared by the whole process and another
    // test may have pointed it elsewhere.
    void SetUp() override {
        haTest::UseContent("");
        eng::Assets::setRoot(HA_GAME_ASSETS);
        content = haResourceManager::Instance();
    }
    // Cells are stored column after column. With 9 rows, cell (3,4) is number 3 * 9 + 4 = 31.
    static int Cell(const haMap::Info& map, int x, int y) { return map.cells[x * haMap::kRows + y]; }
    const haResourceManager* content = nullptr;
};

// Fair means unchanged by a half turn: (0,1) must equal (6,7). Only the middle cell (3,4) is its
// own partner, so a map with a single flag can pass only with the flag there.
TEST_F(ContentShapeTest, MapsReadTheSameFromBothEndsAndDifferFromEachOther) {
    for (int id = kFirstMap; id <= kLastMap; ++id) {
        SCOPED_TRACE("map " + std::to_string(id));
        const haMap::Info* map = content->GetMapInfo(id);
        ASSERT_NE(map, nullptr);
        int flags = 0;
        for (int x = 0; x < haMap::kColumns; ++x) {
            EXPECT_EQ(Cell(*map, x, 0), kPlain) << "the humans' home row, column " << x;
            EXPECT_EQ(Cell(*map, x, haMap::kRows - 1), kPlain) << "the afoul's home row, column " << x;
            for (int y = 0; y < haMap::kRows; ++y) {
                EXPECT_EQ(Cell(*map, x, y), Cell(*map, haMap::kColumns - 1 - x, haMap::kRows - 1 - y))
                    << "cell " << x << "," << y << " favours one side";
                const haPosition::Info* kind = content->GetPositionInfo(Cell(*map, x, y));
                ASSERT_NE(kind, nullptr);
                // The comparison adds 1 for a flag cell and 0 for another.
                flags += kind->type == haPosition::Type::Flag;
            }
        }
        EXPECT_EQ(flags, id >= kFirstFlagMap ? 1 : 0);
        // Stopping below id compares each pair once, 66 pairs for twelve maps.
        for (int other = kFirstMap; other < id; ++other) {
            const haMap::Info* second = content->GetMapInfo(other);
            ASSERT_NE(second, nullptr);
            int differing = 0;
            // Counts the places where the two maps hold different kinds, so the same pattern moved
            // by one column still counts as different.
            for (int cell = 0; cell < haMap::kCells; ++cell) differing += map->cells[cell] != second->cells[cell];
            EXPECT_GE(differing, kMinimumDistance) << "against map " << other;
        }
    }
}

TEST_F(ContentShapeTest, EveryCellThatActsHurtsOrHealsLikeAWeakBlow) {
    int acting = 0;
    for (int id = 600; id <= 609; ++id) {
        const haPosition::Info* kind = content->GetPositionInfo(id);
        // Ids in the range that the content does not define are passed over, as are kinds that
        // apply no ability.
        if (!kind || kind->type != haPosition::Type::Ability) continue;
        ++acting;
        const haAbility::Info* ability = content->GetAbilityInfo(kind->abilityId);
        ASSERT_NE(ability, nullptr) << "position kind " << id;
        // The sign tells hurting from healing, so the size is compared: -5 counts as 5 and fails,
        // -8 passes.
        EXPECT_GE(ability->power < 0 ? -ability->power : ability->power, kWeakestCell) << "position kind " << id;
    }
    // Without this the test would pass on content where no cell acts at all.
    EXPECT_GT(acting, 0);
}

// The numbers of each ability form one map key, so two abilities collide only when all ten fields
// are equal. Floats are compared exactly: a power of 10 and one of 10.5 are different.
TEST_F(ContentShapeTest, NoTwoAbilitiesOfBeingsAreAlikeInEveryNumber) {
    using Numbers = std::tuple<haAbility::Influence, haAbility::Type, haAbility::Purpose, haAbility::Tactic,
                               haAbility::Element, float, float, int, float, haAbility::Effect>;
    std::set<int> used;
    for (int id = 100; id <= 199; ++id) {
        if (const haBeing::Info* being = content->GetBeingInfo(id)) {
            // An id of -1 means that the being has nothing in that place. The set keeps an ability
            // shared by several beings from being compared with itself.
            for (int ability : {being->firstAbilityId, being->firstAddonId, being->secondAbilityId, being->secondAddonId})
                if (ability != -1) used.insert(ability);
        }
    }
    // A guard against passing because few or no beings were loaded.
    ASSERT_GT(used.size(), 50u);
    std::map<Numbers, int> seen;
    for (int id : used) {
        const haAbility::Info* a = content->GetAbilityInfo(id);
        ASSERT_NE(a, nullptr) << id;
        const Numbers numbers{a->influence, a->type,     a->purpose,  a->tactic, a->element,
                              a->power,     a->powerSpread, a->duration, a->chance, a->effect};
        // emplace leaves a present entry alone, so twin is the earlier ability. The set runs
        // upwards, hence the message names the lower id second.
        const auto [twin, fresh] = seen.emplace(numbers, id);
        EXPECT_TRUE(fresh) << "ability " << id << " is ability " << twin->second << " under another name";
    }
}

}  // namespace
