#include <gtest/gtest.h>

#include <thread>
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

std::vector<int> TurnDraws(uint64_t seed, int turn, int count = 12) {
    haRandom::StartTurn(seed, turn);
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) draws.push_back(GetRandom());
    haRandom::EndBattle();
    return draws;
}

// Two devices, or one battle played again, given a seed and a turn draw the same values.
TEST(BattleRandom, ATurnDrawsWhatItsSeedAndNumberGiveOnEveryThread) {
    const std::vector<int> here = TurnDraws(0x5EED, 7);
    std::vector<int> elsewhere;
    std::thread device([&elsewhere] { elsewhere = TurnDraws(0x5EED, 7); });
    device.join();
    EXPECT_EQ(elsewhere, here);
    EXPECT_NE(TurnDraws(0x5EED, 8), here);
    EXPECT_NE(TurnDraws(0x5EEE, 7), here);
}

// A test's script, a tool's set-up or the computer's search may take the rules' draws for a
// while; the battle's stream goes on where it was, and the looks never touch it.
TEST(BattleRandom, AnInstalledSourceAndTheLooksLeaveTheBattlesStreamWhereItWas) {
    const std::vector<int> plain = TurnDraws(99, 3, 3);
    haRandom::StartTurn(99, 3);
    EXPECT_EQ(GetRandom(), plain[0]);
    {
        auto scripted = haScopedRandom::Ints({5});
        EXPECT_EQ(GetRandom(), 5);
    }
    for (int i = 0; i < 4; ++i) LookRandom01();
    EXPECT_EQ(GetRandom(), plain[1]);
    EXPECT_EQ(GetRandom(), plain[2]);
    haRandom::EndBattle();
}

TEST(BattleRandom, ASeededRunDrawsTheSameBattleSeedAndAnUnseededOneAnother) {
    uint64_t seeds[2];
    for (uint64_t& seed : seeds) {
        auto seeded = haScopedRandom::Seed(2027);
        seed = haRandom::NewBattleSeed();
    }
    EXPECT_EQ(seeds[0], seeds[1]);
    EXPECT_NE(haRandom::NewBattleSeed(), haRandom::NewBattleSeed());
}

}  // namespace
