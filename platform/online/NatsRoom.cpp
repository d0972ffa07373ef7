#include "NatsRoom.h"

#include <nats/nats.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <thread>

#include "core/Log.h"

namespace {

// Names of the server's objects for one room: subjects ha.room.<room>.<side>, stream HA_ROOM_<room>.
std::string Subject(const std::string& room, const std::string& side) { return "ha.room." + room + "." + side; }
std::string StreamName(const std::string& room) { return "HA_ROOM_" + room; }

// The server forgets a message id after this long; a retried write comes well within it.
constexpr int64_t kDuplicateWindowNs = int64_t(10) * 60 * 1000 * 1000 * 1000;
// A room lives a day after its last message at most; the stream is its whole record.
constexpr int64_t kRoomLifetimeNs = int64_t(24) * 3600 * 1000 * 1000 * 1000;
constexpr int64_t kAckWaitMs = 2000;
constexpr int kTries = 3;
constexpr int kStreamTries = 8;
constexpr int64_t kHeartbeatNs = int64_t(1000) * 1000 * 1000;

std::string Describe(natsStatus status, jsErrCode code) {
    std::string text = natsStatus_GetText(status);
    if (code != 0) text += " (JetStream error " + std::to_string(static_cast<int>(code)) + ")";
    return text;
}

}  // namespace

struct NatsRoom::Client {
    natsOptions* options = nullptr;
    natsConnection* connection = nullptr;
    jsCtx* jetStream = nullptr;
    natsSubscription* subscription = nullptr;
    natsSubscription* presence = nullptr;
    std::thread heartbeat;
    bool beating = false;
    std::mutex lifeLock;
    std::condition_variable lifeEnded;
    int handlersOpen = 0;
    Credentials credentials;

    ~Client() {
        if (heartbeat.joinable()) {
            {
                std::lock_guard<std::mutex> hold(lifeLock);
                beating = false;
            }
            lifeEnded.notify_all();
            heartbeat.join();
        }
        if (presence) natsSubscription_Unsubscribe(presence);
        if (subscription) {
            // Unsubscribing also removes the room's consumer on the server; the stream stays.
            natsSubscription_Unsubscribe(subscription);
            natsConnection_Close(connection);
            std::unique_lock<std::mutex> hold(lifeLock);
            lifeEnded.wait_for(hold, std::chrono::seconds(5), [this] { return handlersOpen == 0; });
        }
        natsSubscription_Destroy(presence);
        natsSubscription_Destroy(subscription);
        jsCtx_Destroy(jetStream);
        natsConnection_Destroy(connection);
        natsOptions_Destroy(options);
        // The secret key does not linger in freed memory.
        std::fill(credentials.seed.begin(), credentials.seed.end(), '\0');
    }

    static natsStatus GiveToken(char** token, char**, void* closure) {
        *token = strdup(static_cast<Client*>(closure)->credentials.jwt.c_str());
        return *token ? NATS_OK : NATS_NO_MEMORY;
    }
    static natsStatus SignNonce(char**, unsigned char** signature, int* length, const char* nonce, void* closure) {
        return nats_Sign(static_cast<Client*>(closure)->credentials.seed.c_str(), nonce, signature, length);
    }

    static void OnPresence(natsConnection*, natsSubscription*, natsMsg* msg, void* closure) {
        auto* room = static_cast<NatsRoom*>(closure);
        const std::string subject = natsMsg_GetSubject(msg);
        natsMsg_Destroy(msg);
        std::lock_guard<std::mutex> hold(room->presenceLock);
        room->heard[subject.substr(subject.rfind('.') + 1)] = std::chrono::steady_clock::now();
    }

    static void OnComplete(void* closure) {
        auto* self = static_cast<Client*>(closure);
        std::lock_guard<std::mutex> hold(self->lifeLock);
        --self->handlersOpen;
        self->lifeEnded.notify_all();
    }

    static void OnMessage(natsConnection*, natsSubscription*, natsMsg* msg, void* closure) {
        auto* room = static_cast<NatsRoom*>(closure);
        Received received;
        const std::string subject = natsMsg_GetSubject(msg);
        received.side = subject.substr(subject.rfind('.') + 1);
        received.data.assign(natsMsg_GetData(msg), static_cast<size_t>(natsMsg_GetDataLength(msg)));
        jsMsgMetaData* meta = nullptr;
        if (natsMsg_GetMetaData(&meta, msg) == NATS_OK) {
            received.sequence = meta->Sequence.Stream;
            received.pending = meta->NumPending;
            jsMsgMetaData_Destroy(meta);
        }
        natsMsg_Destroy(msg);
        std::lock_guard<std::mutex> hold(room->inboxLock);
        room->inbox.push_back(std::move(received));
    }
};

NatsRoom::NatsRoom() : client(std::make_unique<Client>()) {}

NatsRoom::~NatsRoom() {
    // The connection goes first: its handler writes into the inbox below.
    client.reset();
}

bool NatsRoom::IsName(const std::string& name) {
    return !name.empty() && name.size() <= 32 &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

std::unique_ptr<NatsRoom> NatsRoom::Open(const Options& options, std::string* error) {
    const std::string& url = options.url;
    const std::string& room = options.room;
    auto fail = [&](const std::string& why) -> std::unique_ptr<NatsRoom> {
        if (error) *error = why;
        eng::Log::error("online: cannot open room %s: %s", room.c_str(), why.c_str());
        return nullptr;
    };
    if (!IsName(room)) return fail("a room name is letters and digits only");
    const std::string& inbox = options.credentials.inbox;
    if (!options.credentials.jwt.empty() &&
        (inbox.empty() || inbox.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") !=
                              std::string::npos))
        return fail("the credentials name no inbox of their own");
    std::unique_ptr<NatsRoom> opened(new NatsRoom());
    opened->room = room;
    Client& c = *opened->client;
    natsStatus status = natsOptions_Create(&c.options);
    std::vector<std::string> servers;
    for (size_t start = 0; start <= url.size();) {
        size_t comma = std::min(url.find(',', start), url.size());
        if (comma > start) servers.push_back(url.substr(start, comma - start));
        start = comma + 1;
    }
    std::vector<const char*> serverList;
    for (const std::string& server : servers) serverList.push_back(server.c_str());
    if (serverList.empty()) return fail("no server address");
    if (status == NATS_OK)
        status = natsOptions_SetServers(c.options, serverList.data(), static_cast<int>(serverList.size()));
    // A phone that loses its radio comes back whenever it can: never give up reconnecting.
    if (status == NATS_OK) status = natsOptions_SetMaxReconnect(c.options, -1);
    if (status == NATS_OK) status = natsOptions_SetReconnectWait(c.options, 250);
    if (status == NATS_OK) status = natsOptions_SetRetryOnFailedConnect(c.options, false, nullptr, nullptr);
    if (!options.credentials.jwt.empty()) {
        c.credentials = options.credentials;
        if (status == NATS_OK)
            status = natsOptions_SetUserCredentialsCallbacks(c.options, Client::GiveToken, &c, Client::SignNonce, &c);
        // The player's permissions allow replies only under its own prefix.
        if (status == NATS_OK) status = natsOptions_SetCustomInboxPrefix(c.options, c.credentials.inbox.c_str());
    }
    if (status == NATS_OK) status = natsConnection_Connect(&c.connection, c.options);
    if (status != NATS_OK) return fail("cannot reach the server: " + Describe(status, jsErrCode(0)));

    jsOptions jsOpts;
    jsOptions_Init(&jsOpts);
    jsOpts.Wait = kAckWaitMs;
    status = natsConnection_JetStream(&c.jetStream, c.connection, &jsOpts);
    if (status != NATS_OK) return fail("the server has no JetStream: " + Describe(status, jsErrCode(0)));

    const std::string stream = StreamName(room);
    const std::string subjects = Subject(room, "*");
    const char* subjectList[] = {subjects.c_str()};
    jsStreamConfig config;
    jsStreamConfig_Init(&config);
    config.Name = stream.c_str();
    config.Subjects = subjectList;
    config.SubjectsLen = 1;
    config.Storage = js_FileStorage;
    config.Duplicates = kDuplicateWindowNs;
    config.MaxAge = kRoomLifetimeNs;
    config.Replicas = options.replicas;
    jsErrCode code = jsErrCode(0);
    // A cluster that is electing a leader, or busy making many rooms, may let a request time
    // out, and one still forming has no peers to place the stream on yet: a few more tries
    // before the room counts as out of reach.
    for (int attempt = 0; attempt < kStreamTries; ++attempt) {
        jsStreamInfo* info = nullptr;
        code = jsErrCode(0);
        status = js_AddStream(&info, c.jetStream, &config, nullptr, &code);
        jsStreamInfo_Destroy(info);
        const bool notYet = code == JSClusterNoPeersErr || code == JSClusterNotAvailErr;
        if (status != NATS_TIMEOUT && !notYet) break;
        if (notYet) std::this_thread::sleep_for(std::chrono::milliseconds(250 * (attempt + 1)));
    }
    // The other device made the room first, perhaps at the same moment (the server then names
    // either the name or the subjects as taken): its stream is the one to use.
    if (status != NATS_OK) {
        jsStreamInfo* existing = nullptr;
        jsErrCode lookup = jsErrCode(0);
        const bool made = js_GetStreamInfo(&existing, c.jetStream, stream.c_str(), nullptr, &lookup) == NATS_OK;
        jsStreamInfo_Destroy(existing);
        if (!made) return fail("cannot make the room's stream: " + Describe(status, code));
    }

    jsSubOptions subOpts;
    jsSubOptions_Init(&subOpts);
    subOpts.Stream = stream.c_str();
    // An ordered consumer follows the stream without gaps or repeats and is made anew by the
    // library after a reconnect or a lost node, from the last sequence it delivered.
    subOpts.Ordered = true;
    // Its consumer lives on one node: a missed heartbeat is how the library learns that node
    // is gone and makes the consumer again elsewhere. The default of 5 s is long in a turn.
    subOpts.Config.Heartbeat = kHeartbeatNs;
    if (options.fromSequence > 1) {
        subOpts.Config.DeliverPolicy = js_DeliverByStartSequence;
        subOpts.Config.OptStartSeq = options.fromSequence;
    } else {
        subOpts.Config.DeliverPolicy = js_DeliverAll;
    }
    for (int attempt = 0; attempt < kTries; ++attempt) {
        code = jsErrCode(0);
        status = js_Subscribe(&c.subscription, c.jetStream, subjects.c_str(), Client::OnMessage, opened.get(),
                              nullptr, &subOpts, &code);
        if (status != NATS_TIMEOUT) break;
    }
    if (status != NATS_OK) return fail("cannot follow the room: " + Describe(status, code));
    // The library may be inside a handler on a thread of its own: the room it writes into must
    // outlive that call, so the end waits for each handler to be done.
    c.handlersOpen = 1;
    natsSubscription_SetOnCompleteCB(c.subscription, Client::OnComplete, &c);

    if (!options.presenceSide.empty()) {
        if (!IsName(options.presenceSide)) return fail("a side is letters and digits only");
        // Presence is not kept: it is plain messages that say "here" while a device runs.
        const std::string everyone = "ha.presence." + room + ".*";
        status = natsConnection_Subscribe(&c.presence, c.connection, everyone.c_str(), Client::OnPresence, opened.get());
        if (status != NATS_OK) return fail("cannot hear the other device: " + Describe(status, jsErrCode(0)));
        ++c.handlersOpen;
        natsSubscription_SetOnCompleteCB(c.presence, Client::OnComplete, &c);
        c.beating = true;
        c.heartbeat = std::thread([&c, subject = "ha.presence." + room + "." + options.presenceSide,
                                   interval = std::chrono::milliseconds(std::max(10, options.heartbeatMs))] {
            std::unique_lock<std::mutex> hold(c.lifeLock);
            while (c.beating) {
                hold.unlock();
                natsConnection_PublishString(c.connection, subject.c_str(), "here");
                hold.lock();
                c.lifeEnded.wait_for(hold, interval, [&c] { return !c.beating; });
            }
        });
    }
    return opened;
}

bool NatsRoom::Publish(const std::string& side, const std::string& messageId, const std::string& data,
                       bool* duplicate, int patienceMs) {
    if (!IsName(side)) {
        eng::Log::error("online: a side is letters and digits only, not '%s'", side.c_str());
        return false;
    }
    const std::string subject = Subject(room, side);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
    natsStatus status = NATS_OK;
    jsErrCode code = jsErrCode(0);
    for (int attempt = 0;; ++attempt) {
        natsMsg* msg = nullptr;
        status = natsMsg_Create(&msg, subject.c_str(), nullptr, data.data(), static_cast<int>(data.size()));
        if (status == NATS_OK) status = natsMsgHeader_Set(msg, "Nats-Msg-Id", messageId.c_str());
        jsPubAck* ack = nullptr;
        code = jsErrCode(0);
        if (status == NATS_OK) status = js_PublishMsg(&ack, client->jetStream, msg, nullptr, &code);
        natsMsg_Destroy(msg);
        if (status == NATS_OK) {
            if (duplicate) *duplicate = ack->Duplicate;
            jsPubAck_Destroy(ack);
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(50 * (attempt + 1), 500)));
    }
    eng::Log::error("online: the server did not keep message %s of room %s: %s", messageId.c_str(), room.c_str(),
                    Describe(status, code).c_str());
    return false;
}

std::string NatsRoom::ConnectedServer() const {
    char url[256] = "";
    natsConnection_GetConnectedUrl(client->connection, url, sizeof url);
    return url;
}

double NatsRoom::SecondsSinceHeard(const std::string& side) const {
    std::lock_guard<std::mutex> hold(presenceLock);
    auto last = heard.find(side);
    if (last == heard.end()) return -1.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - last->second).count();
}

std::vector<NatsRoom::Received> NatsRoom::Poll() {
    std::lock_guard<std::mutex> hold(inboxLock);
    std::vector<Received> taken;
    taken.swap(inbox);
    return taken;
}
