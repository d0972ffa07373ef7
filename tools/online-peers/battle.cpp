// One device of an online battle, headless: the battle of --seed, this device's side played by
// a simulated person (random legal touches, as ha-sim's), the other side's actions read from the
// room and played as the other device sent them. At the end it prints one line, the same on
// both devices when they stayed in step:
//   end won|cap|stalled winner humans|afoul turns N fingerprint HEX status playing|refused|outofstep
//
//   ha-online-battle --url URL --room NAME --side humans|afoul --seed N
//                    [--mode killall|killking|captureflag] [--mission M] [--max-turns N]
//                    [--rejoin yes] [--stop-after N] [--replicas N] [--think-ms N]
// --stop-after N ends this process after it has written N actions, as a killed device would;
// --rejoin comes back into the room's battle: everything in the room is played again, this
// device's own actions as it sent them, before its person plays on; --think-ms N has the person
// think that long before each of its actions, so a battle lasts long enough to lose a server in.
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "BattleRunner.h"
#include "NatsRoom.h"
#include "core/Assets.h"
#include "haGameController.h"
#include "haGameModel.h"
#include "haLockstep.h"
#include "haResourceManager.h"

namespace {

// How long the other device may stay silent on its turn before this one gives up.
constexpr int kPatienceMs = 30000;

const char* SideName(int side) { return side == 0 ? "humans" : "afoul"; }

const char* EndName(BattleOutcome::End end) {
    switch (end) {
        case BattleOutcome::End::Won: return "won";
        case BattleOutcome::End::TurnCap: return "cap";
        case BattleOutcome::End::Stalled: return "stalled";
        case BattleOutcome::End::BadContent: return "badcontent";
    }
    return "?";
}

const char* StatusName(haLockstep::Status status) {
    switch (status) {
        case haLockstep::Status::Playing: return "playing";
        case haLockstep::Status::Refused: return "refused";
        case haLockstep::Status::OutOfStep: return "outofstep";
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    std::string url, room, modeName = "killall";
    int side = -1, mission = -1, maxTurns = 500, stopAfter = -1, replicas = 1, thinkMs = 0;
    uint64_t seed = 0;
    bool rejoin = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--url") url = value;
        else if (flag == "--room") room = value;
        else if (flag == "--side") side = value == "humans" ? 0 : value == "afoul" ? 1 : -2;
        else if (flag == "--seed") seed = std::strtoull(value.c_str(), nullptr, 10);
        else if (flag == "--mode") modeName = value;
        else if (flag == "--mission") mission = std::atoi(value.c_str());
        else if (flag == "--max-turns") maxTurns = std::atoi(value.c_str());
        else if (flag == "--rejoin") rejoin = value == "yes";
        else if (flag == "--replicas") replicas = std::atoi(value.c_str());
        else if (flag == "--think-ms") thinkMs = std::atoi(value.c_str());
        else if (flag == "--stop-after") stopAfter = std::atoi(value.c_str());
        else side = -2;
    }
    using Mode = haSettingsManager::Mode;
    const Mode mode = modeName == "killking" ? Mode::KillKing : modeName == "captureflag" ? Mode::CaptureFlag : Mode::KillAll;
    if (url.empty() || room.empty() || side < 0 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: ha-online-battle --url URL --room NAME --side humans|afoul --seed N [--mode M] "
                             "[--mission M] [--max-turns N] [--rejoin yes] [--stop-after N] [--replicas N] [--think-ms N]\n");
        return 2;
    }
    eng::Assets::setExecutablePath(argv[0]);
    haResourceManager::Instance();

    std::string error;
    auto connection = NatsRoom::Open({.url = url, .room = room, .replicas = replicas}, &error);
    if (!connection) {
        std::fprintf(stderr, "ha-online-battle: %s\n", error.c_str());
        return 1;
    }
    haLockstep lockstep(side, [&](const haOnlineAction& action) {
        if (thinkMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(thinkMs));
        if (!connection->Publish(SideName(side), action.MessageId(), action.Encode()))
            std::fprintf(stderr, "ha-online-battle: action %u was not kept by the server\n", action.sequence);
        if (stopAfter >= 0 && static_cast<int>(action.sequence) >= stopAfter) std::_Exit(3);
    });
    const auto take = [&] {
        for (const NatsRoom::Received& received : connection->Poll()) {
            lockstep.Receive(received.data);
            if (received.pending == 0) lockstep.CaughtUp();
        }
    };

    BattleSetup setup;
    setup.mode = mode;
    setup.mission = mission;
    setup.seed = seed;
    setup.maxTurns = maxTurns;
    setup.overrideHumans = setup.overrideAfoul = true;
    setup.humans = setup.afoul = haSettingsManager::Player::Person;
    setup.takeBacks = false;
    setup.onBattleBegun = [&](haGameController& controller) {
        lockstep.Attach(controller);
        if (rejoin) lockstep.Rejoin(controller);
    };
    setup.onFrame = [&] {
        haGameController& controller = *haGameController::Instance();
        take();
        // The frames of this driver take no time: on the other device's turn, wait for it.
        for (int waited = 0; controller.IsAwaitingRemote() && lockstep.GetStatus() == haLockstep::Status::Playing;
             waited += 2) {
            const uint32_t applied = lockstep.Sequencer().Applied(1 - side);
            lockstep.Update(controller, *haGameModel::Instance());
            if (lockstep.Sequencer().Applied(1 - side) != applied || waited > kPatienceMs) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            take();
        }
    };
    const BattleOutcome outcome = BattleRunner().Run(setup);
    std::printf("end %s winner %s turns %d fingerprint %016" PRIx64 " status %s%s%s\n", EndName(outcome.end),
                SideName(static_cast<int>(outcome.winner)), outcome.turns, outcome.fingerprint,
                StatusName(lockstep.GetStatus()), lockstep.Problem().empty() ? "" : " ", lockstep.Problem().c_str());
    return lockstep.GetStatus() == haLockstep::Status::Playing ? 0 : 1;
}
