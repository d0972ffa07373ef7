// One device of an online battle, headless. The device that makes the room offers a quick game
// (drawn from --seed) and its half of the seed; the one that joins checks that it can play that
// battle (same rules, same content) and answers with its own half, or refuses. Then each plays
// its side with a simulated person (random legal touches, as ha-sim's) and the other side's
// actions as the other device sent them. At the end of each battle it prints one line, the same
// on both devices when they stayed in step:
//   end won|cap|stalled|claimed winner humans|afoul turns N fingerprint HEX status playing|refused|outofstep
// or, when the setup was refused:
//   refused: why
//
//   ha-online-battle (--url URL --room NAME | --service URL) --role make|join [--code CODE]
//                    [--side humans|afoul] [--seed N] [--half N] [--mode killall|killking|captureflag]
//                    [--max-turns N] [--record FILE] [--rejoin yes] [--stop-after N] [--replicas N]
//                    [--think-ms N] [--claim-after S] [--rematches N] [--assets DIR]
// --url and --room go straight into a room of an open server; --service asks the room service
// for a seat instead: the maker prints "room CODE" on a line of its own as soon as it has it, the
// joiner takes the room of --code. --side is the maker's; --half fixes this device's half of the
// seed (drawn otherwise); --record keeps the battle's rejoin record there; --stop-after N ends
// this process after it has written N actions, as a killed device would; --rejoin comes back into
// the battle of the record: every action of the battle in the room is played again, this
// device's own as it sent them, before its person plays on; --think-ms N has the person think
// that long before each of its actions, so a battle lasts long enough to lose a server in;
// --claim-after S claims the win once the other device was unheard S seconds (180 in the game);
// --rematches N plays N more battles after the first, sides swapped each time; --assets reads
// another copy of the content.
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "BattleRunner.h"
#include "DesktopRoomLink.h"
#include "core/Assets.h"
#include "haGameController.h"
#include "haGameModel.h"
#include "haLockstep.h"
#include "haOnlineMatch.h"
#include "haOnlineSetup.h"
#include "haRandom.h"
#include "haResourceManager.h"

namespace {

// How long the other device may stay silent before this one gives up.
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

struct Options {
    std::string url, room, service, code, role, mode = "killall", assets, record;
    int makerSide = 0, maxTurns = 500, stopAfter = -1, replicas = 1, thinkMs = 0, rematches = 0;
    double claimAfter = haOnlineMatch::kClaimSeconds;
    uint64_t seed = 1, half = 0;
    bool halfGiven = false, rejoin = false;
};

bool Parse(int argc, char** argv, Options& o) {
    if (argc % 2 == 0) return false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--url") o.url = value;
        else if (flag == "--room") o.room = value;
        else if (flag == "--service") o.service = value;
        else if (flag == "--code") o.code = value;
        else if (flag == "--record") o.record = value;
        else if (flag == "--claim-after") o.claimAfter = std::atof(value.c_str());
        else if (flag == "--rematches") o.rematches = std::atoi(value.c_str());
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
    const bool direct = !o.url.empty() && !o.room.empty() && o.service.empty();
    const bool seated = o.url.empty() && !o.service.empty() && (o.role == "make" || !o.code.empty() || o.rejoin);
    return (direct || seated) && (o.role == "make" || o.role == "join");
}

// One battle of the match, from its agreed setup to its end line; the exit status.
int PlayBattle(const Options& o, haSettingsManager::Mode mode, haOnlineMatch& match, DesktopRoomLink& link) {
    const haOnlineSetup agreed = match.Agreed();
    const int side = match.LocalSide();
    BattleSetup setup;
    setup.mode = mode;
    setup.maxTurns = o.maxTurns;
    setup.overrideHumans = setup.overrideAfoul = true;
    setup.humans = setup.afoul = haSettingsManager::Player::Person;
    setup.takeBacks = false;
    // The simulated persons of both devices differ by side, the same in every run of one seed.
    setup.seed = o.seed * 2 + static_cast<uint64_t>(side) + static_cast<uint64_t>(match.Round()) * 7919;
    setup.arrange = [&](haSettingsManager& settings) { agreed.ApplyTo(settings); };
    setup.battleSeed = agreed.BattleSeed();
    int sent = 0;
    setup.onBattleBegun = [&](haGameController& controller) { match.BeginBattle(controller); };
    setup.onFrame = [&] {
        haGameController& controller = *haGameController::Instance();
        haGameModel& model = *haGameModel::Instance();
        match.UpdateBattle(controller, model, BattleRunner::kFrame);
        haLockstep* lockstep = match.Lockstep();
        // The frames of this driver take no time: on the other device's turn, wait for it.
        for (int waited = 0; lockstep && controller.IsAwaitingRemote() &&
                             match.GetPhase() == haOnlineMatch::Phase::Playing;
             waited += 2) {
            const uint32_t applied = lockstep->Sequencer().Applied(controller.GetSide());
            if (match.CanClaimWin()) {
                match.ClaimWin();
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            match.UpdateBattle(controller, model, 0.002f);
            if (lockstep->Sequencer().Applied(controller.GetSide()) != applied || !controller.IsAwaitingRemote() ||
                (waited > kPatienceMs && o.claimAfter * 1000 > kPatienceMs))
                break;
        }
        if (!lockstep || static_cast<int>(lockstep->Sent()) == sent) return;
        sent = static_cast<int>(lockstep->Sent());
        if (o.stopAfter >= 0 && sent >= o.stopAfter) {
            link.WaitForWrites();
            std::_Exit(3);
        }
        // The person thinks before its next action.
        if (o.thinkMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(o.thinkMs));
    };
    const BattleOutcome outcome = BattleRunner().Run(setup);
    const haOnlineMatch::End end = match.GetEnd();
    if (end == haOnlineMatch::End::None) match.Finish(static_cast<int>(outcome.winner));
    const bool claimed = end == haOnlineMatch::End::Claimed || end == haOnlineMatch::End::ClaimedByOpponent;
    const int winner = claimed ? match.Winner() : static_cast<int>(outcome.winner);
    const haLockstep::Status status = match.Lockstep() ? match.Lockstep()->GetStatus() : haLockstep::Status::Playing;
    std::printf("end %s winner %s turns %d fingerprint %016" PRIx64 " status %s%s%s\n",
                claimed ? "claimed" : EndName(outcome.end), SideName(winner), outcome.turns, outcome.fingerprint,
                StatusName(status), match.Problem().empty() ? "" : " ", match.Problem().c_str());
    std::printf("played %s in round %d\n", SideName(side), match.Round());
    std::fflush(stdout);
    return status == haLockstep::Status::Playing ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: ha-online-battle (--url URL --room NAME | --service URL) --role make|join "
                             "[--code CODE] [--side S] [--seed N] [--half N] [--mode M] [--max-turns N] [--record FILE] "
                             "[--rejoin yes] [--stop-after N] [--replicas N] [--think-ms N] [--claim-after S] "
                             "[--rematches N] [--assets DIR]\n");
        return 2;
    }
    eng::Assets::setExecutablePath(argv[0]);
    if (!o.assets.empty()) eng::Assets::setRoot(o.assets);
    haResourceManager::Instance();
    using Mode = haSettingsManager::Mode;
    const Mode mode = o.mode == "killking" ? Mode::KillKing : o.mode == "captureflag" ? Mode::CaptureFlag : Mode::KillAll;
    const bool maker = o.role == "make";
    if (!o.halfGiven) o.half = haOnlineSetup::NewHalf();

    DesktopRoomLink::Options linkOptions;
    linkOptions.serviceUrl = o.service;
    linkOptions.server = o.url;
    linkOptions.room = o.room;
    // Without a room service each device says its own seat: the maker's side, or the other.
    linkOptions.side = SideName(maker ? o.makerSide : 1 - o.makerSide);
    linkOptions.replicas = o.replicas;
    if (!o.record.empty()) linkOptions.seatFile = o.record + ".seat";
    DesktopRoomLink link(linkOptions);
    haOnlineMatch match(link, o.record, o.claimAfter);

    if (o.rejoin) {
        if (!match.Rejoin()) {
            std::fprintf(stderr, "ha-online-battle: no battle to come back to\n");
            return 1;
        }
    } else if (maker) {
        BattleSetup drawn;
        drawn.mode = mode;
        drawn.overrideHumans = drawn.overrideAfoul = true;
        drawn.humans = drawn.afoul = haSettingsManager::Player::Person;
        haRandom::SetSource(haRandom::Seeded(o.seed));
        BattleRunner::ApplySetup(drawn);
        haRandom::Reset();
        match.Create(haOnlineSetup::FromSettings(*haSettingsManager::Instance(), o.makerSide, o.half));
    } else {
        match.Join(o.service.empty() ? o.room : o.code, o.half);
    }

    int status = 0;
    bool toldRoom = false;
    for (int battle = 0; battle <= o.rematches; ++battle) {
        for (int waited = 0; match.Update() != haOnlineMatch::Phase::Ready; waited += 2) {
            if (!toldRoom && !match.RoomCode().empty() && maker && !o.service.empty()) {
                std::printf("room %s\n", match.RoomCode().c_str());
                std::fflush(stdout);
                toldRoom = true;
            }
            if (match.GetPhase() == haOnlineMatch::Phase::Ended && !match.HasAskedRematch()) {
                if (match.GetEnd() == haOnlineMatch::End::LinkFailed) {
                    std::fprintf(stderr, "ha-online-battle: %s\n", match.Problem().c_str());
                    return 1;
                }
                if (match.GetEnd() == haOnlineMatch::End::Refused) {
                    std::printf("refused: %s\n", match.Problem().c_str());
                    return 4;
                }
                // Come back to a battle the other player claimed meanwhile.
                std::printf("end claimed winner %s\n", SideName(match.Winner()));
                return 0;
            }
            if (waited > kPatienceMs) {
                std::fprintf(stderr, "ha-online-battle: no setup came\n");
                return 1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        status = PlayBattle(o, mode, match, link);
        if (status != 0) break;
        if (battle < o.rematches) match.AskRematch(haOnlineSetup::NewHalf());
    }
    link.WaitForWrites();
    return status;
}
