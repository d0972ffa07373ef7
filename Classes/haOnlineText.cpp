/*
 * Maps the state of an online match to the id of the string shown to the player. Waiting goes by
 * the match's phase and, once that is Ended, falls back on Ending, which goes by how it ended.
 * Ending in turn hands the problem's words to Refusal, which knows them by fragments of text.
 */
#include "haOnlineText.h"

#include "haOnlineMatch.h"

namespace {

enum Text : int {
    kWaitingForFriend = 2005,
    kJoining = 2010,
    kConnecting = 2011,
    kNoSuchRoom = 2012,
    kOtherVersion = 2013,
    kUnreachable = 2014,
    kOpponentClaimed = 2019,
    kYouClaimed = 2020,
    kActionRefused = 2021,
    kOutOfStep = 2022,
    kWaitingForRematch = 2025,
    kComingBack = 2026,
    kRefused = 2027,
    kOpponentGaveUp = 2028,
    kAgreeing = 2029,
    kLinkLost = 2030,
    kYouGaveUp = 2031,
};

// Case counts, so the fragments must match the problem's wording exactly.
bool Says(const std::string& problem, const char* words) { return problem.find(words) != std::string::npos; }

}  // namespace

int haOnlineText::Refusal(const std::string& problem) {
    if (Says(problem, "no room has this code") || Says(problem, "room code is six")) return kNoSuchRoom;
    if (Says(problem, "version") || Says(problem, "content") || Says(problem, "not in this game")) return kOtherVersion;
    return kRefused;
}

int haOnlineText::Waiting(const haOnlineMatch* match) {
    if (!match) return kConnecting;
    using Phase = haOnlineMatch::Phase;
    switch (match->GetPhase()) {
        case Phase::Opening: return match->IsRejoining() ? kComingBack : kConnecting;
        case Phase::WaitingForFriend: return kWaitingForFriend;
        case Phase::Agreeing: return kJoining;
        case Phase::Ready:
        case Phase::Playing: return kAgreeing;
        case Phase::Ended: break;
    }
    // A rematch asked for comes before the ending, which would otherwise hide that the match is
    // waiting again.
    if (match->HasAskedRematch()) return kWaitingForRematch;
    const int ending = Ending(*match);
    // Ending gives 0 for a battle that ended by its rules; the waiting line still needs a text.
    return ending ? ending : kRefused;
}

int haOnlineText::Ending(const haOnlineMatch& match) {
    using End = haOnlineMatch::End;
    switch (match.GetEnd()) {
        case End::None:
        case End::Finished: return 0;
        case End::Refused:
            // Once the battle has begun a refusal concerns an action; before that it concerns the
            // room or the setup, so its words are searched.
            return match.HasBattleBegun() ? kActionRefused : Refusal(match.Problem());
        case End::OutOfStep: return kOutOfStep;
        case End::Claimed: return kYouClaimed;
        case End::ClaimedByOpponent: return kOpponentClaimed;
        case End::GaveUp: return kYouGaveUp;
        case End::OpponentGaveUp: return kOpponentGaveUp;
        case End::LinkFailed: {
            // The room service's own refusals (no such room, room full) come as a failed link.
            const int refusal = Refusal(match.Problem());
            // kRefused means the words were not recognised, so the link itself failed: lost during
            // a battle, unreachable before one.
            if (refusal != kRefused) return refusal;
            return match.HasBattleBegun() ? kLinkLost : kUnreachable;
        }
    }
    return 0;
}
