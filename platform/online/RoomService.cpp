/*
 * Turns a player's request for a room into one blocking HTTP POST and the text answer into a seat.
 * Create and Join check their input and build the path, so a bad side or code costs no network
 * call. Ask then sends the request, reads the answer's lines and refuses any seat that lacks a
 * part needed to connect. No state changes between calls, as the object holds only the service's
 * base address.
 */
#include "RoomService.h"

#include <curl/curl.h>

#include <cstring>
#include <map>
#include <sstream>

#include "core/Log.h"

namespace {

constexpr size_t kMaxAnswer = 16 * 1024;
constexpr long kTimeoutSeconds = 10;
constexpr const char* kCodeSymbols = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr size_t kCodeLength = 6;

// libcurl may call this several times for one answer, so the pieces are appended. Returning fewer
// bytes than were given makes the transfer fail, and Ask then reports it as a request that did not
// succeed.
size_t Collect(char* data, size_t size, size_t count, void* closure) {
    auto* answer = static_cast<std::string*>(closure);
    if (answer->size() + size * count > kMaxAnswer) return 0;  // not an answer of the service
    answer->append(data, size * count);
    return size * count;
}

// The service answers in "key value" lines, or "error why" alone.
std::map<std::string, std::string> Lines(const std::string& answer) {
    std::map<std::string, std::string> fields;
    std::istringstream in(answer);
    for (std::string line; std::getline(in, line);) {
        // Only the first space splits, so "error room is full" gives the key "error" and the value
        // "room is full". A line without a space is dropped, and a repeated key keeps its last
        // value.
        const size_t space = line.find(' ');
        if (space != std::string::npos) fields[line.substr(0, space)] = line.substr(space + 1);
    }
    return fields;
}

}  // namespace

std::string RoomService::NormalisedCode(const std::string& typed) {
    std::string code;
    for (char c : typed) {
        if (c == ' ' || c == '-') continue;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!std::strchr(kCodeSymbols, c) || c == '\0') return {};
        code += c;
    }
    return code.size() == kCodeLength ? code : std::string();
}

std::optional<RoomService::Seat> RoomService::Create(const std::string& side, std::string* error) const {
    if (side != "humans" && side != "afoul") {
        if (error) *error = "the side is humans or afoul";
        return std::nullopt;
    }
    return Ask("/rooms?side=" + side, error);
}

std::optional<RoomService::Seat> RoomService::Join(const std::string& code, std::string* error) const {
    const std::string normalised = NormalisedCode(code);
    if (normalised.empty()) {
        if (error) *error = "a room code is six letters and digits";
        return std::nullopt;
    }
    return Ask("/rooms/" + normalised + "/join", error);
}

std::optional<RoomService::Seat> RoomService::Ask(const std::string& path, std::string* error) const {
    auto fail = [&](const std::string& why) -> std::optional<Seat> {
        if (error) *error = why;
        eng::Log::error("online: the room service at %s: %s", url.c_str(), why.c_str());
        return std::nullopt;
    };
    CURL* curl = curl_easy_init();
    if (!curl) return fail("cannot start a request");
    std::string answer;
    const std::string address = url + path;
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // With an explicit empty body libcurl sends a POST of length zero; without one it would read
    // the body from its read callback, by default standard input.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, 0L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    if (result != CURLE_OK) return fail(std::string("cannot reach it: ") + curl_easy_strerror(result));
    auto fields = Lines(answer);
    if (status != 200 && status != 201)
        return fail(fields.count("error") ? fields["error"] : "it answered " + std::to_string(status));
    // A missing key reads as an empty string, which the check below catches for all but the
    // server, which may be empty.
    Seat seat{fields["room"], fields["side"], {fields["jwt"], fields["seed"], fields["inbox"]}, fields["server"]};
    if (!NatsRoom::IsName(seat.room) || (seat.side != "humans" && seat.side != "afoul") || seat.credentials.jwt.empty() ||
        seat.credentials.seed.empty() || seat.credentials.inbox.empty())
        return fail("its answer is not a seat in a room");
    return seat;
}
