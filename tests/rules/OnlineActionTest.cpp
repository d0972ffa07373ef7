#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "haActionSequencer.h"
#include "haOnlineAction.h"

namespace {

using Kind = haOnlineAction::Kind;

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
    haOnlineAction strike = Action(1, 4000000000u, Kind::WalkAndStrike);
    strike.slot = 0, strike.ax = 3, strike.ay = 4, strike.bx = 3, strike.by = 5;
    for (const haOnlineAction& sent : {Action(0, 1), walk, ability, strike}) {
        std::string error;
        auto received = haOnlineAction::Decode(sent.Encode(), &error);
        ASSERT_TRUE(received) << sent.Encode() << ": " << error;
        EXPECT_EQ(*received, sent);
    }
    EXPECT_NE(walk.MessageId(), Action(1, 1).MessageId());
}

TEST(OnlineAction, ADamagedOrForgedLineIsRefusedWithItsReason) {
    haOnlineAction walk = Action(0, 3, Kind::Walk);
    walk.ax = 2, walk.ay = 2;
    const std::string good = walk.Encode();
    auto with = [&](size_t field, const std::string& value) {
        std::vector<std::string> fields;
        size_t start = 0;
        for (size_t space; (space = good.find(' ', start)) != std::string::npos; start = space + 1)
            fields.push_back(good.substr(start, space - start));
        fields.push_back(good.substr(start));
        fields[field] = value;
        std::string line;
        for (const std::string& f : fields) line += (line.empty() ? "" : " ") + f;
        return line;
    };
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
    EXPECT_FALSE(sequencer.TakeNext(1)) << "2 waits for 1";
    EXPECT_EQ(sequencer.Offer(Action(1, 2)), haActionSequencer::Offered::Duplicate);
    EXPECT_EQ(sequencer.Offer(Action(1, 1)), haActionSequencer::Offered::Accepted);
    EXPECT_EQ(sequencer.Offer(Action(0, 1)), haActionSequencer::Offered::Accepted);
    EXPECT_EQ(sequencer.TakeNext(1)->sequence, 1u);
    EXPECT_EQ(sequencer.TakeNext(1)->sequence, 2u);
    EXPECT_FALSE(sequencer.TakeNext(1));
    EXPECT_EQ(sequencer.TakeNext(0)->sequence, 1u) << "the sides count apart";
    EXPECT_EQ(sequencer.Offer(Action(1, 1)), haActionSequencer::Offered::Duplicate) << "delivered again after a reconnect";
    EXPECT_EQ(sequencer.Offer(Action(0, 2 + haActionSequencer::kWindow)), haActionSequencer::Offered::TooFarAhead);
    EXPECT_EQ(sequencer.Offer(Action(0, 1 + haActionSequencer::kWindow)), haActionSequencer::Offered::Accepted);

    sequencer.Restore(5, 2);
    EXPECT_EQ(sequencer.Applied(0), 5u);
    EXPECT_FALSE(sequencer.TakeNext(0)) << "what waited before the rejoin is replayed from the stream again";
    EXPECT_EQ(sequencer.Offer(Action(1, 2)), haActionSequencer::Offered::Duplicate);
    EXPECT_EQ(sequencer.Offer(Action(1, 3)), haActionSequencer::Offered::Accepted);
    EXPECT_EQ(sequencer.TakeNext(1)->sequence, 3u);
}

}  // namespace
