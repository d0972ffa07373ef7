/*
 * Turns one action of an online battle into a line of text and back. Encode writes twelve fields
 * separated by single blanks. Decode reads them into wide types, checks ranges, lets Shape check
 * which fields the kind may carry, and finally encodes the result again to compare it with the
 * input. Thus each accepted action has exactly one text form, and a new field or kind must be
 * added to Encode, Decode and Shape together.
 */
#include "haOnlineAction.h"

#include <cinttypes>
#include <cstdio>
#include <sstream>

#include "haMap.h"

namespace {

constexpr const char* kFormat = "ha1";
constexpr int kSlots = 2;
// A line is a few dozen bytes; a longer one was never written by this game.
constexpr size_t kMaxLength = 160;

bool InBoard(int x, int y) { return x >= 0 && x < haMap::kColumns && y >= 0 && y < haMap::kRows; }
bool Unset(int x, int y) { return x == haOnlineAction::kNoCell && y == haOnlineAction::kNoCell; }

// Which fields each kind carries; the rest must be unset, so one action has one spelling.
const char* Shape(const haOnlineAction& a) {
    using Kind = haOnlineAction::Kind;
    // Returns null for a well-formed action, otherwise the reason for refusing it.
    switch (a.kind) {
    case Kind::Pass:
        return a.slot == -1 && Unset(a.ax, a.ay) && Unset(a.bx, a.by) ? nullptr : "a pass carries no slot or cell";
    case Kind::Walk:
        if (a.slot != -1 || !Unset(a.bx, a.by)) return "a walk carries only the cell walked to";
        return InBoard(a.ax, a.ay) ? nullptr : "the cell walked to is off the board";
    case Kind::Ability:
        if (a.slot < 0 || a.slot >= kSlots) return "the ability slot is not 0 or 1";
        if (!Unset(a.bx, a.by)) return "an ability carries only its target cell";
        return InBoard(a.ax, a.ay) ? nullptr : "the target cell is off the board";
    case Kind::WalkAndStrike:
        if (a.slot < 0 || a.slot >= kSlots) return "the ability slot is not 0 or 1";
        if (!InBoard(a.ax, a.ay)) return "the target cell is off the board";
        return InBoard(a.bx, a.by) ? nullptr : "the cell stepped to is off the board";
    }
    return "the kind of action is unknown";
}

}  // namespace

std::string haOnlineAction::Encode() const {
    char line[kMaxLength];
    // The longest line fits the buffer: 3 characters of format, seven ints of up to 11, two
    // counters of up to 10, two fingerprints of 16 and 11 blanks make 143. A walk by side 0 to
    // cell 3, 2 as its first action in turn 4 starts "ha1 0 1 4 0 -1 3 2 -1 -1".
    std::snprintf(line, sizeof line, "%s %d %" PRIu32 " %" PRIu32 " %d %d %d %d %d %d %016" PRIx64 " %016" PRIx64,
                  kFormat, side, sequence, turn, static_cast<int>(kind), slot, ax, ay, bx, by, fingerprintBefore,
                  fingerprintAfter);
    return line;
}

std::optional<haOnlineAction> haOnlineAction::Decode(const std::string& text, std::string* error) {
    auto refuse = [&](const char* why) -> std::optional<haOnlineAction> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (text.size() > kMaxLength) return refuse("the line is too long");
    std::istringstream in(text);
    std::string format, before, after;
    // Wider than the fields they end up in, so that -1 or a number above 32 bits is seen and
    // refused instead of wrapping into a valid value.
    long long side, sequence, turn, kind;
    haOnlineAction a;
    if (!(in >> format) || format != kFormat) return refuse("the format is not ha1");
    if (!(in >> side >> sequence >> turn >> kind >> a.slot >> a.ax >> a.ay >> a.bx >> a.by >> before >> after))
        return refuse("a field is missing or not a number");
    std::string rest;
    if (in >> rest) return refuse("there is more after the fingerprints");
    if (side != 0 && side != 1) return refuse("the side is not 0 or 1");
    if (sequence < 1 || sequence > UINT32_MAX) return refuse("the sequence is out of range");
    if (turn < 0 || turn > UINT32_MAX) return refuse("the turn is out of range");
    // Relies on Pass having the highest value of the enum.
    if (kind < 0 || kind > static_cast<int>(Kind::Pass)) return refuse("the kind of action is unknown");
    for (const std::string* hex : {&before, &after}) {
        if (hex->size() != 16 || hex->find_first_not_of("0123456789abcdef") != std::string::npos)
            return refuse("a fingerprint is not 16 hex digits");
    }
    a.side = static_cast<int>(side);
    a.sequence = static_cast<uint32_t>(sequence);
    a.turn = static_cast<uint32_t>(turn);
    a.kind = static_cast<Kind>(kind);
    // Cannot throw: the loop above has made sure of 16 hex digits, which fit 64 bits.
    a.fingerprintBefore = std::stoull(before, nullptr, 16);
    a.fingerprintAfter = std::stoull(after, nullptr, 16);
    if (const char* why = Shape(a)) return refuse(why);
    // Leading zeros, signs or extra blanks: not a line this game wrote.
    if (a.Encode() != text) return refuse("the line is not written as the game writes it");
    return a;
}

std::string haOnlineAction::MessageId() const {
    // Both sides count from 1, so the side has to be in the key: "0-1" and "1-1" are different
    // actions.
    return std::to_string(side) + "-" + std::to_string(sequence);
}
