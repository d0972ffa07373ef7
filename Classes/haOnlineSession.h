#pragma once
#include <memory>
#include <string>

#include "haOnlineMatch.h"
#include "haRoomLink.h"
#include "haSingleton.h"

// The game's one online match, across the screens it passes through: the choice of a battle
// to offer, the room, the waiting, the battle, the results and a rematch. It owns the room link
// (made for this platform, reaching the configured room service) and the match over it.
class haOnlineSession : public haSingleton<haOnlineSession> {
public:
    // The room service's address: the one last set (--server), kept in the data folder; empty
    // when none was, for the platform's own.
    static std::string ServerUrl();
    // Sets and keeps it; false (logged) for what is no http(s) address.
    static bool SetServerUrl(const std::string& url);

    // Create was chosen: the quick game's screens choose the battle to offer.
    void BeginChoosing() { choosing = true; }
    void StopChoosing() { choosing = false; }
    bool IsChoosing() const { return choosing; }
    // Where a quick game would start its battle: offers the chosen one in a new room instead and
    // shows the waiting screen. False when no online battle is being chosen.
    bool OfferChosenBattle();
    // Into the room of a friend's code; shows the waiting screen.
    void Join(const std::string& code);
    // A battle this device was in and may come back to (Continue).
    bool CanRejoin();
    bool Rejoin();
    // The code this program was opened with (--join, a followed link), once.
    std::string TakeInvitedCode();

    // The match, while one is on (from a room asked for to Leave).
    haOnlineMatch* Match() { return match.get(); }
    haRoomLink* Link() { return link.get(); }
    bool IsInBattle() const;
    // The agreed battle into the settings and onto the game screen.
    void StartBattle();
    // After a battle its rules ended: asks the friend for another, sides swapped, and waits.
    void Rematch();
    // Ends the match here, closing the room; back to the main menu is the caller's.
    void Leave();
    // Leaves the battle without ending it: the room is closed here, the record and the seat
    // kept, so Continue comes back into it (and the friend may claim the win meanwhile).
    void Suspend();
    // The rejoin record's file, beside the profile.
    static std::string RecordPath();

private:
    haRoomLink& EnsureLink();
    haOnlineMatch& NewMatch();

    bool choosing = false;
    std::unique_ptr<haRoomLink> link;
    std::unique_ptr<haOnlineMatch> match;
};
