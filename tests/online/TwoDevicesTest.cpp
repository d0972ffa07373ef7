/*
 * Plays whole battles between two headless game processes over a running nats-server and compares
 * the lines they print. The fixture supplies a temporary folder and the argument lists for the
 * maker and the joiner of a room; Device runs the process and finds its final "end " line. Equal
 * end lines are the sign that both devices played the same battle. Around that the tests change
 * one circumstance at a time: a rematch, a killed device, a silent one, a lost server, different
 * content.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "haGameProcess.h"
#include "haNatsServer.h"
#include "haRoomServiceProcess.h"

namespace {

// One headless device of an online battle, its output in a file.
class Device : public haGameProcess {
public:
    // Each run gets an output file of its own, even a device that comes back (humans, then
    // humans-back), so End() never picks up a line from an earlier run.
    Device(const std::string& output, std::vector<std::string> arguments)
        : haGameProcess("ha-online-battle", std::move(arguments), output) {}
    // The line the battle ended with; empty when it did not end there.
    std::string End() const {
        const std::vector<std::string> ends = LinesWith("end ");
        // Searching from the back returns the last battle's line when a rematch printed several.
        // rfind with position 0 matches only at the start of the line, so "end " further along
        // does not count.
        for (auto line = ends.rbegin(); line != ends.rend(); ++line)
            if (line->rfind("end ", 0) == 0) return *line;
        return "";
    }
};

class TwoDevicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ha-two-devices-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    // The folder goes even after a failure, so the assertions print the devices' output
    // themselves.
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The maker offers the quick game of `seed` and plays the afoul; both halves of the seed are
    // fixed, so a battle can be played again.
    static std::vector<std::string> Maker(const std::string& url, const std::string& room, const char* seed,
                                          std::vector<std::string> more = {}) {
        // The two halves differ, 101 here and 202 for the joiner, and only the maker is given a
        // seed. A test's own options are appended after these.
        std::vector<std::string> args = {"--url", url, "--room", room, "--role", "make", "--side", "afoul",
                                         "--seed", seed, "--half", "101"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    // On an open server nothing seats the players: the joiner is told the maker's side too.
    static std::vector<std::string> Joiner(const std::string& url, const std::string& room,
                                           std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"--url", url, "--room", room, "--role", "join", "--side", "afoul",
                                         "--half", "202"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    std::string folder;
};

TEST_F(TwoDevicesTest, TwoDesktopsPlayOneBattleInStep) {
    haNatsServer server(folder);
    ASSERT_TRUE(server.Ready());
    // The seed also names the room, BATTLE11 to BATTLE13, so the three battles on one server stay
    // apart.
    const struct {
        const char* mode;
        const char* seed;
    } battles[] = {{"killall", "11"}, {"killking", "12"}, {"captureflag", "13"}};
    for (const auto& b : battles) {
        SCOPED_TRACE(b.mode);
        const std::string room = std::string("BATTLE") + b.seed;
        // Only the maker is told the mode; the joiner's arguments do not mention it.
        Device afoul(folder + "/" + room + ".afoul", Maker(server.Url(), room, b.seed, {"--mode", b.mode}));
        Device humans(folder + "/" + room + ".humans", Joiner(server.Url(), room));
        EXPECT_EQ(humans.Wait(), 0) << humans.Output();
        EXPECT_EQ(afoul.Wait(), 0) << afoul.Output();
        EXPECT_EQ(humans.End().rfind("end won ", 0), 0u) << humans.Output();
        EXPECT_NE(humans.End().find("status playing"), std::string::npos) << humans.Output();
        // The whole line is compared, not just the winner. The check for "end won " above rules
        // out two empty lines passing as equal.
        EXPECT_EQ(humans.End(), afoul.End());
    }
}

// As the game does it: the room service seats both and names the server; the maker's code is
// all the joiner is given. After the battle both ask for another, and play it on swapped sides.
TEST_F(TwoDevicesTest, TwoDevicesSeatedByTheRoomServicePlayARematchOnSwappedSides) {
    ASSERT_TRUE(haRoomServiceProcess::Prepare(folder));
    haNatsServer server(folder, "include \"auth.conf\"\n");
    ASSERT_TRUE(server.Ready());
    // The service is given the server's address because the devices get only the service's.
    haRoomServiceProcess service(folder, server.Url());
    ASSERT_FALSE(service.Url().empty()) << "see " << service.Log();
    // One rematch makes two battles, rounds 0 and 1.
    const std::vector<std::string> both = {"--service", service.Url(), "--rematches", "1", "--half", "7"};
    std::vector<std::string> makerArgs = {"--role", "make", "--side", "humans", "--seed", "51"};
    makerArgs.insert(makerArgs.end(), both.begin(), both.end());
    Device maker(folder + "/maker", makerArgs);
    std::string code;
    // Looks for the code up to 400 times, 25 ms apart, about ten seconds, and gives up early if
    // the maker exits. A line "room ABCDEF" yields ABCDEF, as the prefix is five characters long.
    for (int wait = 0; wait < 400 && code.empty() && maker.Running(); ++wait) {
        for (const std::string& line : maker.LinesWith("room "))
            if (line.rfind("room ", 0) == 0) code = line.substr(5);
        if (code.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    // Stops here without a code, before a joiner is started that could not find the room.
    ASSERT_EQ(code.size(), 6u) << maker.Output();
    std::vector<std::string> joinerArgs = {"--role", "join", "--code", code};
    joinerArgs.insert(joinerArgs.end(), both.begin(), both.end());
    Device joiner(folder + "/joiner", joinerArgs);
    EXPECT_EQ(joiner.Wait(), 0) << joiner.Output();
    EXPECT_EQ(maker.Wait(), 0) << maker.Output();
    // End() would give the last battle only, so both lists are compared in full.
    const std::vector<std::string> makerEnds = maker.LinesWith("end "), joinerEnds = joiner.LinesWith("end ");
    ASSERT_EQ(makerEnds.size(), 2u) << maker.Output();
    EXPECT_EQ(makerEnds, joinerEnds);
    for (const std::string& end : makerEnds) EXPECT_NE(end.find("status playing"), std::string::npos) << end;
    EXPECT_EQ(maker.LinesWith("played "), (std::vector<std::string>{"played humans in round 0", "played afoul in round 1"}));
    EXPECT_EQ(joiner.LinesWith("played "), (std::vector<std::string>{"played afoul in round 0", "played humans in round 1"}));
}

TEST_F(TwoDevicesTest, ADeviceKilledMidBattleComesBackAndFinishesIt) {
    haNatsServer server(folder);
    ASSERT_TRUE(server.Ready());
    Device afoul(folder + "/afoul", Maker(server.Url(), "BACK", "21"));
    const std::string record = folder + "/humans.record";
    {
        // The device stops itself partway, which shows as exit status 3, and leaves its record
        // behind for the next process to rejoin with.
        Device killed(folder + "/humans", Joiner(server.Url(), "BACK", {"--stop-after", "12", "--record", record}));
        // The other device's output is printed too, since a battle that breaks off early may have
        // its cause there.
        ASSERT_EQ(killed.Wait(), 3) << killed.Output() << "\nthe other device:\n" << afoul.Output();
        EXPECT_EQ(killed.End(), "") << "it went before the battle ended";
    }
    // Same room and same record as the stopped run, but a new process: what it knows of the battle
    // comes from those two.
    Device back(folder + "/humans-back", Joiner(server.Url(), "BACK", {"--rejoin", "yes", "--record", record}));
    EXPECT_EQ(back.Wait(), 0) << back.Output();
    EXPECT_EQ(afoul.Wait(), 0) << afoul.Output();
    EXPECT_NE(back.End().find("status playing"), std::string::npos) << back.Output();
    EXPECT_EQ(back.End(), afoul.End());
}

// The other device goes silent mid-battle: after the wait (shortened here) the one left claims
// the win, and the one that went learns it lost when it comes back.
TEST_F(TwoDevicesTest, ThePlayerLeftClaimsTheWinAndTheOneWhoWentLearnsIt) {
    haNatsServer server(folder);
    ASSERT_TRUE(server.Ready());
    const std::string record = folder + "/humans.record";
    // Only the maker gets the shortened wait, as it is the one left behind.
    Device afoul(folder + "/afoul", Maker(server.Url(), "CLAIM", "61", {"--claim-after", "3"}));
    {
        Device killed(folder + "/humans", Joiner(server.Url(), "CLAIM", {"--stop-after", "4", "--record", record}));
        ASSERT_EQ(killed.Wait(), 3) << killed.Output();
    }
    // The maker must finish, and so have made its claim, before the other device returns; started
    // earlier, that device could resume the battle instead.
    EXPECT_EQ(afoul.Wait(), 0) << afoul.Output();
    EXPECT_EQ(afoul.End().rfind("end claimed winner afoul", 0), 0u) << afoul.Output();
    Device back(folder + "/humans-back", Joiner(server.Url(), "CLAIM", {"--rejoin", "yes", "--record", record}));
    EXPECT_EQ(back.Wait(), 0) << back.Output();
    EXPECT_EQ(back.End().rfind("end claimed winner afoul", 0), 0u) << back.Output();
    EXPECT_FALSE(std::filesystem::exists(record)) << "a battle that is over is not come back to";
}

// The same seed and halves are played twice, first on a single server for reference, then on a
// cluster that loses a node. Losing the node must not change the end line.
TEST_F(TwoDevicesTest, ABattleOutlivesTheServerBothDevicesWereOn) {
    std::string uninterrupted;
    {
        haNatsServer single(folder);
        ASSERT_TRUE(single.Ready());
        Device afoul(folder + "/single.afoul", Maker(single.Url(), "ALONE", "31"));
        Device humans(folder + "/single.humans", Joiner(single.Url(), "ALONE"));
        ASSERT_EQ(humans.Wait(), 0) << humans.Output();
        ASSERT_EQ(afoul.Wait(), 0) << afoul.Output();
        // Taken only after both devices have exited cleanly, so the reference is a finished
        // battle.
        uninterrupted = humans.End();
    }
    auto nodes = haNatsCluster(folder + "/cluster");
    ASSERT_EQ(nodes.size(), 3u);
    // Both start on the first node only; the cluster tells them of the others.
    const std::vector<std::string> more = {"--replicas", "3", "--think-ms", "40"};
    // Declared after the nodes, so on leaving the test the devices are destroyed before the
    // servers.
    std::unique_ptr<Device> humans, afoul;
    // The cluster elects its stream leader in the first seconds after it forms.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    // With three replicas on three nodes, two copies remain after one node is lost, still a
    // majority. The reference battle ran without these extra options, so they must not affect the
    // result either.
    afoul = std::make_unique<Device>(folder + "/cluster.afoul", Maker(nodes[0]->Url(), "CLUSTER", "31", more));
    humans = std::make_unique<Device>(folder + "/cluster.humans", Joiner(nodes[0]->Url(), "CLUSTER", more));
    // Gives both devices time to connect and begin before their node disappears.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    // This is the only address either device was started with, so to finish they have to move to a
    // node they learned of from the cluster.
    nodes[0].reset();
    EXPECT_EQ(humans->Wait(), 0) << humans->Output();
    EXPECT_EQ(afoul->Wait(), 0) << afoul->Output();
    EXPECT_EQ(humans->End(), uninterrupted) << humans->Output();
    EXPECT_EQ(afoul->End(), uninterrupted) << afoul->Output();
}

TEST_F(TwoDevicesTest, ADeviceWithOtherContentIsRefusedBeforeTheBattle) {
    haNatsServer server(folder);
    ASSERT_TRUE(server.Ready());
    // The same game but for one being's health.
    const std::string other = folder + "/other-assets";
    // Only the settings are copied, because that is where the one difference is made; the parent
    // folders must exist before the copy.
    std::filesystem::create_directories(other + "/settings");
    std::filesystem::copy(std::string(HA_GAME_ASSETS) + "/settings", other + "/settings",
                          std::filesystem::copy_options::recursive);
    {
        std::ifstream in(other + "/settings/beings.xml");
        std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t health = xml.find("health=\"");
        ASSERT_NE(health, std::string::npos);
        // The digit goes in right after the eight characters of health=" so that a value of 40,
        // say, becomes 140. Only the first being in the file is changed, and the XML stays well
        // formed.
        xml.insert(health + 8, "1");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the joiner starts.
        std::ofstream(other + "/settings/beings.xml") << xml;
    }
    Device maker(folder + "/maker", Maker(server.Url(), "OTHER", "41"));
    Device joiner(folder + "/joiner", Joiner(server.Url(), "OTHER", {"--assets", other}));
    // Status 4 marks a refusal, apart from 0 for a battle played out and 3 for a device told to
    // stop.
    EXPECT_EQ(joiner.Wait(), 4) << joiner.Output();
    EXPECT_EQ(maker.Wait(), 4) << maker.Output();
    const std::vector<std::string> refusal = {
        "refused: the other device has other content: both need the same version of the game"};
    // Comparing the whole list also requires that each device prints the refusal exactly once.
    EXPECT_EQ(joiner.LinesWith("refused: "), refusal) << joiner.Output();
    EXPECT_EQ(maker.LinesWith("refused: "), refusal) << maker.Output();
    EXPECT_TRUE(maker.LinesWith("end ").empty()) << "no battle was played";
}

}  // namespace
