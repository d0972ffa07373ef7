#pragma once
#include <cstdint>
#include <optional>
#include <string>

class haSettingsManager;

// What two devices agree on before an online battle, in one line the room carries: the
// versions of the rules and of the content (a device with others would play another battle),
// the match (mode, map, both armies and kings, which side the room's maker plays) and the two
// halves of the battle's seed, one drawn by each player, so neither chooses the dice alone.
struct haOnlineSetup {
    static constexpr int kSlots = 7;

    std::string rules;
    std::string content;
    int mode = 28;
    int map = 0;
    int makerSide = 0;  // haBeing::Side of the player who made the room
    int humansKing = -1, afoulKing = -1;
    int humans[kSlots] = {-1, -1, -1, -1, -1, -1, -1};
    int afoul[kSlots] = {-1, -1, -1, -1, -1, -1, -1};
    uint64_t makerHalf = 0;
    uint64_t joinerHalf = 0;  // 0 until the joiner answers with its own

    // This build's rules (a digest of their sources, made at build time) and content (a
    // digest of the content files as this device reads them).
    static std::string RulesVersion();
    static std::string ContentVersion();

    // The match as the settings hold it, on this build's versions.
    // A half of a battle's seed no one else chose: the device's own entropy, not the rules' stream;
    // never 0, which stands for a half not yet given.
    static uint64_t NewHalf();
    static haOnlineSetup FromSettings(const haSettingsManager& settings, int makerSide, uint64_t makerHalf);
    // The match into the settings: a quick game both of whose sides persons play.
    void ApplyTo(haSettingsManager& settings) const;
    // Empty when this device can play the battle described, else why not, in words for the player.
    std::string Refusal() const;
    // The battle's seed, the same on both devices once both halves are in.
    uint64_t BattleSeed() const;

    std::string Encode() const;
    // Strict, as for an action: a line the game did not write gives nothing and says why.
    static std::optional<haOnlineSetup> Decode(const std::string& text, std::string* error = nullptr);
};
