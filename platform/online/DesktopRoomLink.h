#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "NatsRoom.h"
#include "RoomService.h"
#include "haRoomLink.h"

// The desktop's room link: the room service seats this player, the message server carries the
// room. Whatever waits on the network (the service's answer, connecting, a write's
// acknowledgement) runs on a worker thread of the link's own, one job after another, so writes
// leave in the order given and no frame waits.
class DesktopRoomLink : public haRoomLink {
public:
    struct Options {
        // The room service. Empty: no service seats anyone, and the link goes straight to
        // `server` into the room `room` on the side `side` (an open server: headless devices,
        // tests).
        std::string serviceUrl;
        std::string server;
        std::string room;
        std::string side;
        int replicas = 1;
        // Where the seat is kept for Rejoin, readable by its owner only; empty: in memory only.
        std::string seatFile;
        int heartbeatMs = 2000;
    };

    explicit DesktopRoomLink(Options options);
    // Waits for the writes already given (each bounded by the server's patience), then closes.
    ~DesktopRoomLink() override;
    DesktopRoomLink(const DesktopRoomLink&) = delete;
    DesktopRoomLink& operator=(const DesktopRoomLink&) = delete;

    void Create(const std::string& side) override;
    void Join(const std::string& code) override;
    void Rejoin(uint64_t fromSequence) override;
    bool HasKeptSeat() const override;
    void Leave() override;

    State GetState() const override;
    std::string Problem() const override;
    std::string GetRoom() const override;
    std::string GetSide() const override;

    void Publish(const std::string& messageId, const std::string& data) override;
    std::vector<Message> Poll() override;
    double SecondsSinceHeard(const std::string& side) const override;

    std::string InviteLink() const override { return {}; }
    bool ShareInvite(const std::string& text) override;
    // The code of the desktop's --join, handed out once, by whichever link asks first.
    std::string TakeInvitedCode() override;
    static void InviteWith(const std::string& code);

    // Blocks until every write given so far was kept or given up: a process about to end uses it.
    void WaitForWrites();

    // The seat file's form, apart so a damaged file is refused the same way everywhere.
    static std::string EncodeSeat(const RoomService::Seat& seat);
    static std::optional<RoomService::Seat> DecodeSeat(const std::string& text);

private:
    void Post(std::function<void()> job);
    void Work();
    // On the worker: asks the service (or not, without one), then opens the room.
    void Seat(std::function<std::optional<RoomService::Seat>(std::string*)> ask, uint64_t fromSequence);
    void Fail(const std::string& why);
    bool KeepSeat(const RoomService::Seat& seat);
    std::optional<RoomService::Seat> KeptSeat(std::string* why) const;

    const Options options;
    mutable std::mutex lock;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    bool working = false;
    bool stopping = false;
    State state = State::Idle;
    std::string problem;
    std::string room, side;
    // Made and dropped on the worker; read by Poll and SecondsSinceHeard under `lock`.
    std::shared_ptr<NatsRoom> connection;
    std::thread worker;
};
