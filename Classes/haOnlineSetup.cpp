/*
 * Describes an online battle in one line of text that two devices can agree on. FromSettings fills
 * a setup from the local settings and versions, Encode writes it and Decode reads it back. Decode
 * judges only the line itself; Refusal compares the setup with this device's rules and content,
 * and ApplyTo copies it into the settings without checking anything. BattleSeed needs both halves
 * in place, or the devices would compute different seeds.
 */
#include "haOnlineSetup.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "core/Assets.h"
#include "haResourceManager.h"
#include "haRulesVersion.h"
#include "haSettingsManager.h"

namespace {

constexpr const char* kFormat = "ha-setup1";
constexpr size_t kMaxLength = 400;

// Zero padding keeps the width IsHex16 asks for: 255 gives 00000000000000ff, and the 17th char
// holds the terminator.
std::string Hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

bool IsHex16(const std::string& text) {
    return text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string Army(const int* beings) {
    std::string text;
    for (int slot = 0; slot < haOnlineSetup::kSlots; ++slot) text += (slot ? "," : "") + std::to_string(beings[slot]);
    return text;
}

// Fails on a missing, empty or overlong part; beings may then be half written, so the caller must
// drop it.
bool ReadArmy(const std::string& text, int* beings) {
    std::istringstream in(text);
    std::string part;
    for (int slot = 0; slot < haOnlineSetup::kSlots; ++slot) {
        // Six characters reach from -99999 to 999999, so stoi cannot overflow an int.
        if (!std::getline(in, part, ',') || part.empty() || part.size() > 6) return false;
        try {
            beings[slot] = std::stoi(part);
        } catch (...) {
            return false;
        }
    }
    // An eighth number fails here. A trailing comma does not, as getline finds nothing after it;
    // Decode's comparison with Encode refuses that.
    return !std::getline(in, part, ',');
}

}  // namespace

// Has to be 16 lowercase hex digits, or Decode would refuse the lines this build writes.
std::string haOnlineSetup::RulesVersion() { return HA_RULES_VERSION; }

std::string haOnlineSetup::ContentVersion() {
    // FNV-1a over the files in the order of kContentFiles, so reordering that list changes the
    // digest too.
    uint64_t digest = 0xCBF29CE484222325ull;
    for (const char* file : haResourceManager::kContentFiles) {
        // Binary mode keeps line ends untranslated. A file that does not open adds no bytes, only
        // its end mark.
        std::ifstream in(eng::Assets::fullPath(file), std::ios::binary);
        for (std::istreambuf_iterator<char> byte(in), end; byte != end; ++byte) {
            // Where char is signed, byte 0x80 would otherwise widen to 0xFFFFFFFFFFFFFF80 and give
            // another digest than where it is unsigned.
            digest ^= static_cast<unsigned char>(*byte);
            digest *= 0x100000001B3ull;
        }
        // A file's end counts, so bytes moved from one file to the next change the digest.
        digest ^= 0xFF;
        digest *= 0x100000001B3ull;
    }
    return Hex(digest);
}

uint64_t haOnlineSetup::NewHalf() {
    std::random_device entropy;
    uint64_t half = 0;
    while (half == 0) half = (static_cast<uint64_t>(entropy()) << 32) | entropy();
    return half;
}

haOnlineSetup haOnlineSetup::FromSettings(const haSettingsManager& settings, int makerSide, uint64_t makerHalf) {
    haOnlineSetup setup;
    setup.rules = RulesVersion();
    setup.content = ContentVersion();
    setup.mode = static_cast<int>(settings.gameMode);
    setup.map = settings.map;
    setup.makerSide = makerSide;
    setup.humansKing = settings.humansKing;
    setup.afoulKing = settings.afoulKing;
    for (int slot = 0; slot < kSlots; ++slot) {
        setup.humans[slot] = settings.humansBeings[slot];
        setup.afoul[slot] = settings.afoulBeings[slot];
    }
    setup.makerHalf = makerHalf;
    return setup;
}

void haOnlineSetup::ApplyTo(haSettingsManager& settings) const {
    settings.SetMission(-1);
    settings.SetGameMode(static_cast<haSettingsManager::Mode>(mode));
    settings.SetHumans(haSettingsManager::Player::Person);
    settings.SetAfoul(haSettingsManager::Player::Person);
    settings.map = map;
    for (int slot = 0; slot < kSlots; ++slot) {
        settings.humansBeings[slot] = humans[slot];
        settings.afoulBeings[slot] = afoul[slot];
    }
    settings.SetHumansKing(humansKing);
    settings.SetAfoulKing(afoulKing);
    // The agreed line has no full-power flags, so both are cleared: values left from an earlier
    // game could differ between the devices.
    settings.humansFullPower = settings.afoulFullPower = false;
}

// haOnlineText::Refusal recognises these sentences by "version", "content" and "not in this game";
// keep those words when rewording.
std::string haOnlineSetup::Refusal() const {
    if (rules != RulesVersion()) return "the other device plays another version of the game";
    if (content != ContentVersion()) return "the other device has other content: both need the same version of the game";
    const haResourceManager& game = *haResourceManager::Instance();
    if (!game.GetMapInfo(map)) return "the battle's map is not in this game";
    for (int slot = 0; slot < kSlots; ++slot)
        for (int id : {humans[slot], afoul[slot]})
            if (id >= 0 && !game.GetBeingInfo(id)) return "a being of the battle is not in this game";
    return {};
}

uint64_t haOnlineSetup::BattleSeed() const {
    // Both halves through one splitmix round each: neither half alone says anything of the seed.
    auto mix = [](uint64_t z) {
        z += 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    // The constant sets the joiner's half apart. Without it two equal halves would cancel to seed
    // 0, and swapped halves would give the same seed.
    return mix(makerHalf) ^ mix(joinerHalf ^ 0xD1B54A32D192ED03ull);
}

std::string haOnlineSetup::Encode() const {
    std::ostringstream out;
    // Order and spacing are part of the format: Decode expects these keys in this sequence and
    // compares its result with this very text.
    out << kFormat << " rules=" << rules << " content=" << content << " mode=" << mode << " map=" << map
        << " maker=" << makerSide << " kings=" << humansKing << "," << afoulKing << " humans=" << Army(humans)
        << " afoul=" << Army(afoul) << " halves=" << Hex(makerHalf) << "," << Hex(joinerHalf);
    return out.str();
}

std::optional<haOnlineSetup> haOnlineSetup::Decode(const std::string& text, std::string* error) {
    auto refuse = [&](const char* why) -> std::optional<haOnlineSetup> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (text.size() > kMaxLength) return refuse("the line is too long");
    std::istringstream in(text);
    std::string format;
    if (!(in >> format) || format != kFormat) return refuse("the format is not ha-setup1");
    haOnlineSetup s;
    const char* keys[] = {"rules", "content", "mode", "map", "maker", "kings", "humans", "afoul", "halves"};
    std::string values[9];
    for (int k = 0; k < 9; ++k) {
        std::string field;
        const std::string key = std::string(keys[k]) + "=";
        // rfind from position 0 tests the prefix only: "map=3" passes for "map=", "xmap=3" does
        // not.
        if (!(in >> field) || field.rfind(key, 0) != 0) return refuse("a field is missing or out of its place");
        values[k] = field.substr(key.size());
    }
    std::string rest;
    if (in >> rest) return refuse("there is more after the seed's halves");
    if (!IsHex16(values[0]) || !IsHex16(values[1])) return refuse("a version is not 16 hex digits");
    s.rules = values[0];
    s.content = values[1];
    int kings[2];
    try {
        // stoi throws on a missing or overflowing number but stops at trailing characters, so
        // "28x" reads as 28 until the last check below.
        s.mode = std::stoi(values[2]);
        s.map = std::stoi(values[3]);
        s.makerSide = std::stoi(values[4]);
    } catch (...) {
        return refuse("a number is not a number");
    }
    if (s.mode < 28 || s.mode > 30) return refuse("the mode is not a mode of the game");
    if (s.map < 0 || s.map > 999) return refuse("the map is out of range");
    if (s.makerSide != 0 && s.makerSide != 1) return refuse("the maker's side is not 0 or 1");
    std::string kingText = values[5];
    // With the comma made a space, "-1,4" reads as -1 and 4. A third number goes unnoticed here
    // and fails the last check.
    std::replace(kingText.begin(), kingText.end(), ',', ' ');
    std::istringstream kingIn(kingText);
    if (!(kingIn >> kings[0] >> kings[1])) return refuse("the kings are not two numbers");
    s.humansKing = kings[0];
    s.afoulKing = kings[1];
    if (!ReadArmy(values[6], s.humans) || !ReadArmy(values[7], s.afoul)) return refuse("an army is not seven numbers");
    const size_t comma = values[8].find(',');
    if (comma == std::string::npos || !IsHex16(values[8].substr(0, comma)) || !IsHex16(values[8].substr(comma + 1)))
        return refuse("the seed's halves are not two times 16 hex digits");
    s.makerHalf = std::stoull(values[8].substr(0, comma), nullptr, 16);
    s.joinerHalf = std::stoull(values[8].substr(comma + 1), nullptr, 16);
    // Leaves one spelling for each setup: "map=07" reads as 7 but is written "map=7", so it is
    // refused, as are doubled spaces.
    if (s.Encode() != text) return refuse("the line is not written as the game writes it");
    return s;
}
