// The page's online room: every call goes to Module.haRoom (room.js), which loads the online
// part of the page when a player first goes online and reports back through state read here.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "WebString.h"
#include "core/Log.h"
#include "haRoomLink.h"

namespace {

EM_JS(void, ha_room_set_service, (const char* url), { Module['haRoom'].setService(UTF8ToString(url)); });
EM_JS(void, ha_room_create, (const char* side), { Module['haRoom'].create(UTF8ToString(side)); });
EM_JS(void, ha_room_join, (const char* code), { Module['haRoom'].join(UTF8ToString(code)); });
// The sequence crosses as a double, JavaScript's number type, which is exact up to 2^53.
EM_JS(void, ha_room_rejoin, (double fromSequence), { Module['haRoom'].rejoin(fromSequence); });
EM_JS(void, ha_room_leave, (), { Module['haRoom'].leave(); });
EM_JS(void, ha_room_close, (), { Module['haRoom'].close(); });
EM_JS(int, ha_room_kept, (), { return Module['haRoom'].kept() ? 1 : 0; });
// The position in this list is the number GetState switches on, so both must change together:
// 'open' gives 2, State::Open. A word not listed gives -1, which GetState reads as Idle.
EM_JS(int, ha_room_state, (), {
    return ['idle', 'opening', 'open', 'failed'].indexOf(Module['haRoom'].state());
});
// The name picks which method of haRoom is called without arguments, so "problem" calls problem().
// String() turns whatever it returns into text, and the copy is allocated in the module's memory
// for the caller to free.
EM_JS(char*, ha_room_text, (const char* name), { return allocateUTF8(String(Module['haRoom'][UTF8ToString(name)]())); });
EM_JS(void, ha_room_publish, (const char* id, const char* data), {
    Module['haRoom'].publish(UTF8ToString(id), UTF8ToString(data));
});
EM_JS(double, ha_room_heard, (const char* side), { return Module['haRoom'].secondsSinceHeard(UTF8ToString(side)); });
EM_JS(int, ha_room_share, (const char* text), { return Module['haRoom'].share(UTF8ToString(text)) ? 1 : 0; });

std::string Text(const char* name) { return TakeWebString(ha_room_text(name)); }

// Keeps no copy of the room's state: each getter asks the page afresh, so two calls in a row may
// differ once the page has had a turn to run in between.
class WebRoomLink : public haRoomLink {
public:
    // Empty: the page asks its own host.
    explicit WebRoomLink(const std::string& serviceUrl) { ha_room_set_service(serviceUrl.c_str()); }
    // The room is closed as the link goes; the seat stays kept for a rejoin.
    ~WebRoomLink() override { ha_room_close(); }

    void Create(const std::string& side) override { ha_room_create(side.c_str()); }
    void Join(const std::string& code) override { ha_room_join(code.c_str()); }
    void Rejoin(uint64_t fromSequence) override { ha_room_rejoin(static_cast<double>(fromSequence)); }
    bool HasKeptSeat() const override { return ha_room_kept() != 0; }
    void Leave() override { ha_room_leave(); }

    State GetState() const override {
        switch (ha_room_state()) {
            case 1: return State::Opening;
            case 2: return State::Open;
            case 3: return State::Failed;
            default: return State::Idle;
        }
    }
    std::string Problem() const override { return Text("problem"); }
    std::string GetRoom() const override { return Text("room"); }
    std::string GetSide() const override { return Text("side"); }

    // Both strings cross as C strings, so a zero byte would end the text early. Nothing is
    // returned: the caller does not learn here whether the message was kept.
    void Publish(const std::string& messageId, const std::string& data) override {
        ha_room_publish(messageId.c_str(), data.c_str());
    }

    // room.js sends each message as "side sequence caughtUp bytes\n", the data, "\n".
    std::vector<Message> Poll() override {
        const std::string batch = Text("poll");
        std::vector<Message> messages;
        size_t at = 0;
        // The header's byte count, not a newline, ends the data, so the data may hold newlines
        // itself. For "humans 7 1 5\nhello\n" the header ends at 12, the data is the 5 bytes from
        // 13, and the next message would start at 12 + 1 + 5 + 1 = 19, the end of the batch.
        while (at < batch.size()) {
            const size_t end = batch.find('\n', at);
            if (end == std::string::npos) break;
            Message message;
            // Room for the 15 characters that %15s allows and the terminating zero; the width and
            // the array size must change together.
            char side[16] = {};
            unsigned long long sequence = 0;
            int caughtUp = 0;
            size_t bytes = 0;
            // All four fields must be read and the data must lie wholly inside the batch. The
            // count is in bytes of UTF-8, as the batch holds them, not in JavaScript characters.
            // On a failure the messages already read are still returned and the rest of the batch
            // is dropped, since without a good header the next start is unknown.
            if (std::sscanf(batch.substr(at, end - at).c_str(), "%15s %llu %d %zu", side, &sequence, &caughtUp, &bytes) != 4 ||
                end + 1 + bytes > batch.size()) {
                eng::Log::error("online: the page's messages are cut short after %zu of them", messages.size());
                break;
            }
            message.side = side;
            message.sequence = sequence;
            message.caughtUp = caughtUp != 0;
            message.data = batch.substr(end + 1, bytes);
            messages.push_back(std::move(message));
            at = end + 1 + bytes + 1;
        }
        return messages;
    }
    double SecondsSinceHeard(const std::string& side) const override { return ha_room_heard(side.c_str()); }

    std::string InviteLink() const override { return Text("inviteLink"); }
    bool ShareInvite(const std::string& text) override { return ha_room_share(text.c_str()) != 0; }
    std::string TakeInvitedCode() override { return Text("takeInvitedCode"); }
};

}  // namespace

// The constructor hands the address to the page, so it is set before the caller can create, join
// or rejoin a room through the link.
std::unique_ptr<haRoomLink> haRoomLink::ForThisPlatform(const std::string& serviceUrl) {
    return std::make_unique<WebRoomLink>(serviceUrl);
}
