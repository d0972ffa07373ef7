// Until the page carries online rooms, the browser build's room link fails at once with words
// that say so. The page's own link (WebRoomLink.cpp, over platform/web/online.mjs) replaces
// this file.
#include "haRoomLink.h"

namespace {

class NoRoomLink : public haRoomLink {
public:
    void Create(const std::string&) override { state = State::Failed; }
    void Join(const std::string&) override { state = State::Failed; }
    void Rejoin(uint64_t) override { state = State::Failed; }
    bool HasKeptSeat() const override { return false; }
    void Leave() override { state = State::Idle; }
    State GetState() const override { return state; }
    std::string Problem() const override { return "online battles are not in this build of the page yet"; }
    std::string GetRoom() const override { return {}; }
    std::string GetSide() const override { return {}; }
    void Publish(const std::string&, const std::string&) override {}
    std::vector<Message> Poll() override { return {}; }
    double SecondsSinceHeard(const std::string&) const override { return -1.0; }
    std::string InviteLink() const override { return {}; }
    bool ShareInvite(const std::string&) override { return false; }
    std::string TakeInvitedCode() override { return {}; }

private:
    State state = State::Idle;
};

}  // namespace

std::unique_ptr<haRoomLink> haRoomLink::ForThisPlatform(const std::string&) { return std::make_unique<NoRoomLink>(); }
