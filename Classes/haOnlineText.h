#pragma once
#include <string>

class haOnlineMatch;

// What an online match's state says to the player, as the game's string ids (in every
// language); the detail behind a refusal or a failure stays in the log.
class haOnlineText {
public:
    // The line of the waiting screen: what the match waits for, or why it cannot go on.
    static int Waiting(const haOnlineMatch* match);
    // The notice of a battle that ended otherwise than by its rules; 0 when it did not.
    static int Ending(const haOnlineMatch& match);
    // Why the room or the battle was refused, from the words of the service or the other device.
    static int Refusal(const std::string& problem);
};
