#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// One online room on a message server (NATS with JetStream), as the desktop reaches it: the
// room's messages are a stream on the server, each side writes under a subject of its own, and
// a device that comes back reads on from the last sequence it applied. The server keeps the
// order, drops a message whose id it has seen, and keeps what it acknowledged across its own
// restarts and, clustered, across the loss of a node.
//
// The client library delivers on threads of its own; what arrives waits here until the game's
// frame takes it with Poll, so the game itself stays on one thread.
class NatsRoom {
public:
    // What the room service hands one player: a user the server trusts (its signed token and
    // the secret key it proves itself with) and the inbox prefix its permissions allow. Empty
    // on a server that asks no one.
    struct Credentials {
        std::string jwt;
        std::string seed;
        std::string inbox;
    };
    struct Options {
        // May name several servers of one cluster, separated by commas.
        std::string url;
        std::string room;
        // The first message this device has not applied.
        uint64_t fromSequence = 1;
        // A room made on a cluster keeps this many copies of its stream, so it outlives the
        // loss of a node.
        int replicas = 1;
        Credentials credentials{};
        // The side this device plays: it tells the room it is there every `heartbeatMs`, and
        // hears the other side do the same. Empty: a device that only watches.
        std::string presenceSide{};
        int heartbeatMs = 2000;
    };
    struct Received {
        std::string side;
        std::string data;
        uint64_t sequence = 0;  // the message's place in the room's stream
        uint64_t pending = 0;   // how many the stream held after it when it was delivered
    };

    // The room's stream is made if the server does not have it yet. The room and the sides are
    // letters and digits only: they become parts of the server's subject names, where a dot or
    // a wildcard would reach other rooms. Null, with the reason in `error`, when the room cannot
    // be opened.
    static std::unique_ptr<NatsRoom> Open(const Options& options, std::string* error);
    ~NatsRoom();
    NatsRoom(const NatsRoom&) = delete;
    NatsRoom& operator=(const NatsRoom&) = delete;

    // Writes one message under the side's subject and waits for the server to keep it. A
    // cluster that lost a node takes a few seconds to elect another, so an unacknowledged
    // write is tried again until `patienceMs` has passed. `duplicate` says the server had the
    // id already (a write retried after its acknowledgement was lost).
    bool Publish(const std::string& side, const std::string& messageId, const std::string& data,
                 bool* duplicate = nullptr, int patienceMs = 15000);
    // What arrived since the last call, in the stream's order.
    std::vector<Received> Poll();
    // The server of the cluster this device is on now, for the log.
    std::string ConnectedServer() const;
    // Seconds since the side's device was last heard in the room; negative when it never was.
    double SecondsSinceHeard(const std::string& side) const;

    static bool IsName(const std::string& name);

private:
    struct Client;
    NatsRoom();

    std::unique_ptr<Client> client;
    std::string room;
    std::mutex inboxLock;
    std::vector<Received> inbox;
    mutable std::mutex presenceLock;
    std::map<std::string, std::chrono::steady_clock::time_point> heard;
};
