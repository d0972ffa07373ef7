/*
 * Runs NatsRoom against real nats-server processes and checks order, repeated writes, resuming,
 * crashes, names, presence and the loss of a cluster node. Tests publish a side, an id and data,
 * poll until enough messages came or a bound passed, and compare the result as text that includes
 * the sequence numbers. The fixture gives each of its tests a new server in a new folder, so
 * sequences start at 1. The cluster test and the one without a server stand outside it and manage
 * their own needs.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "NatsRoom.h"
#include "haNatsServer.h"

namespace {

class NatsRoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array and not a pointer to a literal, because mkdtemp replaces the X
        // characters in place.
        char pattern[] = "/tmp/ha-nats-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        server = std::make_unique<haNatsServer>(folder);
        ASSERT_TRUE(server->Ready()) << "nats-server did not start; its log is in " << folder;
    }
    void TearDown() override {
        // The server process has to end before its folder goes, since it keeps its store and log
        // there.
        server.reset();
        std::filesystem::remove_all(folder);
    }

    // `from` is the first sequence to be delivered, so 1 reads the room from its beginning. A
    // failed open is recorded but still returns null, so callers assert the pointer before using
    // it.
    std::unique_ptr<NatsRoom> Open(const std::string& room, uint64_t from = 1) {
        std::string error;
        NatsRoom::Options options;
        options.url = server->Url();
        options.room = room;
        options.fromSequence = from;
        auto opened = NatsRoom::Open(options, &error);
        EXPECT_TRUE(opened) << error;
        return opened;
    }
    // What the room delivers until `count` messages came, or five seconds passed.
    static std::vector<NatsRoom::Received> Read(NatsRoom& room, size_t count) {
        std::vector<NatsRoom::Received> all;
        for (int wait = 0; wait < 500 && all.size() < count; ++wait) {
            // Takes whole batches, so the result can hold more than `count` messages; a surplus
            // one then shows up in the compared text.
            for (auto& received : room.Poll()) all.push_back(std::move(received));
            if (all.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return all;
    }
    // Writes each message as side, data and sequence with a space after it, such as "humans:a@1 ",
    // so the expected strings end in a space too.
    static std::string Text(const std::vector<NatsRoom::Received>& messages) {
        std::string text;
        for (const auto& m : messages) text += m.side + ":" + m.data + "@" + std::to_string(m.sequence) + " ";
        return text;
    }

    std::string folder;
    std::unique_ptr<haNatsServer> server;
};

TEST_F(NatsRoomTest, BothDevicesReadTheRoomInOneOrderAndARetriedWriteIsKeptOnce) {
    auto first = Open("ROOM1");
    auto second = Open("ROOM1");
    auto elsewhere = Open("ROOM2");
    ASSERT_TRUE(first && second && elsewhere);
    ASSERT_TRUE(first->Publish("humans", "0-1", "a"));
    ASSERT_TRUE(second->Publish("afoul", "1-1", "b"));
    bool duplicate = false;
    // The same id as the first write. Publish still succeeds, and only the flag tells that nothing
    // new was stored.
    ASSERT_TRUE(first->Publish("humans", "0-1", "a", &duplicate));
    EXPECT_TRUE(duplicate) << "the server knew the id";
    // The flag is still true from the retry, so Publish must set it to false itself. This write
    // gets sequence 3, which shows that the retry used up no number.
    ASSERT_TRUE(first->Publish("humans", "0-2", "c", &duplicate));
    EXPECT_FALSE(duplicate);

    const std::string expected = "humans:a@1 afoul:b@2 humans:c@3 ";
    EXPECT_EQ(Text(Read(*first, 3)), expected);
    EXPECT_EQ(Text(Read(*second, 3)), expected);
    // Leaves time for a stray second copy to arrive; polling at once could find nothing merely
    // because it was too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(first->Poll().empty()) << "the retried write came through once";
    EXPECT_TRUE(elsewhere->Poll().empty()) << "another room hears nothing of this one";
}

TEST_F(NatsRoomTest, ADeviceThatComesBackReadsOnFromWhereItStopped) {
    auto staying = Open("ROOM1");
    ASSERT_TRUE(staying);
    {
        // The inner scope closes this room before the next two writes, so they happen while the
        // device is away.
        auto leaving = Open("ROOM1");
        ASSERT_TRUE(staying->Publish("humans", "0-1", "one"));
        ASSERT_EQ(Read(*leaving, 1).size(), 1u);
    }
    ASSERT_TRUE(staying->Publish("afoul", "1-1", "two"));
    ASSERT_TRUE(staying->Publish("humans", "0-2", "three"));
    // The device had read sequence 1, so it resumes at 2: the last one read plus one.
    auto back = Open("ROOM1", 2);
    ASSERT_TRUE(back);
    EXPECT_EQ(Text(Read(*back, 2)), "afoul:two@2 humans:three@3 ");
}

TEST_F(NatsRoomTest, WhatTheServerAcknowledgedOutlivesItsCrash) {
    auto writer = Open("ROOM1");
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->Publish("humans", "0-1", "before"));
    // SIGKILL cannot be caught, so the server gets no chance to save anything on its way out. The
    // first message survives only if it was stored by the time Publish returned.
    server->Stop(SIGKILL);
    server->Start();
    ASSERT_TRUE(server->Ready());
    // The writer's connection comes back by itself; the write waits for it.
    ASSERT_TRUE(writer->Publish("afoul", "1-1", "after"));
    // A new reader starting at sequence 1 has to get "before" from the restarted server's store.
    // The second message being numbered 2 shows that the count went on as well.
    auto reader = Open("ROOM1");
    ASSERT_TRUE(reader);
    EXPECT_EQ(Text(Read(*reader, 2)), "humans:before@1 afoul:after@2 ");
}

TEST_F(NatsRoomTest, ANameCannotReachBeyondItsRoom) {
    // In NATS subjects a dot separates tokens, `*` matches one token and `>` matches all that
    // follow, so such a name could span several rooms.
    for (const char* room : {"ROOM1.*", ">", "a b", "", "ROOM.1"}) {
        std::string error;
        EXPECT_FALSE(NatsRoom::Open({.url = server->Url(), .room = room}, &error)) << room;
        EXPECT_EQ(error, "a room name is letters and digits only") << room;
    }
    auto room = Open("ROOM1");
    ASSERT_TRUE(room);
    // The side name is held to its own check on publishing, even in a room that opened properly.
    EXPECT_FALSE(room->Publish("humans.x", "0-1", "a"));
    EXPECT_FALSE(room->Publish("*", "0-1", "a"));
}

TEST_F(NatsRoomTest, EachDeviceHearsTheOtherWhileItIsThere) {
    auto open = [&](const char* side) {
        return NatsRoom::Open({.url = server->Url(), .room = "ROOM1", .presenceSide = side, .heartbeatMs = 50}, nullptr);
    };
    auto humans = open("humans");
    ASSERT_TRUE(humans);
    // A negative value means never heard, which keeps it apart from 0, heard just now.
    EXPECT_LT(humans->SecondsSinceHeard("afoul"), 0.0) << "nobody there yet";
    {
        auto afoul = open("afoul");
        ASSERT_TRUE(afoul);
        for (int wait = 0; wait < 200 && (humans->SecondsSinceHeard("afoul") < 0 || afoul->SecondsSinceHeard("humans") < 0);
             ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_GE(humans->SecondsSinceHeard("afoul"), 0.0);
        EXPECT_GE(afoul->SecondsSinceHeard("humans"), 0.0);
        // With a heartbeat every 50 ms, half a second allows for about ten beats, so a slow
        // machine does not fail this.
        EXPECT_LT(humans->SecondsSinceHeard("afoul"), 0.5);
    }
    // Gone: it is heard no more, and the silence grows.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // The other room closed at least 400 ms ago, about eight beats; asking for 0.3 leaves room for
    // a beat delivered late.
    EXPECT_GT(humans->SecondsSinceHeard("afoul"), 0.3);
}

// Three servers of one cluster on this machine, the room's stream kept on all three.
TEST(NatsRoomCluster, ABattleGoesOnWhenTheNodeADeviceIsOnDies) {
    char pattern[] = "/tmp/ha-nats-cluster-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    // There is no fixture to clean up here: the folder is removed at the end of the test, so an
    // assertion that returns early leaves the logs in place.
    const std::string folder = pattern;
    std::vector<std::unique_ptr<haNatsServer>> nodes = haNatsCluster(folder);
    ASSERT_EQ(nodes.size(), 3u) << "the cluster did not start; the logs are in " << folder;
    std::string urls;
    for (const auto& node : nodes) urls += (urls.empty() ? "" : ",") + node->Url();
    // The cluster elects its leader for streams in a few seconds after it forms.
    std::unique_ptr<NatsRoom> writer, reader;
    const NatsRoom::Options options{.url = urls, .room = "ROOM1", .replicas = 3};
    // Opening with three replicas can fail until the cluster is ready, so failures are expected
    // and their text is dropped. The pauses add up to ten seconds at most.
    for (int attempt = 0; attempt < 40 && !writer; ++attempt) {
        writer = NatsRoom::Open(options, nullptr);
        if (!writer) std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    ASSERT_TRUE(writer) << "the cluster never took the room";
    std::string error;
    reader = NatsRoom::Open(options, &error);
    ASSERT_TRUE(reader) << error;

    std::string expected;
    for (int turn = 1; turn <= 10; ++turn) {
        if (turn == 6) {
            // Five messages are stored by now. The node is found by the ":port" end of its
            // address, so the host may be written differently. Resetting its pointer stops it, and
            // the count of one null proves that exactly one node was matched; the two left are
            // still a majority of three.
            const std::string on = writer->ConnectedServer();
            for (auto& node : nodes)
                if (node && on.find(node->Url().substr(node->Url().rfind(':'))) != std::string::npos) node.reset();
            ASSERT_EQ(std::count(nodes.begin(), nodes.end(), nullptr), 1) << "the writer was on " << on;
        }
        const std::string side = turn % 2 ? "humans" : "afoul";
        // The id is made of side and turn, such as "humans1", so no two turns share one. The
        // writer is not reopened after the node dies: this same call has to get through.
        ASSERT_TRUE(writer->Publish(side, side + std::to_string(turn), std::to_string(turn))) << "turn " << turn;
        // Uses the turn as the sequence too, so a write lost or stored twice would shift the
        // numbers and fail the comparison.
        expected += side + ":" + std::to_string(turn) + "@" + std::to_string(turn) + " ";
    }
    std::vector<NatsRoom::Received> all;
    // The reader may have been on the node that died: it reads on once its library notices.
    for (int wait = 0; wait < 3000 && all.size() < 10; ++wait) {
        for (auto& received : reader->Poll()) all.push_back(std::move(received));
        if (all.size() < 10) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::string read;
    for (const auto& m : all) read += m.side + ":" + m.data + "@" + std::to_string(m.sequence) + " ";
    EXPECT_EQ(read, expected);
    // Clients close first, then the servers, and the folder goes last, when no process is using
    // it.
    writer.reset();
    reader.reset();
    nodes.clear();
    std::filesystem::remove_all(folder);
}

TEST(NatsRoomWithoutServer, NoServerIsToldNotHungOn) {
    std::string error;
    // Port 1 on the local machine stands for an address where no server listens. Open has to
    // return null and put the reason in `error`.
    EXPECT_FALSE(NatsRoom::Open({.url = "nats://127.0.0.1:1", .room = "ROOM1"}, &error));
    EXPECT_NE(error.find("cannot reach the server"), std::string::npos) << error;
}

}  // namespace
