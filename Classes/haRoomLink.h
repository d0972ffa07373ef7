#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The game's way to an online room, whichever platform carries it: the desktop's client of the
// message server or the page's. Every call returns at once; what takes the network's time
// (asking the room service for a seat, opening the room, a write the server must acknowledge)
// goes on elsewhere, and the frame polls its outcome. The seat's credentials stay inside the
// link and the platform's own keeping: the game and its saves never hold them.
class haRoomLink {
public:
    enum class State {
        Idle,     // nothing asked yet, or the room was left
        Opening,  // asking the room service, or connecting to the room
        Open,     // the room's lines arrive and this side's go out
        Failed,   // see Problem
    };
    // One message of the room's stream, in the stream's order.
    struct Message {
        std::string side;  // "humans" or "afoul": whose subject it was written under
        std::string data;
        uint64_t sequence = 0;  // its place in the room's stream
        bool caughtUp = false;  // nothing more was in the stream when it was delivered
    };

    virtual ~haRoomLink() = default;

    // A new room, this player seated on `side`; the room's code is then GetRoom.
    virtual void Create(const std::string& side) = 0;
    // The other seat of the room a friend's code names.
    virtual void Join(const std::string& code) = 0;
    // The seat this device held last (kept by the platform, credentials and all), the room's
    // stream read on from `fromSequence`. Fails when no seat is kept.
    virtual void Rejoin(uint64_t fromSequence) = 0;
    // Whether a seat is kept to Rejoin.
    virtual bool HasKeptSeat() const = 0;
    // Closes the room and forgets the kept seat: the battle is over or given up.
    virtual void Leave() = 0;

    virtual State GetState() const = 0;
    // Why it failed, in a line for the log and a notice; never a secret.
    virtual std::string Problem() const = 0;
    // The room's code and the side seated here, once known (empty before).
    virtual std::string GetRoom() const = 0;
    virtual std::string GetSide() const = 0;

    // Writes one line under this seat's side. Writes go out in the order given and are tried
    // again until the server keeps them; one it never keeps turns the link Failed.
    virtual void Publish(const std::string& messageId, const std::string& data) = 0;
    // What arrived since the last call.
    virtual std::vector<Message> Poll() = 0;
    // Seconds since the device of `side` last said it is in the room; negative when never.
    virtual double SecondsSinceHeard(const std::string& side) const = 0;

    // An address that opens the game straight into the room (the page's own, with the code),
    // or empty where the platform has none: the code alone is then the invitation.
    virtual std::string InviteLink() const = 0;
    // Hands the invitation on: the phone's share sheet, or the clipboard where there is none.
    // Tells whether it went anywhere.
    virtual bool ShareInvite(const std::string& text) = 0;
    // The room code this program was opened with (a followed invite link, or the desktop's
    // --join), once; empty when none.
    virtual std::string TakeInvitedCode() = 0;

    // The link of this build, reaching the room service at `serviceUrl` (empty: the platform's
    // default). Defined by the platform layer.
    static std::unique_ptr<haRoomLink> ForThisPlatform(const std::string& serviceUrl);
};
