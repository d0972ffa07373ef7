#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "haLockstep.h"
#include "haOnlineSetup.h"

class haRoomLink;
class haGameController;
class haGameModel;

// One online match with a friend over a room link, from the room to the end: the room is made
// or joined, the maker offers the battle and its half of the seed, the joiner checks it can play
// it and answers with its own half (or refuses), the battle is kept in step by a haLockstep, and
// after the end both may play again with sides swapped. While a battle is on, a small record of
// it (room, side, setup, where the battle starts in the room; never a credential) is kept in
// the game's storage, so a device that lost the battle comes back into it and plays the turns
// made meanwhile again before its person plays on.
//
// Each round after the first has its lines marked with its number, so a rematch's lines never
// mix with the battle before it in the room.
class haOnlineMatch {
public:
    enum class Phase {
        Opening,           // asking for a seat, connecting
        WaitingForFriend,  // the room is made and the offer is in it; nobody answered yet
        Agreeing,          // the joiner reads the offer
        Ready,             // both agree: the battle may begin (BeginBattle)
        Playing,
        Ended,             // see GetEnd
    };
    enum class End {
        None,
        Finished,          // the battle's rules decided it (Winner)
        Refused,           // the setup or an action was refused; Problem says why
        OutOfStep,         // the two battles differ; Problem says where
        Claimed,           // this player claimed the win after the other was away too long
        ClaimedByOpponent,
        GaveUp,            // this player gave up
        OpponentGaveUp,
        LinkFailed,        // the room could not be reached; Problem says why
    };
    // How long the other device may be unheard before it counts as away, and before the
    // player here may claim the win.
    static constexpr double kAwaySeconds = 10.0;
    static constexpr double kClaimSeconds = 180.0;

    // `recordPath` is where the rejoin record is kept (empty: nowhere, no rejoin after a restart).
    haOnlineMatch(haRoomLink& link, std::string recordPath, double claimSeconds = kClaimSeconds);

    // A new room; `offer` is the battle (its makerSide the side played here, its makerHalf ours).
    void Create(const haOnlineSetup& offer);
    // The room of a friend's code; `half` is this player's half of the seed.
    void Join(const std::string& code, uint64_t half);
    // Back into the battle of the kept record; false when there is none (or it is damaged).
    bool Rejoin();
    // Whether a record of a battle in progress is kept.
    bool HasRecord() const;

    // Each frame: takes what the room delivered, and moves the handshake on.
    Phase Update();
    // Each frame of the battle, after the controller's own: the other side's actions, the
    // clock, the opponent's presence.
    void UpdateBattle(haGameController& controller, haGameModel& model, float dt);
    // The battle was set up from Agreed(): hooks the lockstep into its controller.
    void BeginBattle(haGameController& controller);
    // The battle's rules decided it.
    void Finish(int winner);

    // Seconds since the other device was last heard (0 while it is heard, or was never heard).
    double OpponentSilence() const;
    bool IsOpponentAway() const { return OpponentSilence() >= kAwaySeconds; }
    bool CanClaimWin() const;
    void ClaimWin();
    void GiveUp();
    // After the end: asks for another battle, sides swapped; the match goes back to Agreeing
    // (or WaitingForFriend on the room maker's device) once both asked. `half` is the new half.
    void AskRematch(uint64_t half);
    bool HasAskedRematch() const { return askedHere; }
    bool OpponentAskedRematch() const { return rematchAsked[1 - localSeat]; }
    // Closes the room and drops the record.
    void Leave();

    Phase GetPhase() const { return phase; }
    End GetEnd() const { return end; }
    int Winner() const { return winner; }
    const std::string& Problem() const { return problem; }
    std::string RoomCode() const;
    // The agreed battle (valid from Ready on).
    const haOnlineSetup& Agreed() const { return agreed; }
    // The side played here (haBeing::Side); -1 before it is known.
    int LocalSide() const { return localSide; }
    int Round() const { return round; }
    bool IsRejoining() const { return rejoining; }
    haLockstep* Lockstep() { return lockstep.get(); }
    bool HasBattleBegun() const { return lockstep != nullptr; }

private:
    // Seat 0 made the room, seat 1 joined it; the sides they play swap with each round.
    int SideOf(int seat) const { return round % 2 == 0 ? SeatZeroSide(seat) : 1 - SeatZeroSide(seat); }
    int SeatZeroSide(int seat) const { return seat == 0 ? firstMakerSide : 1 - firstMakerSide; }
    void Take(const std::string& line, uint64_t sequence);
    void TakeSetup(const haOnlineSetup& setup, int seat, uint64_t sequence);
    void Write(const std::string& id, const std::string& line);
    // The server drops a second message of one id: what both seats may write is told apart.
    std::string SeatId(const char* what) const { return std::string(what) + "-" + std::to_string(localSeat); }
    void Offer();
    void Agree(const haOnlineSetup& answer, uint64_t sequence);
    void Stop(End why, const std::string& what);
    void KeepRecord(uint64_t battleFrom) const;
    void DropRecord() const;
    void NextRound();

    haRoomLink& link;
    std::string recordPath;
    double claimSeconds;
    Phase phase = Phase::Opening;
    End end = End::None;
    int winner = -1;
    std::string problem;
    int localSeat = 0;
    int firstMakerSide = 0;
    int localSide = -1;
    int round = 0;
    bool rejoining = false;
    uint64_t myHalf = 0;
    uint64_t rematchHalf = 0;
    int setupsSeen = 0;
    bool askedHere = false;
    bool rematchAsked[2] = {false, false};
    double battleSeconds = 0.0;
    std::optional<haOnlineSetup> offer;
    haOnlineSetup agreed;
    // Battle lines that came before the battle began, and whether the room had nothing more.
    std::vector<std::string> early;
    bool caughtUp = false;
    std::unique_ptr<haLockstep> lockstep;
};
