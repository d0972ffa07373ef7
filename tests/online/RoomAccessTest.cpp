/*
 * Checks, against a running nats-server and room service, what a seat handed out by the service
 * lets its holder do. The fixture prepares a folder, starts the server on it and then the service.
 * The tests ask RoomService for seats, turn them into NatsRoom connections with Open, and gather
 * what a connection hears with ReadAll. One test puts a Node process in the second seat, and the
 * last uses no fixture because it wants no service to answer.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <string>
#include <thread>

#include "NatsRoom.h"
#include "RoomService.h"
#include "haNatsServer.h"
#include "haRoomServiceProcess.h"

namespace {

// A server that trusts only the room service's players, as `make online-serve` runs it.
class RoomAccessTest : public ::testing::Test {
protected:
    // A fatal assertion here makes gtest skip the test body but still call TearDown, which then
    // sees the failure and leaves the folder. The folder is prepared before the server starts
    // because the server's configuration includes auth.conf.
    void SetUp() override {
        // mkdtemp writes the final name over the six X's, so this must be a writable array.
        char pattern[] = "/tmp/ha-rooms-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        ASSERT_TRUE(haRoomServiceProcess::Prepare(folder));
        // Port -1 lets nats-server pick a free port, which is why the page test has to ask
        // WebSocketPort() for it.
        server = std::make_unique<haNatsServer>(folder,
                                                "include \"auth.conf\"\nwebsocket { host: 127.0.0.1, port: -1, no_tls: true }\n");
        ASSERT_TRUE(server->Ready()) << "nats-server did not start; its log is in " << folder;
        service = std::make_unique<haRoomServiceProcess>(folder);
        ASSERT_FALSE(service->Url().empty()) << "the room service did not start; see " << service->Log();
    }
    void TearDown() override {
        service.reset();
        server.reset();
        // A failed test keeps its folder: the server's and the service's logs tell why.
        if (!HasFailure()) std::filesystem::remove_all(folder);
    }

    // The room is passed apart from the seat so that a test can pair one room's credentials with
    // another room's code.
    std::unique_ptr<NatsRoom> Open(const RoomService::Seat& seat, const std::string& room, std::string* error) {
        NatsRoom::Options options;
        options.url = server->Url();
        options.room = room;
        options.credentials = seat.credentials;
        options.presenceSide = seat.side;
        options.heartbeatMs = 100;
        return NatsRoom::Open(options, error);
    }
    // Polls up to 500 times, 10 ms apart, so a missing message costs about five seconds and a
    // failed comparison, not a hang. A whole batch is taken at once, so the text can hold more
    // than `count` messages; each ends in a space, as in "humans:walk afoul:strike ".
    static std::string ReadAll(NatsRoom& room, size_t count) {
        std::string text;
        size_t got = 0;
        for (int wait = 0; wait < 500 && got < count; ++wait) {
            for (const auto& m : room.Poll()) text += m.side + ":" + m.data + " ", ++got;
            if (got < count) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return text;
    }

    std::string folder;
    std::unique_ptr<haNatsServer> server;
    std::unique_ptr<haRoomServiceProcess> service;
};

TEST_F(RoomAccessTest, TwoPlayersSeatedByTheServicePlayTheirOwnSidesOfOneRoom) {
    RoomService rooms(service->Url());
    std::string error;
    auto creator = rooms.Create("afoul", &error);
    ASSERT_TRUE(creator) << error;
    EXPECT_EQ(creator->room.size(), 6u);
    // A code ABCDEF goes in as " ABC-DEF ": the blanks and the dash must not matter.
    auto joiner = rooms.Join(" " + creator->room.substr(0, 3) + "-" + creator->room.substr(3) + " ", &error);
    ASSERT_TRUE(joiner) << error;
    EXPECT_EQ(joiner->room, creator->room);
    EXPECT_EQ(joiner->side, "humans");

    auto first = Open(*creator, creator->room, &error);
    ASSERT_TRUE(first) << error;
    auto second = Open(*joiner, joiner->room, &error);
    ASSERT_TRUE(second) << error;
    // The second write starts only after the first has succeeded, which fixes the order both
    // readers must see. Each reader also gets its own move back.
    ASSERT_TRUE(second->Publish("humans", "0-1", "walk"));
    ASSERT_TRUE(first->Publish("afoul", "1-1", "strike"));
    EXPECT_EQ(ReadAll(*first, 2), "humans:walk afoul:strike ");
    EXPECT_EQ(ReadAll(*second, 2), "humans:walk afoul:strike ");

    // Writing the other side's moves is refused by the server, not only by the game.
    EXPECT_FALSE(first->Publish("humans", "0-2", "forged", nullptr, 1500));
    // An empty Poll proves something only once a forged move has had time to arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(second->Poll().empty());
}

TEST_F(RoomAccessTest, NoOneElseGetsIn) {
    RoomService rooms(service->Url());
    std::string error;
    auto creator = rooms.Create("humans", &error);
    ASSERT_TRUE(creator) << error;
    auto joiner = rooms.Join(creator->room, &error);
    ASSERT_TRUE(joiner) << error;

    // A third device that knows the code: the service has spent it, and the server asks for
    // credentials it does not have.
    EXPECT_FALSE(rooms.Join(creator->room, &error));
    EXPECT_EQ(error, "no room has this code, or it is full");
    EXPECT_FALSE(Open(RoomService::Seat{}, creator->room, &error));
    EXPECT_NE(error.find("cannot reach the server"), std::string::npos) << error;

    // A player of one room cannot follow another.
    auto other = rooms.Create("humans", &error);
    ASSERT_TRUE(other) << error;
    // The credentials are genuine but belong to the first room, so Open itself has to fail.
    auto intruder = Open(*creator, other->room, &error);
    EXPECT_FALSE(intruder) << "a player of " << creator->room << " followed " << other->room;

    // Length alone does not decide: ABCDE0 and AB/CDE have six characters and are refused for the
    // zero and the slash.
    for (const char* code : {"", "ABC", "ABCDEFG", "ABCDE0", "AB/CDE"}) {
        EXPECT_FALSE(rooms.Join(code, &error)) << code;
        EXPECT_EQ(error, "a room code is six letters and digits") << code;
    }
    EXPECT_FALSE(rooms.Create("neutral", &error));
}

// The page's client, run by Node over the server's WebSocket listener, and the desktop's in one room.
TEST_F(RoomAccessTest, ThePageAndTheDesktopPlayOneRoom) {
    RoomService rooms(service->Url());
    std::string error;
    auto desktopSeat = rooms.Create("afoul", &error);
    ASSERT_TRUE(desktopSeat) << error;
    auto pageSeat = rooms.Join(desktopSeat->room, &error);
    ASSERT_TRUE(pageSeat) << error;
    auto desktop = Open(*desktopSeat, desktopSeat->room, &error);
    ASSERT_TRUE(desktop) << error;

    const std::string seatFile = folder + "/seat.json", output = folder + "/web-peer.out";
    {
        // The block closes the stream, so the file is complete before the child process reads it.
        std::ofstream seat(seatFile);
        const auto& c = pageSeat->credentials;
        // The values go into the JSON unescaped, so they must hold no quote or backslash.
        seat << "{\"url\":\"ws://127.0.0.1:" << server->WebSocketPort() << "\",\"room\":\"" << pageSeat->room
             << "\",\"side\":\"humans\",\"credentials\":{\"jwt\":\"" << c.jwt << "\",\"seed\":\"" << c.seed
             << "\",\"inbox\":\"" << c.inbox << "\"},\"writes\":[[\"0-1\",\"walk\"]],\"expect\":2,\"hear\":\"afoul\",\"forge\":\"afoul\"}";
    }
    const pid_t page = ::fork();
    // The child leaves through _exit, so it neither runs the test program's exit handlers nor
    // flushes its copied buffers.
    if (page == 0) {
        if (!std::freopen(seatFile.c_str(), "r", stdin) || !std::freopen(output.c_str(), "w", stdout)) ::_exit(126);
        ::dup2(::fileno(stdout), STDERR_FILENO);
        const std::string script = std::string(HA_ONLINE_TESTS) + "/web-peer.mjs";
        ::execlp("node", "node", "--experimental-websocket", script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Waiting for the page's move before answering makes walk the first message and strike the
    // second, as the page's output below expects.
    EXPECT_EQ(ReadAll(*desktop, 1), "humans:walk ");
    ASSERT_TRUE(desktop->Publish("afoul", "1-1", "strike"));
    int status = 0;
    ::waitpid(page, &status, 0);
    std::ifstream in(output);
    const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Status 126 means the redirection failed, 127 that node could not be started.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << printed;
    EXPECT_EQ(printed, "humans:walk@1\nafoul:strike@2\nheard afoul\nforged write refused\n");
    EXPECT_GE(desktop->SecondsSinceHeard("humans"), 0.0) << "the desktop heard the page";
    // The page has exited by now, so its forging attempt is over. Its walk was read above, which
    // leaves the desktop's own strike as the only message to come.
    EXPECT_EQ(ReadAll(*desktop, 1), "afoul:strike ") << "nothing forged reached the desktop";
}

TEST(RoomServiceWithoutService, AnUnreachableServiceIsToldNotHungOn) {
    std::string error;
    // Nothing is expected to listen on port 1 of this machine, so Create has to come back with an
    // error.
    EXPECT_FALSE(RoomService("http://127.0.0.1:1").Create("humans", &error));
    EXPECT_NE(error.find("cannot reach it"), std::string::npos) << error;
}

}  // namespace
