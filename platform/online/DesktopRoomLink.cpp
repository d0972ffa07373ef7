/*
 * Links the game to an online room through one queue of jobs. Create, Join and Rejoin mark the
 * link Opening and post a job that obtains a seat, opens a NatsRoom with it and ends in Open or
 * Failed; Publish posts its write behind them, while Poll reads the open room directly on the
 * caller's thread. State, names, queue and connection are shared under `lock`, which is let go
 * during network work so that the getters stay quick. With a room service, the seat is also
 * written to a file, from which a later process can rejoin.
 */
#include "DesktopRoomLink.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <utility>

#include "core/KeyValueStore.h"
#include "core/Log.h"

namespace {

constexpr const char* kSeatFileName = "online-seat.txt";
constexpr size_t kMaxSeatFile = 16 * 1024;

// Written beside and renamed over, created readable by its owner only: the credentials in it
// are never, not even for a moment, in a file others may read.
bool WritePrivately(const std::string& path, const std::string& contents) {
    // The temporary file lies in the same folder as the target, so the rename stays within one
    // file system and replaces the old file in one step: a reader finds the old seat or the new
    // one, never half of one.
    const std::string temporary = path + ".new";
    ::unlink(temporary.c_str());
    // O_EXCL refuses a name that exists, even a symbolic link, which is why a leftover is unlinked
    // first.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // The umask can take bits away from the mode given to open; this sets exactly 0600.
    bool written = ::fchmod(fd, 0600) == 0;
    // One write may take only part of the data: if 300 of 500 bytes went out, the next pass starts
    // at offset 300 with 200 left.
    for (size_t done = 0; written && done < contents.size();) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n <= 0) written = false;
        else done += static_cast<size_t>(n);
    }
    // The calls stand before `written` so that they run after a failure too, and the descriptor is
    // closed either way. Flushing comes before the rename so that the final name does not point at
    // data still unwritten.
    written = ::fsync(fd) == 0 && written;
    written = ::close(fd) == 0 && written;
    if (written && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}

}  // namespace

std::unique_ptr<haRoomLink> haRoomLink::ForThisPlatform(const std::string& serviceUrl) {
    DesktopRoomLink::Options options;
    // A desktop never told another service asks the one `make online-serve` runs here.
    options.serviceUrl = serviceUrl.empty() ? "http://127.0.0.1:8444" : serviceUrl;
    options.seatFile = eng::KeyValueStore::shared().folder() + "/" + kSeatFileName;
    return std::make_unique<DesktopRoomLink>(options);
}

DesktopRoomLink::DesktopRoomLink(Options given) : options(std::move(given)) {}

DesktopRoomLink::~DesktopRoomLink() {
    {
        // Set under the lock, or the worker could test its condition, miss the change and then
        // sleep through the notification.
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
}

// `worker` is tested and started without the lock, so posting and destroying belong to one thread.
// Jobs themselves do not post.
void DesktopRoomLink::Post(std::function<void()> job) {
    // The thread starts with the first work: a game that never goes online runs none, and a
    // process that forks before then stays single-threaded.
    if (!worker.joinable()) worker = std::thread([this] { Work(); });
    {
        std::lock_guard<std::mutex> hold(lock);
        jobs.push_back(std::move(job));
    }
    wake.notify_all();
}

void DesktopRoomLink::Work() {
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
        wake.wait(hold, [this] { return stopping || !jobs.empty(); });
        if (jobs.empty()) break;  // stopping, with every write given done
        std::function<void()> job = std::move(jobs.front());
        jobs.pop_front();
        // Set in the same locked step as the pop, so WaitForWrites cannot see an empty queue while
        // the job taken from it still runs.
        working = true;
        // Jobs take `lock` themselves, and it is not recursive: running one with it held would
        // deadlock.
        hold.unlock();
        job();
        hold.lock();
        working = false;
        idle.notify_all();
    }
    // The room closes on this thread, as it was opened.
    std::shared_ptr<NatsRoom> last = std::move(connection);
    // Closing a room can wait seconds for its handlers, so it happens with the lock released.
    hold.unlock();
    last.reset();
}

// Waits for every kind of job, an opening included, and returns at once if none was posted. Called
// from a job it would never return, since `working` is then true.
void DesktopRoomLink::WaitForWrites() {
    std::unique_lock<std::mutex> hold(lock);
    idle.wait(hold, [this] { return jobs.empty() && !working; });
}

// The connection stays in place, so Poll still delivers what arrives after a failure.
void DesktopRoomLink::Fail(const std::string& why) {
    eng::Log::error("online: %s", why.c_str());
    std::lock_guard<std::mutex> hold(lock);
    state = State::Failed;
    problem = why;
}

void DesktopRoomLink::Seat(std::function<std::optional<RoomService::Seat>(std::string*)> ask, uint64_t fromSequence) {
    std::string why;
    std::optional<RoomService::Seat> seat = ask(&why);
    if (!seat) return Fail(why);
    if (seat->server.empty()) return Fail("the room service named no message server");
    {
        // Published before connecting, so the room's code can be read while the link is still
        // Opening.
        std::lock_guard<std::mutex> hold(lock);
        room = seat->room;
        side = seat->side;
    }
    NatsRoom::Options open;
    open.url = seat->server;
    open.room = seat->room;
    open.fromSequence = fromSequence;
    open.replicas = options.replicas;
    open.credentials = seat->credentials;
    open.presenceSide = seat->side;
    open.heartbeatMs = options.heartbeatMs;
    std::shared_ptr<NatsRoom> opened = NatsRoom::Open(open, &why);
    if (!opened) return Fail("cannot open room " + seat->room + ": " + why);
    // Kept only once the room has opened: a failed attempt leaves an earlier seat file as it was.
    if (!options.serviceUrl.empty() && !options.seatFile.empty() && !KeepSeat(*seat))
        eng::Log::error("online: the seat of room %s could not be kept; this battle cannot be rejoined after a restart",
                        seat->room.c_str());
    // Connection and state change under one hold, so whoever sees this Open also finds the room.
    std::lock_guard<std::mutex> hold(lock);
    connection = std::move(opened);
    state = State::Open;
    eng::Log::info("online: in room %s as %s", seat->room.c_str(), seat->side.c_str());
}

void DesktopRoomLink::Create(const std::string& chosenSide) {
    {
        // Changed before the job is posted, so a caller asking right after this call does not read
        // an older Failed and its problem.
        std::lock_guard<std::mutex> hold(lock);
        state = State::Opening;
        problem.clear();
    }
    Post([this, chosenSide] {
        // The inner lambda may capture by reference because Seat calls it before returning; the
        // outer one runs later and needs its own copies.
        Seat(
            [&](std::string* why) -> std::optional<RoomService::Seat> {
                if (!options.serviceUrl.empty()) return RoomService(options.serviceUrl).Create(chosenSide, why);
                return RoomService::Seat{options.room, chosenSide, {}, options.server};
            },
            1);
    });
}

void DesktopRoomLink::Join(const std::string& code) {
    {
        std::lock_guard<std::mutex> hold(lock);
        state = State::Opening;
        problem.clear();
    }
    Post([this, code] {
        Seat(
            [&](std::string* why) -> std::optional<RoomService::Seat> {
                if (!options.serviceUrl.empty()) return RoomService(options.serviceUrl).Join(code, why);
                // The reverse of Create without a service: the room comes from the caller and the
                // side from the options.
                return RoomService::Seat{code, options.side, {}, options.server};
            },
            1);
    });
}

// With 42, Poll delivers message 42 and those after it; 0 or 1 gives the room from its beginning.
void DesktopRoomLink::Rejoin(uint64_t fromSequence) {
    {
        std::lock_guard<std::mutex> hold(lock);
        state = State::Opening;
        problem.clear();
    }
    Post([this, fromSequence] {
        Seat([&](std::string* why) { return KeptSeat(why); }, fromSequence);
    });
}

// Reads and decodes the file on the caller's thread at each call; a damaged file counts as no
// seat.
bool DesktopRoomLink::HasKeptSeat() const { return KeptSeat(nullptr).has_value(); }

void DesktopRoomLink::Leave() {
    if (!options.seatFile.empty()) std::remove(options.seatFile.c_str());
    {
        std::lock_guard<std::mutex> hold(lock);
        state = State::Idle;
        room.clear();
        side.clear();
    }
    Post([this] {
        // Declared outside the locked block so that the room, if this is its last owner, closes
        // after the lock is released.
        std::shared_ptr<NatsRoom> closing;
        {
            std::lock_guard<std::mutex> hold(lock);
            closing = std::move(connection);
        }
    });
}

haRoomLink::State DesktopRoomLink::GetState() const {
    std::lock_guard<std::mutex> hold(lock);
    return state;
}

std::string DesktopRoomLink::Problem() const {
    std::lock_guard<std::mutex> hold(lock);
    return problem;
}

std::string DesktopRoomLink::GetRoom() const {
    std::lock_guard<std::mutex> hold(lock);
    return room;
}

std::string DesktopRoomLink::GetSide() const {
    std::lock_guard<std::mutex> hold(lock);
    return side;
}

void DesktopRoomLink::Publish(const std::string& messageId, const std::string& data) {
    Post([this, messageId, data] {
        // The shared pointer keeps the room alive through a write that may be retried for a while,
        // without holding the lock against Poll and the getters.
        std::shared_ptr<NatsRoom> room;
        std::string writer;
        {
            std::lock_guard<std::mutex> hold(lock);
            if (state != State::Open) return;  // a failed link writes nothing more, in order
            room = connection;
            writer = side;
        }
        if (!room->Publish(writer, messageId, data)) Fail("the server did not keep " + messageId);
    });
}

std::vector<haRoomLink::Message> DesktopRoomLink::Poll() {
    std::shared_ptr<NatsRoom> room;
    {
        std::lock_guard<std::mutex> hold(lock);
        room = connection;
    }
    std::vector<Message> messages;
    if (!room) return messages;
    // The last value marks a message with nothing waiting behind it when it was delivered: pending
    // counts 2, 1, 0 give false, false, true.
    for (NatsRoom::Received& received : room->Poll())
        messages.push_back({std::move(received.side), std::move(received.data), received.sequence, received.pending == 0});
    return messages;
}

// -1 means not heard: there is no connection, or the room has had no sign of that side.
double DesktopRoomLink::SecondsSinceHeard(const std::string& whose) const {
    std::lock_guard<std::mutex> hold(lock);
    return connection ? connection->SecondsSinceHeard(whose) : -1.0;
}

bool DesktopRoomLink::ShareInvite(const std::string& text) {
    // Without a window (headless) there is no clipboard, and SDL says so.
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(text.c_str()) == 0;
}

namespace {

// Held for the whole process rather than in a link, because main stores the code before it starts
// the application.
std::mutex invitationLock;
std::string invitation;

}  // namespace

void DesktopRoomLink::InviteWith(const std::string& code) {
    std::lock_guard<std::mutex> hold(invitationLock);
    invitation = code;
}

std::string DesktopRoomLink::TakeInvitedCode() {
    std::lock_guard<std::mutex> hold(invitationLock);
    return std::exchange(invitation, std::string());
}

std::string DesktopRoomLink::EncodeSeat(const RoomService::Seat& seat) {
    return "room " + seat.room + "\nside " + seat.side + "\nserver " + seat.server + "\njwt " + seat.credentials.jwt +
           "\nseed " + seat.credentials.seed + "\ninbox " + seat.credentials.inbox + "\n";
}

// Refuses the whole text if a line has no space or a needed field is missing or empty. Unknown
// fields are ignored, and of a repeated field the last one counts.
std::optional<RoomService::Seat> DesktopRoomLink::DecodeSeat(const std::string& text) {
    std::map<std::string, std::string> fields;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const size_t space = line.find(' ');
        if (space == std::string::npos) return std::nullopt;
        // Only the first space divides, so a value may hold more of them: "side humans" splits at
        // 4 into "side" and "humans".
        fields[line.substr(0, space)] = line.substr(space + 1);
    }
    RoomService::Seat seat{fields["room"], fields["side"], {fields["jwt"], fields["seed"], fields["inbox"]},
                           fields["server"]};
    if (!NatsRoom::IsName(seat.room) || (seat.side != "humans" && seat.side != "afoul") || seat.server.empty() ||
        seat.credentials.jwt.empty() || seat.credentials.seed.empty() || seat.credentials.inbox.empty())
        return std::nullopt;
    return seat;
}

bool DesktopRoomLink::KeepSeat(const RoomService::Seat& seat) {
    return WritePrivately(options.seatFile, EncodeSeat(seat));
}

// `why` may be null, as HasKeptSeat passes it. A damaged file is reported but left on disk.
std::optional<RoomService::Seat> DesktopRoomLink::KeptSeat(std::string* why) const {
    const auto refuse = [&](const std::string& what) -> std::optional<RoomService::Seat> {
        if (why) *why = what;
        return std::nullopt;
    };
    if (options.serviceUrl.empty()) {
        // An open server seats no one: the room and side this device was started with are its seat.
        if (options.room.empty() || options.side.empty()) return refuse("no room and side to come back to");
        return RoomService::Seat{options.room, options.side, {}, options.server};
    }
    if (options.seatFile.empty()) return refuse("no seat is kept on this device");
    std::ifstream in(options.seatFile, std::ios::binary);
    if (!in) return refuse("no seat is kept on this device");
    std::string text;
    // The size is tested before each character is added, so at most 16385 are read, however large
    // the file is.
    for (std::istreambuf_iterator<char> c(in), end; c != end && text.size() <= kMaxSeatFile; ++c) text += *c;
    auto seat = DecodeSeat(text);
    if (!seat) {
        eng::Log::error("online: the kept seat %s is damaged; it is not used", options.seatFile.c_str());
        return refuse("the kept seat is damaged");
    }
    return seat;
}
