/*
 * Checks the random functions against whatever source feeds them: the default one, a script of
 * rolls, or a seed. A haScopedRandom object swaps the source for as long as it lives, so the tests
 * that use one draw inside its block.
 */
#include <gtest/gtest.h>

#include <vector>

#include "haRandom.h"

namespace {

TEST(Random, DefaultSourceStaysWithinFifteenBits) {
    for (int i = 0; i < 1000; ++i) {
        int r = GetRandom();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

TEST(Random, ScriptedRollsComeBackInOrderAndTheScopeRestoresTheSource) {
    {
        // Raw roll 0 maps to 0.0 and 32767 to the upper bound itself, so RandomRange can return
        // both ends.
        auto scripted = haScopedRandom::Ints({0, 32767, 16384});
        EXPECT_FLOAT_EQ(Random01(), 0.0f);
        EXPECT_FLOAT_EQ(RandomRange(2.0f, 4.0f), 4.0f);
        EXPECT_EQ(GetRandom(), 16384);
        EXPECT_EQ(GetRandom(), 16384);  // an exhausted script repeats its last roll
        // Draws are counted, not script entries: three rolls, four draws.
        EXPECT_EQ(scripted.Used(), 4);
        {
            auto inner = haScopedRandom::Rolls({0.6f});
            EXPECT_NEAR(Random01(), 0.6f, 1e-4);
        }
        // Ending the inner scope brings back the outer script where it stood.
        EXPECT_EQ(GetRandom(), 16384);
    }
    // Back to the unseeded source: a run of equal values is vanishingly unlikely.
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i) draws.push_back(GetRandom());
    bool allSame = true;
    for (int d : draws) allSame = allSame && d == draws[0];
    EXPECT_FALSE(allSame);
}

TEST(Random, SameSeedSameSequence) {
    std::vector<int> first, second;
    {
        auto seeded = haScopedRandom::Seed(42);
        for (int i = 0; i < 20; ++i) first.push_back(GetRandom());
    }
    {
        auto seeded = haScopedRandom::Seed(42);
        for (int i = 0; i < 20; ++i) second.push_back(GetRandom());
    }
    EXPECT_EQ(first, second);
}

}  // namespace
