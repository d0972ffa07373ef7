/*
 * Runs a match as a state machine fed by the lines of a room. Update polls the link and sorts the
 * lines into rematch requests, endings, setups and battle actions; setups lead through TakeSetup
 * and Agree to Ready, and actions go to the lockstep, or wait in early until BeginBattle makes it.
 * Battle endings pass through Stop, which lets the first one stand. NextRound then starts the
 * handshake over with the sides swapped, and Rejoin skips it by taking the agreed setup from the
 * record on disk.
 */
#include "haOnlineMatch.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "core/Log.h"
#include "core/SafeFile.h"
#include "haGameController.h"
#include "haGameModel.h"
#include "haRoomLink.h"

namespace {

constexpr const char* kRefused = "refused ";
constexpr const char* kClaim = "claim";
constexpr const char* kResign = "resign";
constexpr const char* kRematch = "rematch";
constexpr const char* kRoundMark = "round ";
constexpr size_t kMaxRecord = 2048;

const char* SideName(int side) { return side == 0 ? "humans" : "afoul"; }

bool StartsWith(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

// A whole non-negative number, nothing else.
bool ReadNumber(const std::string& text, uint64_t& value) {
    // Nineteen digits at most: 9999999999999999999 still fits 64 bits, so stoull cannot throw for
    // being out of range.
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::stoull(text);
    return true;
}

}  // namespace

haOnlineMatch::haOnlineMatch(haRoomLink& roomLink, std::string record, double claimAfter)
    : link(roomLink), recordPath(std::move(record)), claimSeconds(claimAfter) {}

void haOnlineMatch::Create(const haOnlineSetup& battle) {
    offer = battle;
    localSeat = 0;
    firstMakerSide = battle.makerSide;
    localSide = battle.makerSide;
    myHalf = battle.makerHalf;
    phase = Phase::Opening;
    link.Create(SideName(localSide));
}

// localSide stays unknown here until TakeSetup has read the maker's offer.
void haOnlineMatch::Join(const std::string& code, uint64_t half) {
    localSeat = 1;
    myHalf = half;
    phase = Phase::Opening;
    link.Join(code);
}

haOnlineMatch::Phase haOnlineMatch::Update() {
    if (phase == Phase::Opening && link.GetState() == haRoomLink::State::Open) {
        // The setup came from the record, so there is nothing left to negotiate.
        if (rejoining) phase = Phase::Ready;
        else if (localSeat == 0) Offer();
        else phase = Phase::Agreeing;
    }
    if (link.GetState() == haRoomLink::State::Failed && phase != Phase::Ended) Stop(End::LinkFailed, link.Problem());
    for (const haRoomLink::Message& message : link.Poll()) {
        if (message.caughtUp) caughtUp = true;
        // Each writes under the side its seat was given, whatever side a rematch has it play.
        const int seat = message.side == link.GetSide() ? localSeat : 1 - localSeat;
        std::string line = message.data;
        uint64_t lineRound = 0;
        if (StartsWith(line, kRoundMark)) {
            // "round 2 claim" has its next space at index 7, which gives the number "2" and leaves
            // "claim". An unmarked line keeps lineRound 0, matching Write, which leaves the first
            // round unmarked.
            const size_t space = line.find(' ', std::char_traits<char>::length(kRoundMark));
            if (space == std::string::npos || !ReadNumber(line.substr(6, space - 6), lineRound)) continue;
            line = line.substr(space + 1);
        }
        if (static_cast<int>(lineRound) != round) continue;  // a round over, or a stray line
        // A rematch may be asked for by a device whose battle ended before this one's did.
        if (line == kRematch) {
            rematchAsked[seat] = true;
            // round goes up in the middle of the batch, so lines of the new round later in the
            // same poll are already accepted.
            if (phase == Phase::Ended && rematchAsked[0] && rematchAsked[1]) NextRound();
            continue;
        }
        if (phase == Phase::Ended) continue;
        if (StartsWith(line, kRefused)) {
            Stop(End::Refused, line.substr(std::char_traits<char>::length(kRefused)));
        } else if (line == kClaim || line == kResign) {
            // ClaimWin and GiveUp end the match at once, so a line of our own normally finds it
            // ended above. It counts here when a rejoined battle reads the room again.
            const bool mine = seat == localSeat;
            const End why = line == kClaim ? (mine ? End::Claimed : End::ClaimedByOpponent)
                                           : (mine ? End::GaveUp : End::OpponentGaveUp);
            const bool localWins = why == End::Claimed || why == End::OpponentGaveUp;
            winner = localWins ? localSide : 1 - localSide;
            Stop(why, "");
        } else if (auto setup = haOnlineSetup::Decode(line)) {
            TakeSetup(*setup, seat, message.sequence);
        } else {
            // An action: the other side's writes only what the side its seat plays does.
            auto action = haOnlineAction::Decode(line);
            if (action && action->side != SideOf(seat)) {
                Stop(End::Refused, "a line under one side's name is an action of the other side");
            } else if (lockstep) {
                lockstep->Receive(line);
            } else {
                // Kept in order of arrival; BeginBattle hands them to the lockstep.
                early.push_back(line);
            }
        }
        if (phase == Phase::Ended) break;
    }
    if (lockstep && caughtUp) lockstep->CaughtUp();
    return phase;
}

// Also used for rematches, so the maker's side is worked out anew from the round. A joiner's half
// of 0 marks the offer as unanswered, and Rejoin refuses a record that still has it.
void haOnlineMatch::Offer() {
    offer->makerSide = SideOf(0);
    offer->makerHalf = myHalf;
    offer->joinerHalf = 0;
    phase = Phase::WaitingForFriend;
    Write("setup-offer", offer->Encode());
}

void haOnlineMatch::TakeSetup(const haOnlineSetup& setup, int seat, uint64_t sequence) {
    // The first setup of a round is the maker's offer, the second the joiner's answer.
    const int expectedSeat = setupsSeen++ == 0 ? 0 : 1;
    if (seat != expectedSeat) return Stop(End::Refused, "a setup came from the wrong player");
    // Both devices agree on this same message: the joiner, too, stays in Agreeing until its own
    // answer comes back from the room.
    if (expectedSeat == 1) return Agree(setup, sequence);
    if (localSeat == 0) return;  // our own offer, come back
    offer = setup;
    // Sides are learned from the first offer alone and must be set before the checks below, which
    // rely on SideOf and localSide. Later rounds derive them, so a rematch offer with the wrong
    // side is refused.
    if (round == 0) {
        firstMakerSide = setup.makerSide;
        localSide = 1 - setup.makerSide;
    }
    std::string why;
    if (setup.makerSide != SideOf(0)) why = "the offered rematch does not swap the sides";
    else if (round == 0 && link.GetSide() != SideName(localSide))
        why = "both devices chose the same side";
    else why = setup.Refusal();
    if (!why.empty()) {
        Write("setup-answer", kRefused + why);
        return Stop(End::Refused, why);
    }
    haOnlineSetup answer = setup;
    answer.joinerHalf = myHalf;
    Write("setup-answer", answer.Encode());
}

void haOnlineMatch::Agree(const haOnlineSetup& answer, uint64_t sequence) {
    agreed = *offer;
    agreed.joinerHalf = answer.joinerHalf;
    // Comparing the encoded text catches a change to any encoded part of the offer; the joiner's
    // half is the one thing the answer may fill in.
    if (agreed.Encode() != answer.Encode()) return Stop(End::Refused, "the answer is not the battle offered");
    localSide = SideOf(localSeat);
    // The battle's lines follow the answer: if that is number 5, a rejoin reads from 6 and does
    // not meet the setups again.
    KeepRecord(sequence + 1);
    phase = Phase::Ready;
}

// The order matters: the lockstep is attached first, then told of a rejoin, then given the lines
// that came early, and hears that the room is caught up only after those.
void haOnlineMatch::BeginBattle(haGameController& controller) {
    lockstep = std::make_unique<haLockstep>(localSide, [this](const haOnlineAction& action) {
        Write(action.MessageId(), action.Encode());
    });
    lockstep->Attach(controller);
    if (rejoining) lockstep->Rejoin(controller);
    for (const std::string& line : early) lockstep->Receive(line);
    early.clear();
    if (caughtUp) lockstep->CaughtUp();
    battleSeconds = 0.0;
    phase = Phase::Playing;
}

void haOnlineMatch::UpdateBattle(haGameController& controller, haGameModel& model, float dt) {
    // May end the match, in which case the lockstep is not stepped any more.
    Update();
    if (phase != Phase::Playing || !lockstep) return;
    battleSeconds += dt;
    const haLockstep::Status status = lockstep->Update(controller, model, dt);
    if (status == haLockstep::Status::Refused) Stop(End::Refused, lockstep->Problem());
    else if (status == haLockstep::Status::OutOfStep) Stop(End::OutOfStep, lockstep->Problem());
}

void haOnlineMatch::Finish(int battleWinner) {
    // Stop has the same test, but winner is written before it; without this one a late result
    // would overwrite the winner of a claimed or resigned battle.
    if (phase == Phase::Ended) return;
    winner = battleWinner;
    Stop(End::Finished, "");
}

double haOnlineMatch::OpponentSilence() const {
    // Goes by the link's side, not localSide: the room keeps the names given at the start while a
    // rematch swaps who plays what.
    const double heard = link.SecondsSinceHeard(link.GetSide() == SideName(0) ? SideName(1) : SideName(0));
    // Never heard since this device came: silent for as long as it has played.
    return heard < 0 ? battleSeconds : heard;
}

bool haOnlineMatch::CanClaimWin() const { return phase == Phase::Playing && OpponentSilence() >= claimSeconds; }

void haOnlineMatch::ClaimWin() {
    if (!CanClaimWin()) return;
    Write(SeatId(kClaim), kClaim);
    winner = localSide;
    Stop(End::Claimed, "");
}

void haOnlineMatch::GiveUp() {
    if (phase == Phase::Ended) return;
    Write(SeatId(kResign), kResign);
    winner = 1 - localSide;
    Stop(End::GaveUp, "");
}

void haOnlineMatch::AskRematch(uint64_t half) {
    // askedHere keeps a second press from sending again or changing the half. rematchAsked is set
    // in Update when the lines arrive, this device's own included. After a failed link there is no
    // room to ask in.
    if (phase != Phase::Ended || askedHere || end == End::LinkFailed) return;
    askedHere = true;
    rematchHalf = half;
    Write(SeatId(kRematch), kRematch);
}

void haOnlineMatch::NextRound() {
    // Raised first, because SideOf and Write depend on it: a maker who played side 0 in round 0
    // plays side 1 in round 1.
    ++round;
    end = End::None;
    winner = -1;
    problem.clear();
    askedHere = false;
    rematchAsked[0] = rematchAsked[1] = false;
    setupsSeen = 0;
    // Otherwise BeginBattle would treat the new battle as one to come back into.
    rejoining = false;
    myHalf = rematchHalf;
    early.clear();
    lockstep.reset();
    localSide = SideOf(localSeat);
    if (localSeat == 0) Offer();
    else phase = Phase::Agreeing;
}

void haOnlineMatch::Leave() {
    DropRecord();
    link.Leave();
    lockstep.reset();
    phase = Phase::Ended;
    if (end == End::None) end = End::GaveUp;
}

std::string haOnlineMatch::RoomCode() const { return link.GetRoom(); }

// In round 1 a claim from seat 0 goes out as "round 1 claim" under the id "r1-claim-0". The prefix
// keeps the id from repeating one of an earlier round, which would be dropped.
void haOnlineMatch::Write(const std::string& id, const std::string& line) {
    if (round == 0) return link.Publish(id, line);
    const std::string number = std::to_string(round);
    link.Publish("r" + number + "-" + id, kRoundMark + number + " " + line);
}

void haOnlineMatch::Stop(End why, const std::string& what) {
    if (phase == Phase::Ended) return;
    end = why;
    problem = what;
    phase = Phase::Ended;
    if (!what.empty()) eng::Log::error("online match in room %s: %s", link.GetRoom().c_str(), what.c_str());
    // A battle whose end is known is not come back to; a link that failed may be, by Continue.
    if (why != End::LinkFailed) DropRecord();
}

// One field to a line, the name up to the first space; Rejoin splits there, so a value may hold
// spaces itself. A failed write is logged and the battle goes on.
void haOnlineMatch::KeepRecord(uint64_t battleFrom) const {
    if (recordPath.empty()) return;
    std::ostringstream out;
    out << "room " << link.GetRoom() << "\nseat " << localSeat << "\nfirst " << firstMakerSide << "\nround " << round
        << "\nfrom " << battleFrom << "\nsetup " << agreed.Encode() << "\n";
    if (!eng::writeFileAtomically(recordPath, out.str(), "online battle record"))
        eng::Log::error("online: the battle's record could not be kept; Continue cannot come back to it");
}

void haOnlineMatch::DropRecord() const {
    if (!recordPath.empty()) std::remove(recordPath.c_str());
}

// Tells only that the file opens; Rejoin is what checks its contents.
bool haOnlineMatch::HasRecord() const {
    if (recordPath.empty()) return false;
    std::ifstream in(recordPath);
    return static_cast<bool>(in);
}

bool haOnlineMatch::Rejoin() {
    if (recordPath.empty()) return false;
    std::ifstream in(recordPath, std::ios::binary);
    if (!in) return false;
    std::string text;
    // Stops one character past kMaxRecord, so an oversized file cannot fill memory.
    for (std::istreambuf_iterator<char> c(in), endOfFile; c != endOfFile && text.size() <= kMaxRecord; ++c) text += *c;
    std::map<std::string, std::string> fields;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t space = line.find(' ');
        if (space != std::string::npos) fields[line.substr(0, space)] = line.substr(space + 1);
    }
    uint64_t seat = 0, first = 0, roundNumber = 0, from = 0;
    auto setup = haOnlineSetup::Decode(fields["setup"]);
    // A missing field reads as an empty string, which ReadNumber refuses. The match's own state is
    // left alone until all the checks have passed.
    if (!ReadNumber(fields["seat"], seat) || seat > 1 || !ReadNumber(fields["first"], first) || first > 1 ||
        !ReadNumber(fields["round"], roundNumber) || roundNumber > 100000 || !ReadNumber(fields["from"], from) ||
        from == 0 || !setup || setup->joinerHalf == 0) {
        eng::Log::error("online: the battle record %s is damaged; it is dropped", recordPath.c_str());
        DropRecord();
        return false;
    }
    localSeat = static_cast<int>(seat);
    firstMakerSide = static_cast<int>(first);
    round = static_cast<int>(roundNumber);
    agreed = *setup;
    offer = *setup;
    localSide = SideOf(localSeat);
    rejoining = true;
    end = End::None;
    phase = Phase::Opening;
    link.Rejoin(from);
    return true;
}
