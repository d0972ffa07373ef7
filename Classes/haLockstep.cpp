/*
 * Runs an online battle by exchanging actions instead of board states, checking at each step that
 * the boards still agree. The controller's turn-start hook records the turn and its fingerprint,
 * and a local action is stamped with them and sent. Incoming lines are decoded and queued in the
 * sequencer; Update plays at most one per call, comparing turn and fingerprints around it. The
 * first mismatch goes through Fail, after which nothing more is sent, queued or played.
 */
#include "haLockstep.h"

#include "core/Log.h"
#include "haBattleSave.h"
#include "haGameController.h"
#include "haGameModel.h"

haLockstep::haLockstep(int side, Send sender) : localSide(side), send(std::move(sender)) {}

void haLockstep::Attach(haGameController& controller) {
    for (int side = 0; side < 2; ++side) controller.SetRemote(side, side != localSide);
    controller.SetActionHook([this](const haOnlineAction& action) { OnLocalAction(action, *haGameModel::Instance()); });
    // Read before the new hook replaces it, so the earlier one still runs, after the turn's
    // fingerprint is taken.
    std::function<void()> before = controller.GetTurnStartHook();
    controller.SetTurnStartHook([this, before] {
        OnTurnStart(*haGameModel::Instance());
        if (before) before();
    });
}

void haLockstep::OnTurnStart(haGameModel& model) {
    turnStarted = model.turn;
    turnStartFingerprint = haBattleSave::Fingerprint(model);
    const haBeing* acting = model.queue.GetBeingFromQueue();
    // While catching up, the local side's turns are replayed from the room, so they do not start
    // the person's clock.
    localTurn = !catchingUp && acting && static_cast<int>(acting->GetSide()) == localSide;
    turnSeconds = 0.0f;
}

void haLockstep::OnLocalAction(haOnlineAction action, haGameModel& model) {
    localTurn = false;
    if (status != Status::Playing) return;
    // Incremented first, so a side's first action is number 1. The turn and the first fingerprint
    // were kept from the turn's start; the second is taken now.
    action.sequence = ++written[action.side == 0 ? 0 : 1];
    action.turn = static_cast<uint32_t>(turnStarted);
    action.fingerprintBefore = turnStartFingerprint;
    action.fingerprintAfter = haBattleSave::Fingerprint(model);
    send(action);
}

void haLockstep::Receive(const std::string& line) {
    if (status != Status::Playing) return;
    std::string why;
    auto action = haOnlineAction::Decode(line, &why);
    if (!action) {
        Fail(Status::Refused, "a message that is no action (" + why + ")");
        return;
    }
    if (action->side == localSide && !catchingUp) return;
    if (sequencer.Offer(*action) == haActionSequencer::Offered::TooFarAhead)
        Fail(Status::Refused, "action " + std::to_string(action->sequence) + " came far ahead of its turn");
}

void haLockstep::Rejoin(haGameController& controller) {
    catchingUp = true;
    caughtUp = false;
    if (localSide == 0 || localSide == 1) controller.SetRemote(localSide, true);
}

haLockstep::Status haLockstep::Update(haGameController& controller, haGameModel& model, float dt) {
    if (status != Status::Playing) return status;
    if (localTurn) {
        turnSeconds += dt;
        if (turnSeconds >= kTurnSeconds) {
            // Cleared before Pass, so the clock cannot run out twice for one turn.
            localTurn = false;
            controller.Pass();
        }
        return status;
    }
    if (!controller.IsAwaitingRemote()) return status;
    const int side = controller.GetSide();
    auto next = sequencer.TakeNext(side);
    if (!next) {
        if (catchingUp && caughtUp && side == localSide) {
            // Everything this device had played is played again: its person takes over.
            catchingUp = false;
            // Numbering goes on from what was replayed: after action 7, the next one sent is 8.
            written[side == 0 ? 0 : 1] = sequencer.Applied(side);
            controller.SetRemote(side, false);
            // OnTurnStart left this false while catching up, so the clock starts here, with the
            // full time.
            localTurn = true;
            turnSeconds = 0.0f;
        }
        return status;
    }
    const std::string named = "action " + std::to_string(next->sequence) + " of turn " + std::to_string(next->turn);
    if (static_cast<int>(next->turn) != model.turn)
        return Fail(Status::OutOfStep, named + " arrived at turn " + std::to_string(model.turn));
    // Checked before playing, so battles that had already parted are told from ones this action
    // splits.
    if (next->fingerprintBefore != turnStartFingerprint)
        return Fail(Status::OutOfStep, named + ": the battles differed before it");
    if (!controller.PlayAction(*next)) return Fail(Status::Refused, named + " is not one the rules allow");
    if (next->fingerprintAfter != haBattleSave::Fingerprint(model))
        return Fail(Status::OutOfStep, named + ": the battles differ after it");
    return status;
}

haLockstep::Status haLockstep::Fail(Status why, const std::string& what) {
    status = why;
    problem = what;
    eng::Log::error("online battle %s: %s", why == Status::Refused ? "refused" : "out of step", what.c_str());
    return status;
}
