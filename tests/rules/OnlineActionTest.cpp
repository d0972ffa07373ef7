/*
 * Checks the three pieces an online match rests on: the text line that carries one action, the
 * queue that puts each side's actions in order, and the setup line that lets a second device
 * rebuild the same match. Actions and setups go through Encode and Decode, and damaged lines must
 * come back empty with a reason. The setup tests share the process-wide settings manager and the
 * asset root, which their fixture prepares before each test. A decoded setup is judged in two
 * stages: Decode refuses a malformed line, while Refusal names what a well-formed one asks for
 * that this game cannot play.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Assets.h"
#include "haActionSequencer.h"
#include "haOnlineAction.h"
#include "haOnlineSetup.h"
#include "haSettingsManager.h"
#include "haTestContent.h"

namespace {

using Kind = haOnlineAction::Kind;

// Slot and cells stay at their defaults, so a caller fills in just what its kind carries. The two
// fingerprints differ, so swapping them would show in a round trip, and the first begins with a
// zero digit, so dropping leading zeros would show too.
haOnlineAction Action(int side, uint32_t sequence, Kind kind = Kind::Pass) {
    haOnlineAction a;
    a.side = side;
    a.sequence = sequence;
    a.turn = 7;
    a.kind = kind;
    a.fingerprintBefore = 0x0123456789abcdefull;
    a.fingerprintAfter = 0xfedcba9876543210ull;
    return a;
}

TEST(OnlineAction, EveryKindComesBackAsItWasSent) {
    haOnlineAction walk = Action(0, 1, Kind::Walk);
    walk.ax = 6, walk.ay = 8;
    haOnlineAction ability = Action(1, 2, Kind::Ability);
    ability.slot = 1, ability.ax = 0, ability.ay = 0;
    // The sequence 4000000000 lies above the signed 32-bit limit of 2147483647, so reading it as a
    // signed int would break the round trip.
    haOnlineAction strike = Action(1, 4000000000u, Kind::WalkAndStrike);
    strike.slot = 0, strike.ax = 3, strike.ay = 4, strike.bx = 3, strike.by = 5;
    for (const haOnlineAction& sent : {Action(0, 1), walk, ability, strike}) {
        std::string error;
        auto received = haOnlineAction::Decode(sent.Encode(), &error);
        ASSERT_TRUE(received) << sent.Encode() << ": " << error;
        EXPECT_EQ(*received, sent);
    }
    // Both are the first action of their side, so sequence 1 appears twice in one match and the
    // ids must still differ.
    EXPECT_NE(walk.MessageId(), Action(1, 1).MessageId());
}

TEST(OnlineAction, ADamagedOrForgedLineIsRefusedWithItsReason) {
    haOnlineAction walk = Action(0, 3, Kind::Walk);
    walk.ax = 2, walk.ay = 2;
    const std::string good = walk.Encode();
    // Rebuilds the good line with one field replaced, so a case differs from a valid line in a
    // single place. The index counts from 0 at the format tag: 1 is the side, 2 the sequence, 4
    // the kind, 5 the slot, 6 and 7 the cell walked to, 10 and 11 the fingerprints. It is not
    // range-checked.
    auto with = [&](size_t field, const std::string& value) {
        std::vector<std::string> fields;
        size_t start = 0;
        for (size_t space; (space = good.find(' ', start)) != std::string::npos; start = space + 1)
            fields.push_back(good.substr(start, space - start));
        // The last field has no space after it, so the loop never pushes it.
        fields.push_back(good.substr(start));
        fields[field] = value;
        std::string line;
        for (const std::string& f : fields) line += (line.empty() ? "" : " ") + f;
        return line;
    };
    // The expected reason also pins which check speaks first: 400 ones lack the format tag as
    // well, yet must be reported as too long. 4294967296 is one more than a 32-bit sequence can
    // hold. Column 7 is refused although 6 passes in the round-trip test. "03" reads as the right
    // number, 3, but is refused because the game would write it without the zero.
    const struct {
        std::string line;
        const char* reason;
    } cases[] = {
        {"", "the format is not ha1"},
        {with(0, "ha2"), "the format is not ha1"},
        {good.substr(0, good.rfind(' ')), "a field is missing or not a number"},
        {with(5, "x"), "a field is missing or not a number"},
        {good + " 1", "there is more after the fingerprints"},
        {with(1, "2"), "the side is not 0 or 1"},
        {with(2, "0"), "the sequence is out of range"},
        {with(2, "4294967296"), "the sequence is out of range"},
        {with(4, "9"), "the kind of action is unknown"},
        {with(10, "0123"), "a fingerprint is not 16 hex digits"},
        {with(11, "0123456789ABCDEF"), "a fingerprint is not 16 hex digits"},
        {with(6, "7"), "the cell walked to is off the board"},
        {with(7, "-2"), "the cell walked to is off the board"},
        {with(5, "0"), "a walk carries only the cell walked to"},
        {with(4, "3"), "a pass carries no slot or cell"},
        {with(4, "1"), "the ability slot is not 0 or 1"},
        {with(2, "03"), "the line is not written as the game writes it"},
        {" " + good, "the line is not written as the game writes it"},
        {std::string(400, '1'), "the line is too long"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(haOnlineAction::Decode(c.line, &error)) << c.line;
        EXPECT_EQ(error, c.reason) << c.line;
    }
}

TEST(ActionSequencer, HandsOutEachSideInOrderOnceAndHoldsWhatRunsAhead) {
    haActionSequencer sequencer;
    EXPECT_EQ(sequencer.Offer(Action(1, 2)), haActionSequencer::Offered::Accepted);
    // An accepted action is held, not handed out, until the one before it has been taken; a second
    // offer of a held action is already a duplicate.
    EXPECT_FALSE(sequencer.TakeNext(1)) << "2 waits for 1";
    EXPECT_EQ(sequencer.Offer(Action(1, 2)), haActionSequencer::Offered::Duplicate);
    EXPECT_EQ(sequencer.Offer(Action(1, 1)), haActionSequencer::Offered::Accepted);
    EXPECT_EQ(sequencer.Offer(Action(0, 1)), haActionSequencer::Offered::Accepted);
    EXPECT_EQ(sequencer.TakeNext(1)->sequence, 1u);
    EXPECT_EQ(sequencer.TakeNext(1)->sequence, 2u);
    EXPECT_FALSE(sequencer.TakeNext(1));
    EXPECT_EQ(sequencer.TakeNext(0)->sequence, 1u) << "the sides count apart";
    EXPECT_EQ(sequencer.Offer(Action(1, 1)), haActionSequencer::Offered::Duplicate) << "delivered again after a reconnect";
    // The window is counted from the last action taken. Side 0 has taken 1, so 1 + kWindow is the
    // furthest sequence still held and 2 + kWindow is refused.
    EXPECT_EQ(sequencer.Offer(Action(0, 2 + haActionSequencer::kWindow)), haActionSequencer::Offered::TooFarAhead);
    EXPECT_EQ(sequencer.Offer(Action(0, 1 + haActionSequencer::kWindow)), haActionSequencer::Offered::Accepted);

    // Restore sets the last applied sequence for side 0 to 5 and for side 1 to 2, and drops what
    // was held. For side 1, then, 2 is a duplicate and 3 is next.
    sequencer.Restore(5, 2);
    EXPECT_EQ(sequencer.Applied(0), 5u);
    EXPECT_FALSE(sequencer.TakeNext(0)) << "what waited before the rejoin is replayed from the stream again";
    EXPECT_EQ(sequencer.Offer(Action(1, 2)), haActionSequencer::Offered::Duplicate);
    EXPECT_EQ(sequencer.Offer(Action(1, 3)), haActionSequencer::Offered::Accepted);
    EXPECT_EQ(sequencer.TakeNext(1)->sequence, 3u);
}

}  // namespace

namespace {

class OnlineSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        haTest::UseContent("");
        // Set again for each test, because the content version test moves the root elsewhere.
        eng::Assets::setRoot(HA_GAME_ASSETS);
        haSettingsManager& settings = *haSettingsManager::Instance();
        settings.SetGameMode(haSettingsManager::Mode::KillKing);
        settings.GenerateFastGame();
    }
};

TEST_F(OnlineSetupTest, TheJoinerPlaysTheMakersMatchFromBothHalvesOfTheSeed) {
    const haSettingsManager& made = *haSettingsManager::Instance();
    haOnlineSetup sent = haOnlineSetup::FromSettings(made, 1, 0x1234);
    // The second half of the seed is filled in separately, after the setup has been made from the
    // settings.
    sent.joinerHalf = 0x5678;
    std::string error;
    auto received = haOnlineSetup::Decode(sent.Encode(), &error);
    ASSERT_TRUE(received) << sent.Encode() << ": " << error;
    EXPECT_EQ(received->Encode(), sent.Encode());
    EXPECT_EQ(received->Refusal(), "");
    EXPECT_EQ(received->BattleSeed(), sent.BattleSeed());

    // Each half changes the seed; neither decides it alone.
    haOnlineSetup other = *received;
    // Flipping the lowest bit, 0x5678 to 0x5679, is the smallest change a half can have, and it
    // must already give another seed.
    other.joinerHalf ^= 1;
    EXPECT_NE(other.BattleSeed(), sent.BattleSeed());
    other = *received;
    other.makerHalf ^= 1;
    EXPECT_NE(other.BattleSeed(), sent.BattleSeed());

    // Copied out before Discard, since the reference to the maker's settings must not be used
    // after it. The fresh manager then shows that the values come from ApplyTo and are not left
    // over.
    const int humansKing = made.humansKing;
    const int firstAfoul = made.afoulBeings[0];
    haSettingsManager::Discard();
    haSettingsManager& joined = *haSettingsManager::Instance();
    received->ApplyTo(joined);
    EXPECT_EQ(joined.gameMode, haSettingsManager::Mode::KillKing);
    EXPECT_EQ(joined.humansKing, humansKing);
    EXPECT_EQ(joined.afoulBeings[0], firstAfoul);
    EXPECT_EQ(joined.humans, haSettingsManager::Player::Person);
    EXPECT_EQ(joined.afoul, haSettingsManager::Player::Person);
}

TEST_F(OnlineSetupTest, ADeviceOfAnotherVersionOrAForgedMatchIsRefusedBeforeTheBattle) {
    const haOnlineSetup good = haOnlineSetup::FromSettings(*haSettingsManager::Instance(), 0, 7);
    const struct {
        const char* what;
        std::function<void(haOnlineSetup&)> change;
        const char* refusal;
    } cases[] = {
        {"rules", [](haOnlineSetup& s) { s.rules = "0000000000000000"; }, "another version of the game"},
        {"content", [](haOnlineSetup& s) { s.content = "0000000000000000"; }, "other content"},
        {"map", [](haOnlineSetup& s) { s.map = 999; }, "map is not in this game"},
        {"being", [](haOnlineSetup& s) { s.afoul[2] = 99999; }, "a being of the battle is not in this game"},
    };
    for (const auto& c : cases) {
        haOnlineSetup changed = good;
        c.change(changed);
        // These changes keep the line well formed, so Decode has to accept it and leave the
        // judgement to Refusal.
        auto received = haOnlineSetup::Decode(changed.Encode());
        ASSERT_TRUE(received) << c.what;
        EXPECT_NE(received->Refusal().find(c.refusal), std::string::npos) << c.what << ": " << received->Refusal();
    }
    const std::string line = good.Encode();
    // substr(9) cuts off as many characters as the new tag has, so the rest of the line stays as
    // it was.
    for (const std::string& bad : {std::string("ha-setup2") + line.substr(9), line + " more", line.substr(0, 40),
                                   " " + line, std::string(500, 'x')}) {
        std::string error;
        EXPECT_FALSE(haOnlineSetup::Decode(bad, &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(OnlineSetupTest, TheContentVersionFollowsTheContentFiles) {
    const std::string version = haOnlineSetup::ContentVersion();
    EXPECT_EQ(version, haOnlineSetup::ContentVersion());
    // The version must be worked out from the files under the current root; one remembered from
    // the first call would fail here.
    eng::Assets::setRoot(std::string(HA_TEST_DATA) + "/opponent");
    EXPECT_NE(haOnlineSetup::ContentVersion(), version);
}

}  // namespace
