// One device of an online battle, headless. The device that makes the room offers a quick game
// (drawn from --seed) and its half of the seed; the one that joins checks that it can play that
// battle (same rules, same content) and answers with its own half, or refuses. Then each plays
// its side with a simulated person (random legal touches, as ha-sim's) and the other side's
// actions as the other device sent them. At the end it prints one line, the same on both
// devices when they stayed in step:
//   end won|cap|stalled winner humans|afoul turns N fingerprint HEX status playing|refused|outofstep
// or, when the setup was refused:
//   refused: why
//
//   ha-online-battle --url URL --room NAME --role make|join [--side humans|afoul] [--seed N]
//                    [--half N] [--mode killall|killking|captureflag] [--max-turns N]
//                    [--rejoin yes] [--stop-after N] [--replicas N] [--think-ms N] [--assets DIR]
// --side is the maker's; --half fixes this device's half of the seed (drawn otherwise);
// --stop-after N ends this process after it has written N actions, as a killed device would;
// --rejoin comes back into the room's battle: the setup and every action in the room are played
// again, this device's own as it sent them, before its person plays on; --think-ms N has the
// person think that long before each of its actions, so a battle lasts long enough to lose a
// server in; --assets reads another copy of the content.
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BattleRunner.h"
#include "NatsRoom.h"
#include "core/Assets.h"
#include "haGameController.h"
#include "haGameModel.h"
#include "haLockstep.h"
#include "haOnlineSetup.h"
#include "haRandom.h"
#include "haResourceManager.h"

namespace {

// How long the other device may stay silent before this one gives up.
constexpr int kPatienceMs = 30000;
constexpr const char* kRefused = "refused ";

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

struct Options {
    std::string url, room, role, mode = "killall", assets;
    int makerSide = 0, maxTurns = 500, stopAfter = -1, replicas = 1, thinkMs = 0;
    uint64_t seed = 1, half = 0;
    bool halfGiven = false, rejoin = false;
};

bool Parse(int argc, char** argv, Options& o) {
    if (argc % 2 == 0) return false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--url") o.url = value;
        else if (flag == "--room") o.room = value;
        else if (flag == "--role") o.role = value;
        else if (flag == "--side") o.makerSide = value == "afoul" ? 1 : 0;
        else if (flag == "--seed") o.seed = std::strtoull(value.c_str(), nullptr, 10);
        else if (flag == "--half") o.half = std::strtoull(value.c_str(), nullptr, 10), o.halfGiven = true;
        else if (flag == "--mode") o.mode = value;
        else if (flag == "--max-turns") o.maxTurns = std::atoi(value.c_str());
        else if (flag == "--rejoin") o.rejoin = value == "yes";
        else if (flag == "--stop-after") o.stopAfter = std::atoi(value.c_str());
        else if (flag == "--replicas") o.replicas = std::atoi(value.c_str());
        else if (flag == "--think-ms") o.thinkMs = std::atoi(value.c_str());
        else if (flag == "--assets") o.assets = value;
        else return false;
    }
    return !o.url.empty() && !o.room.empty() && (o.role == "make" || o.role == "join");
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: ha-online-battle --url URL --room NAME --role make|join [--side S] [--seed N] "
                             "[--half N] [--mode M] [--max-turns N] [--rejoin yes] [--stop-after N] [--replicas N] "
                             "[--think-ms N] [--assets DIR]\n");
        return 2;
    }
    eng::Assets::setExecutablePath(argv[0]);
    if (!o.assets.empty()) eng::Assets::setRoot(o.assets);
    haResourceManager::Instance();
    using Mode = haSettingsManager::Mode;
    const Mode mode = o.mode == "killking" ? Mode::KillKing : o.mode == "captureflag" ? Mode::CaptureFlag : Mode::KillAll;
    const bool maker = o.role == "make";
    if (!o.halfGiven) o.half = (static_cast<uint64_t>(std::random_device()()) << 32) | std::random_device()();

    std::string error;
    auto connection = NatsRoom::Open({.url = o.url, .room = o.room, .replicas = o.replicas}, &error);
    if (!connection) {
        std::fprintf(stderr, "ha-online-battle: %s\n", error.c_str());
        return 1;
    }
    const auto publish = [&](int side, const std::string& id, const std::string& line) {
        if (!connection->Publish(SideName(side), id, line))
            std::fprintf(stderr, "ha-online-battle: %s was not kept by the server\n", id.c_str());
    };

    // The setup: the maker's offer, then the joiner's answer. Whatever comes after them is the
    // battle's, and waits for it.
    std::optional<haOnlineSetup> offer, answer;
    std::vector<std::string> battleLines;
    bool caughtUp = false;
    int setupsSeen = 0;
    if (maker && !o.rejoin) {
        BattleSetup drawn;
        drawn.mode = mode;
        drawn.overrideHumans = drawn.overrideAfoul = true;
        drawn.humans = drawn.afoul = haSettingsManager::Player::Person;
        haRandom::SetSource(haRandom::Seeded(o.seed));
        BattleRunner::ApplySetup(drawn);
        haRandom::Reset();
        offer = haOnlineSetup::FromSettings(*haSettingsManager::Instance(), o.makerSide, o.half);
        publish(o.makerSide, "setup-offer", offer->Encode());
    }
    for (int waited = 0; !answer; waited += 2) {
        for (const NatsRoom::Received& received : connection->Poll()) {
            if (received.pending == 0) caughtUp = true;
            if (received.data.rfind(kRefused, 0) == 0) {
                std::printf("refused: %s\n", received.data.c_str() + std::char_traits<char>::length(kRefused));
                return 4;
            }
            // The first setup in the room is the maker's offer, the second the joiner's answer.
            auto setup = haOnlineSetup::Decode(received.data);
            if (!setup) {
                battleLines.push_back(received.data);
            } else if (setupsSeen++ == 0) {
                offer = setup;
                if (maker) continue;
                if (const std::string why = offer->Refusal(); !why.empty()) {
                    publish(1 - offer->makerSide, "setup-answer", kRefused + why);
                    std::printf("refused: %s\n", why.c_str());
                    return 4;
                }
                if (!o.rejoin) {
                    haOnlineSetup mine = *offer;
                    mine.joinerHalf = o.half;
                    publish(1 - offer->makerSide, "setup-answer", mine.Encode());
                }
            } else {
                answer = setup;
            }
        }
        if (answer) break;
        if (waited > kPatienceMs) {
            std::fprintf(stderr, "ha-online-battle: no setup came\n");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    haOnlineSetup agreed = *offer;
    agreed.joinerHalf = answer->joinerHalf;
    if (agreed.Encode() != answer->Encode()) {
        std::printf("refused: the answer is not the battle offered\n");
        return 4;
    }
    const int side = maker ? agreed.makerSide : 1 - agreed.makerSide;

    haLockstep lockstep(side, [&](const haOnlineAction& action) {
        if (o.thinkMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(o.thinkMs));
        publish(side, action.MessageId(), action.Encode());
        if (o.stopAfter >= 0 && static_cast<int>(action.sequence) >= o.stopAfter) std::_Exit(3);
    });
    const auto take = [&] {
        for (const NatsRoom::Received& received : connection->Poll()) {
            lockstep.Receive(received.data);
            if (received.pending == 0) lockstep.CaughtUp();
        }
    };

    BattleSetup setup;
    setup.mode = mode;
    setup.maxTurns = o.maxTurns;
    setup.overrideHumans = setup.overrideAfoul = true;
    setup.humans = setup.afoul = haSettingsManager::Player::Person;
    setup.takeBacks = false;
    // The simulated persons of both devices differ by side, the same in every run of one seed.
    setup.seed = o.seed * 2 + static_cast<uint64_t>(side);
    setup.arrange = [&](haSettingsManager& settings) { agreed.ApplyTo(settings); };
    setup.battleSeed = agreed.BattleSeed();
    setup.onBattleBegun = [&](haGameController& controller) {
        lockstep.Attach(controller);
        if (o.rejoin) lockstep.Rejoin(controller);
        for (const std::string& line : battleLines) lockstep.Receive(line);
        if (caughtUp) lockstep.CaughtUp();
    };
    setup.onFrame = [&] {
        haGameController& controller = *haGameController::Instance();
        take();
        // The frames of this driver take no time: on the other device's turn, wait for it.
        for (int waited = 0; controller.IsAwaitingRemote() && lockstep.GetStatus() == haLockstep::Status::Playing;
             waited += 2) {
            const uint32_t applied = lockstep.Sequencer().Applied(controller.GetSide());
            lockstep.Update(controller, *haGameModel::Instance(), BattleRunner::kFrame);
            if (lockstep.Sequencer().Applied(controller.GetSide()) != applied || !controller.IsAwaitingRemote() ||
                waited > kPatienceMs)
                break;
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
