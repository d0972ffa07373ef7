// A load of simulated players on the online rooms of a message server: ROOMS rooms of two
// players each, every player its own connection, taking turns as in a battle (an action in the
// game's wire form, the other player answering after a think time), for TURNS turns a room.
// It reports how long a turn took to reach the other device (p50, p99, worst), how long the
// server took to keep a write, what was lost, repeated or out of order, and, for the servers
// named by --server-pid, their CPU and memory.
//
//   ha-online-load --url nats://127.0.0.1:4222 [--rooms 500] [--turns 40] [--think-ms 1000]
//                  [--threads 8] [--replicas 1] [--seconds 300] [--server-pid PID]... [--kill-pid PID]
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "NatsRoom.h"
#include "haOnlineAction.h"

namespace {

using Clock = std::chrono::steady_clock;

// Filled once by Parse, then only read: the player threads share it by const reference without a
// lock.
struct Settings {
    std::string url = "nats://127.0.0.1:4222";
    int rooms = 500;
    int turns = 40;
    int thinkMs = 1000;
    int threads = 8;
    int replicas = 1;
    int seconds = 300;
    std::vector<int> serverPids;
    int killPid = 0;  // a server killed when half the turns are played
};

// Indexed by the side number, the same index that picks a room's seat and that an action carries
// in its side field.
const char* kSides[2] = {"humans", "afoul"};

// One player's end of a room, with a connection of its own. Sequences begin at 1, so 0 in either
// counter means that nothing was written or read yet.
struct Seat {
    std::unique_ptr<NatsRoom> room;
    uint32_t written = 0;      // this seat's last sequence
    uint32_t seen[2] = {0, 0};  // the last sequence read of each side
};

// A room holds at most one turn in flight: toAct writes, waiting stays set until the other seat
// reads it, then that seat becomes toAct. Once play begins, a single Play thread touches a given
// room, which is why nothing here is locked.
struct Room {
    std::string name;
    Seat seats[2];
    int turn = 0;
    int toAct = 0;
    // The earliest moment toAct may write: its think time after reading a turn, or a short pause
    // after a failed write.
    Clock::time_point due;
    bool waiting = false;  // a turn is on its way to the other seat
    Clock::time_point sentAt;
};

// Each Play thread gathers its own figures and adds them here once, at its end, so the lock is
// never contended during the measurement. The main thread reads the totals after joining the
// players.
struct Tally {
    std::mutex lock;
    std::vector<double> delivery;  // ms from a write to the other seat reading it
    std::vector<double> keep;      // ms the server took to acknowledge a write
    long lost = 0, repeated = 0, outOfOrder = 0, failedWrites = 0, turnsDone = 0;
};

// Takes its own copy because it sorts. With 200 values, p 0.99 picks index 198; p 1.0 would give
// 200, which the clamp brings back to 199, the largest. No values give 0.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * values.size()))];
}

// CPU seconds and resident memory of one process, from /proc.
bool Sample(int pid, double& cpuSeconds, long& rssKb) {
    // For a process that is gone the file does not open, the text stays empty and the search below
    // fails, so the caller's values are left as they were.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The second field is the command name in parentheses, which may itself hold spaces or
    // parentheses. Only the last one surely ends it.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return false;
    // Skipping the parenthesis and the blank after it makes the third field of the line the first
    // one read, hence the count from 3 below.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoul(field);
        if (i == 15) stime = std::stoul(field);
    }
    // The kernel counts in clock ticks: at 100 ticks a second, 250 ticks are 2.5 seconds.
    cpuSeconds = static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) rssKb = std::atol(line.c_str() + 6);
    return true;
}

// Turns read by the other seat so far, over all threads. The tally is filled only when the players
// end, so the sampler needs this running count to know when half the turns are played.
std::atomic<long> delivered{0};

// Plays a share of the rooms on one thread by going round them without blocking on any: read what
// came for both seats, then write the next turn if its time has come. It ends when all its rooms
// are done or at the deadline.
void Play(std::vector<Room*> rooms, const Settings& settings, Tally& tally, Clock::time_point deadline,
          unsigned seed) {
    std::mt19937 random(seed);
    // Think times spread around the setting, so rooms do not fall into step: 1000 gives 500 to
    // 1501 ms.
    std::uniform_int_distribution<int> think(settings.thinkMs / 2, settings.thinkMs * 3 / 2 + 1);
    std::uniform_int_distribution<int> column(0, 6), row(0, 8);
    std::vector<double> delivery, keep;
    long repeated = 0, outOfOrder = 0, failed = 0, done = 0;
    while (Clock::now() < deadline) {
        bool busy = false, open = false;
        for (Room* room : rooms) {
            // Having written the last turn is not enough: the room is still polled until the other
            // seat has read it.
            if (room->turn >= settings.turns && !room->waiting) continue;
            open = true;
            for (int s = 0; s < 2; ++s) {
                for (const NatsRoom::Received& received : room->seats[s].room->Poll()) {
                    busy = true;
                    auto action = haOnlineAction::Decode(received.data);
                    if (!action) continue;
                    // Each seat keeps its own count for both sides, since a seat may also read
                    // back what it wrote itself.
                    uint32_t& seen = room->seats[s].seen[action->side];
                    if (action->sequence <= seen) {
                        ++repeated;
                        continue;
                    }
                    // A gap counts once and moves the mark on: after 5, reading 7 adds one here,
                    // and a late 6 is then counted as repeated.
                    if (action->sequence != seen + 1) ++outOfOrder;
                    seen = action->sequence;
                    // Only the other seat's reading completes a turn. The reader acts next, which
                    // is what makes the sides alternate.
                    if (s != action->side && room->waiting) {
                        // Measured from before the write began, so it includes the time to publish
                        // and the wait until this loop polls the room again. Both ends use one
                        // clock, as both players live in this process.
                        delivery.push_back(std::chrono::duration<double, std::milli>(Clock::now() - room->sentAt).count());
                        room->waiting = false;
                        room->toAct = s;
                        room->due = Clock::now() + std::chrono::milliseconds(think(random));
                        ++done;
                        ++delivered;
                    }
                }
            }
            if (!room->waiting && room->turn < settings.turns && Clock::now() >= room->due) {
                busy = true;
                Seat& seat = room->seats[room->toAct];
                haOnlineAction action;
                action.side = room->toAct;
                // The seat's count moves on only after a successful write, so a retry carries the
                // same sequence and a failure leaves no gap for the readers.
                action.sequence = seat.written + 1;
                action.turn = static_cast<uint32_t>(room->turn + 1);
                action.kind = haOnlineAction::Kind::Walk;
                action.ax = column(random);
                action.ay = row(random);
                const auto start = Clock::now();
                if (seat.room->Publish(kSides[room->toAct], action.MessageId(), action.Encode())) {
                    keep.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                    seat.written = action.sequence;
                    room->sentAt = start;
                    room->waiting = true;
                    ++room->turn;
                } else {
                    // The turn is neither advanced nor handed over: the same seat tries again in
                    // 100 ms. This counts attempts, so one turn can add several.
                    ++failed;
                    room->due = Clock::now() + std::chrono::milliseconds(100);
                }
            }
        }
        // Also ends a thread at once when it was given no rooms, as happens with more threads than
        // rooms.
        if (!open) break;
        // Sleeps only after a pass that neither read nor wrote, so waiting rooms do not spin the
        // processor and busy ones are not delayed.
        if (!busy) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A turn still in flight when the loop ends, at the deadline, counts as lost.
    long lost = 0;
    for (Room* room : rooms) lost += room->waiting ? 1 : 0;
    std::lock_guard<std::mutex> hold(tally.lock);
    tally.delivery.insert(tally.delivery.end(), delivery.begin(), delivery.end());
    tally.keep.insert(tally.keep.end(), keep.begin(), keep.end());
    tally.repeated += repeated;
    tally.outOfOrder += outOfOrder;
    tally.failedWrites += failed;
    tally.lost += lost;
    tally.turnsDone += done;
}

// Every flag takes a value. Text that is no number reads as 0, which the last check refuses for
// the settings that must be positive.
bool Parse(int argc, char** argv, Settings& s) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        if (flag == "--url") s.url = value;
        else if (flag == "--rooms") s.rooms = std::atoi(value);
        else if (flag == "--turns") s.turns = std::atoi(value);
        else if (flag == "--think-ms") s.thinkMs = std::atoi(value);
        else if (flag == "--threads") s.threads = std::atoi(value);
        else if (flag == "--replicas") s.replicas = std::atoi(value);
        else if (flag == "--seconds") s.seconds = std::atoi(value);
        else if (flag == "--server-pid") s.serverPids.push_back(std::atoi(value));
        else if (flag == "--kill-pid") s.killPid = std::atoi(value);
        else return false;
    }
    return s.rooms > 0 && s.turns > 0 && s.thinkMs >= 0 && s.threads > 0 && s.replicas > 0 && s.seconds > 0;
}

}  // namespace

// Opens all rooms, plays them on the player threads while a sampler watches the servers, then
// reports. The exit status is 0 when nothing was lost or out of order, 1 when something was or a
// room did not open, 2 for bad arguments.
int main(int argc, char** argv) {
    Settings settings;
    if (!Parse(argc, argv, settings)) {
        std::fprintf(stderr,
                     "usage: ha-online-load [--url URL] [--rooms N] [--turns N] [--think-ms MS] [--threads N] "
                     "[--replicas N] [--seconds S] [--server-pid PID]... [--kill-pid PID]\n");
        return 2;
    }
    std::vector<std::unique_ptr<Room>> rooms;
    for (int r = 0; r < settings.rooms; ++r) {
        rooms.push_back(std::make_unique<Room>());
        // The process id keeps loads running side by side on one machine out of each other's
        // rooms.
        rooms.back()->name = "LOAD" + std::to_string(getpid()) + "R" + std::to_string(r);
        // Staggers the first turns over one think time: at 1000 ms, room 1200 starts 200 ms in.
        // The maximum avoids a division by zero when the think time is 0.
        rooms.back()->due = Clock::now() + std::chrono::milliseconds(r % std::max(1, settings.thinkMs));
    }
    // Rooms are opened by many hands at once: one after another, a cluster's stream replicas
    // take minutes to make for hundreds of rooms.
    const auto openStart = Clock::now();
    std::atomic<size_t> nextRoom{0};
    std::atomic<int> unopened{0};
    std::vector<std::thread> openers;
    for (int t = 0; t < 4 * settings.threads; ++t)
        openers.emplace_back([&] {
            // The atomic increment hands each index to one opener only; an index past the end
            // stops that opener.
            for (size_t r; (r = nextRoom++) < rooms.size();)
                for (int s = 0; s < 2; ++s) {
                    std::string error;
                    rooms[r]->seats[s].room = NatsRoom::Open(
                        {.url = settings.url, .room = rooms[r]->name, .replicas = settings.replicas}, &error);
                    if (!rooms[r]->seats[s].room) ++unopened;
                }
        });
    for (std::thread& opener : openers) opener.join();
    // Play uses both seats' connections without checking them, so a single missing one ends the
    // run here.
    if (unopened > 0) {
        std::fprintf(stderr, "%d seats could not open their rooms\n", unopened.load());
        return 1;
    }
    // Moves each room's stagger from the start of opening to now. Otherwise the offsets would have
    // run out while the rooms opened, and all would write at once.
    for (auto& room : rooms) room->due = Clock::now() + (room->due - openStart);
    const double openSeconds = std::chrono::duration<double>(Clock::now() - openStart).count();

    // Readings before play, subtracted at the end so that the CPU spent on opening the rooms is
    // not counted.
    std::vector<double> cpuStart(settings.serverPids.size());
    std::vector<long> rssMax(settings.serverPids.size(), 0);
    for (size_t i = 0; i < settings.serverPids.size(); ++i) Sample(settings.serverPids[i], cpuStart[i], rssMax[i]);
    std::atomic<bool> playing{true};
    std::thread sampler([&] {
        // 500 rooms of 40 turns give 10000. Widened before multiplying, so large loads do not
        // overflow an int where long is wider.
        const long half = static_cast<long>(settings.rooms) * settings.turns / 2;
        bool killed = false;
        while (playing) {
            if (settings.killPid > 0 && !killed && delivered >= half) {
                killed = true;
                ::kill(settings.killPid, SIGKILL);
                std::printf("killed server %d after %ld turns\n", settings.killPid, delivered.load());
            }
            // Keeps the highest memory seen. A server that has gone fails the sample and keeps its
            // earlier peak.
            for (size_t i = 0; i < settings.serverPids.size(); ++i) {
                double cpu;
                long rss = 0;
                if (Sample(settings.serverPids[i], cpu, rss)) rssMax[i] = std::max(rssMax[i], rss);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    });

    Tally tally;
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(settings.seconds);
    std::vector<std::thread> players;
    for (int t = 0; t < settings.threads; ++t) {
        std::vector<Room*> share;
        // Deals the rooms out like cards: with 8 threads, thread 0 takes rooms 0, 8, 16 and so on.
        // No room lands in two shares, which the unlocked Room relies on.
        for (size_t r = static_cast<size_t>(t); r < rooms.size(); r += static_cast<size_t>(settings.threads))
            share.push_back(rooms[r].get());
        // A fixed seed for each thread repeats its sequence of random draws from run to run,
        // though timing still varies.
        players.emplace_back(Play, share, std::cref(settings), std::ref(tally), deadline, 1000u + static_cast<unsigned>(t));
    }
    for (std::thread& player : players) player.join();
    // Taken before the sampler is joined, since that may wait out its last 250 ms sleep and would
    // lower the rates.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    playing = false;
    sampler.join();

    std::printf("rooms %d, players %d, turns a room %d, think %d ms, replicas %d\n", settings.rooms, 2 * settings.rooms,
                settings.turns, settings.thinkMs, settings.replicas);
    std::printf("opened in %.1f s; played %.1f s; turns delivered %ld (%.0f a second)\n", openSeconds, seconds,
                tally.turnsDone, static_cast<double>(tally.turnsDone) / seconds);
    std::printf("turn to the other device: p50 %.2f ms, p99 %.2f ms, worst %.1f ms\n", Percentile(tally.delivery, 0.5),
                Percentile(tally.delivery, 0.99), Percentile(tally.delivery, 1.0));
    std::printf("write kept by the server: p50 %.2f ms, p99 %.2f ms, worst %.1f ms\n", Percentile(tally.keep, 0.5),
                Percentile(tally.keep, 0.99), Percentile(tally.keep, 1.0));
    std::printf("lost %ld, repeated %ld, out of order %ld, writes given up %ld\n", tally.lost, tally.repeated,
                tally.outOfOrder, tally.failedWrites);
    for (size_t i = 0; i < settings.serverPids.size(); ++i) {
        double cpu = cpuStart[i];
        long rss = 0;
        const bool alive = Sample(settings.serverPids[i], cpu, rss);
        // CPU is a share of one core: 30 CPU seconds over 60 seconds of play print 50 %, and a
        // server using several cores can pass 100 %.
        std::printf("server %d: %s CPU %.0f %% of a core, memory up to %.1f MB\n", settings.serverPids[i],
                    alive ? "" : "(gone before the end)", alive ? 100.0 * (cpu - cpuStart[i]) / seconds : 0.0,
                    static_cast<double>(rssMax[i]) / 1024.0);
    }
    // Repeated turns and failed writes are reported but do not fail the run: the readers skip the
    // first and the writers retry the second.
    const bool clean = tally.lost == 0 && tally.outOfOrder == 0;
    rooms.clear();
    return clean ? 0 : 1;
}
