#pragma once
#include <optional>
#include <string>

#include "NatsRoom.h"

// The room service as the desktop asks it: a new room for the side a player chose, or the
// other seat of a room whose code a friend gave. What comes back is the seat's credentials
// for the message server; they are kept in memory only.
class RoomService {
public:
    struct Seat {
        std::string room;
        std::string side;
        NatsRoom::Credentials credentials;
        // The message server's address(es) the service named, comma-separated; empty when it named none.
        std::string server;
    };

    explicit RoomService(std::string serviceUrl) : url(std::move(serviceUrl)) {}

    std::optional<Seat> Create(const std::string& side, std::string* error) const;
    std::optional<Seat> Join(const std::string& code, std::string* error) const;

    // A code as a person may type it: spaces dropped, lower case raised; empty when it cannot be one.
    static std::string NormalisedCode(const std::string& typed);

private:
    std::optional<Seat> Ask(const std::string& path, std::string* error) const;

    std::string url;
};
