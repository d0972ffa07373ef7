/*
 * Owns the room link and the current match, and ties them to settings and screens. Offering,
 * joining and rejoining each put a fresh haOnlineMatch on the shared link and show the waiting
 * screen; StartBattle later copies the agreed setup into the settings and opens the game. Suspend
 * lets go of everything but leaves the record, while Leave ends the match for good.
 */
#include "haOnlineSession.h"

#include <fstream>

#include "core/KeyValueStore.h"
#include "core/Log.h"
#include "core/SafeFile.h"
#include "haBeing.h"
#include "haScreenManager.h"
#include "haSettingsManager.h"

namespace {

constexpr const char* kServerFile = "online-server.txt";
constexpr const char* kRecordFile = "online-battle.txt";
constexpr size_t kMaxUrl = 512;

std::string DataFile(const char* name) { return eng::KeyValueStore::shared().folder() + "/" + name; }

bool IsServiceUrl(const std::string& url) {
    // White space is refused because the address is stored as one line and read back with getline.
    if (url.size() > kMaxUrl || url.find_first_of(" \t\r\n") != std::string::npos) return false;
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

// An empty result stands for the platform's own service. A missing file or blank first line gives
// it silently, a malformed one with a log entry.
std::string haOnlineSession::ServerUrl() {
    std::ifstream in(DataFile(kServerFile));
    std::string url;
    if (in && std::getline(in, url) && IsServiceUrl(url)) return url;
    if (!url.empty()) eng::Log::error("online: the kept room service address is not one; the platform's own is used");
    return "";
}

bool haOnlineSession::SetServerUrl(const std::string& url) {
    if (!IsServiceUrl(url)) {
        const std::string kept = ServerUrl();
        eng::Log::error("online: \"%s\" is no http:// or https:// address; the room service stays %s", url.c_str(),
                        kept.empty() ? "the platform's own" : kept.c_str());
        return false;
    }
    return eng::writeFileAtomically(DataFile(kServerFile), url + "\n", "online server setting");
}

std::string haOnlineSession::RecordPath() { return DataFile(kRecordFile); }

haRoomLink& haOnlineSession::EnsureLink() {
    // The address is read when a link is made, so a new setting has no effect on a link that
    // already exists.
    if (!link) link = haRoomLink::ForThisPlatform(ServerUrl());
    return *link;
}

haOnlineMatch& haOnlineSession::NewMatch() {
    match = std::make_unique<haOnlineMatch>(EnsureLink(), RecordPath());
    return *match;
}

bool haOnlineSession::OfferChosenBattle() {
    if (!choosing) return false;
    // Cleared at once, so the next battle chosen is an ordinary one again.
    choosing = false;
    haSettingsManager& settings = *haSettingsManager::Instance();
    // The player's side is the one the quick game's choices gave a person.
    const int side = settings.humans == haSettingsManager::Player::Person ? static_cast<int>(haBeing::Side::Humans)
                                                                           : static_cast<int>(haBeing::Side::Afoul);
    NewMatch().Create(haOnlineSetup::FromSettings(settings, side, haOnlineSetup::NewHalf()));
    haScreenManager* screens = haScreenManager::Instance();
    screens->RenewScene(haScreenManager::Scenes::OnlineWaitScene);
    screens->SetScene(haScreenManager::Scenes::OnlineWaitScene);
    return true;
}

void haOnlineSession::Join(const std::string& code) {
    NewMatch().Join(code, haOnlineSetup::NewHalf());
    haScreenManager* screens = haScreenManager::Instance();
    screens->RenewScene(haScreenManager::Scenes::OnlineWaitScene);
    screens->SetScene(haScreenManager::Scenes::OnlineWaitScene);
}

// Needs both the battle's record and the link's seat; the link is not even made when there is no
// record.
bool haOnlineSession::CanRejoin() {
    std::ifstream record(RecordPath());
    return record && EnsureLink().HasKeptSeat();
}

bool haOnlineSession::Rejoin() {
    // The current match is replaced only once CanRejoin has agreed. A damaged record still fails
    // in the match's own Rejoin, which deletes it.
    if (!CanRejoin() || !NewMatch().Rejoin()) return false;
    haScreenManager* screens = haScreenManager::Instance();
    screens->RenewScene(haScreenManager::Scenes::OnlineWaitScene);
    screens->SetScene(haScreenManager::Scenes::OnlineWaitScene);
    return true;
}

std::string haOnlineSession::TakeInvitedCode() { return EnsureLink().TakeInvitedCode(); }

bool haOnlineSession::IsInBattle() const {
    return match && (match->GetPhase() == haOnlineMatch::Phase::Ready || match->GetPhase() == haOnlineMatch::Phase::Playing);
}

// Needs a match that has reached Ready. Settings and seed both come from Agreed, the same on both
// devices, and are in place before the game scene is renewed.
void haOnlineSession::StartBattle() {
    haSettingsManager& settings = *haSettingsManager::Instance();
    match->Agreed().ApplyTo(settings);
    settings.nextBattleSeed = match->Agreed().BattleSeed();
    haScreenManager* screens = haScreenManager::Instance();
    screens->RenewScene(haScreenManager::Scenes::GameScene);
    screens->SetScene(haScreenManager::Scenes::GameScene);
}

void haOnlineSession::Rematch() {
    if (!match) return;
    // The same match and room carry on; just a new half of the seed is drawn.
    match->AskRematch(haOnlineSetup::NewHalf());
    haScreenManager* screens = haScreenManager::Instance();
    screens->RenewScene(haScreenManager::Scenes::OnlineWaitScene);
    screens->SetScene(haScreenManager::Scenes::OnlineWaitScene);
}

void haOnlineSession::Suspend() {
    // The match holds a reference to the link, so it goes first. Its Leave is not called, which
    // keeps the record for CanRejoin to find.
    match.reset();
    link.reset();
}

void haOnlineSession::Leave() {
    choosing = false;
    // The match closes the link itself, so the link is told directly only when there is no match.
    if (match) match->Leave();
    else if (link) link->Leave();
    match.reset();
}
