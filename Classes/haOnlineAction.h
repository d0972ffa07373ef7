#pragma once
#include <cstdint>
#include <optional>
#include <string>

// One chosen action of an online battle as it travels between the two devices: the turn
// controller's inputs, never screen coordinates, with the numbers each side checks before it
// plays the action (its side's sequence, the turn, and the battle's fingerprint before and
// after). The text form is one short line, so a log of the room reads as it was played.
struct haOnlineAction {
    enum class Kind : int { Walk = 0, Ability = 1, WalkAndStrike = 2, Pass = 3 };
    static constexpr int kNoCell = -1;

    int side = 0;             // haBeing::Side of the player who acted
    uint32_t sequence = 0;    // 1, 2, 3 … per side
    uint32_t turn = 0;        // the battle's turn the action was chosen in
    Kind kind = Kind::Pass;
    int slot = -1;            // the ability slot (Ability, WalkAndStrike)
    // Walk: the cell walked to. Ability: the target cell. WalkAndStrike: the target's cell (a),
    // then the free cell beside it the being steps to (b).
    int ax = kNoCell, ay = kNoCell, bx = kNoCell, by = kNoCell;
    uint64_t fingerprintBefore = 0;
    uint64_t fingerprintAfter = 0;

    std::string Encode() const;
    // Strict: anything but a line Encode could have written (within the board and the slots)
    // gives nothing and names what was wrong, so a damaged or forged message is refused, not
    // half read.
    static std::optional<haOnlineAction> Decode(const std::string& text, std::string* error = nullptr);

    // The key the message server de-duplicates on: one per side and sequence.
    std::string MessageId() const;

    bool operator==(const haOnlineAction&) const = default;
};
