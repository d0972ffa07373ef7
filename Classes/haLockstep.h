#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "haActionSequencer.h"
#include "haOnlineAction.h"

class haGameController;
class haGameModel;

// Keeps one online battle in step on this device: every action the person here plays goes out
// as a line, stamped with the side's sequence, the turn and the battle's fingerprints before and
// after it; every line from the other device is checked and played through the turn controller
// as its touches would be, once the battle reaches the turn it was played in. An action the
// rules do not allow ends the battle as refused, a fingerprint that differs as out of step. The
// rules know nothing of how the lines travel.
class haLockstep {
public:
    enum class Status { Playing, Refused, OutOfStep };
    // A person here has this long for a turn; the last seconds of it are told, then the turn
    // passes, so a player who walked away does not hold the other one for ever.
    static constexpr float kTurnSeconds = 90.0f;
    static constexpr float kWarningSeconds = 15.0f;
    using Send = std::function<void(const haOnlineAction& action)>;

    // `localSide` is the side played here (haBeing::Side), or -1 when both come from afar (a
    // replay of a room's lines). The other side is set remote on the controller.
    haLockstep(int localSide, Send send);

    // Hooks into the live battle's controller: its remote side, its actions and its turn
    // starts (chained before whatever turn-start hook it has).
    void Attach(haGameController& controller);
    // A line from the room, in the room's order. Lines of this device's own side come back too
    // and are dropped, unless it is catching up.
    void Receive(const std::string& line);
    // A device that comes back into a battle it had lost: its own side's lines in the room are
    // played too, as it sent them, until CaughtUp says the room has nothing more; from the first
    // turn of its own after that, its person plays again.
    void Rejoin(haGameController& controller);
    void CaughtUp() { caughtUp = true; }
    // Each frame, after the controller's: plays the other side's next action when the battle
    // waits for it and the action has come; counts the person's turn here and passes it when
    // its time is out.
    Status Update(haGameController& controller, haGameModel& model, float dt);
    // Seconds left of the turn of the person here; negative when the turn is not theirs.
    float SecondsLeft() const { return localTurn ? kTurnSeconds - turnSeconds : -1.0f; }
    bool IsTimeRunningOut() const { return localTurn && SecondsLeft() <= kWarningSeconds; }

    Status GetStatus() const { return status; }
    // What went wrong, in a line for the log and the notice.
    const std::string& Problem() const { return problem; }
    haActionSequencer& Sequencer() { return sequencer; }
    // How many actions of the person here went out.
    uint32_t Sent() const { return localSide == 0 || localSide == 1 ? written[localSide] : 0; }

private:
    void OnTurnStart(haGameModel& model);
    void OnLocalAction(haOnlineAction action, haGameModel& model);
    Status Fail(Status why, const std::string& what);

    int localSide;
    Send send;
    haActionSequencer sequencer;
    uint32_t written[2] = {0, 0};
    int turnStarted = 0;
    uint64_t turnStartFingerprint = 0;
    bool localTurn = false;
    float turnSeconds = 0.0f;
    bool catchingUp = false;
    bool caughtUp = false;
    Status status = Status::Playing;
    std::string problem;
};
