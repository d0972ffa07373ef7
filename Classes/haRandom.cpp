/*
 * Hands out integers 0..32767 from whichever source the calling thread has: an installed one
 * first, then, for the rules, the battle's splitmix64 state, and last the C library's generator.
 * Installed sources and battle state sit in one thread_local struct, so SetSource, StartTurn and
 * EndBattle change only the thread that calls them. haScopedRandom wraps a source with a counter
 * and restores the previous one in its destructor, so nested scopes must end in the reverse order
 * of their creation.
 */
#include "haRandom.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>

#include "core/Clock.h"

namespace {

int DefaultRandom() {
    return static_cast<int>((lrand48() + eng::Clock::microsOfSecond()) & 0x7FFF);
}

// splitmix64: small, fast and the same on every platform, unlike the C library's generators.
uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Per thread: the computer's search draws from a stream of its own while the game goes on.
struct ThreadDraws {
    // Indexed by Channel; an empty function means nothing is installed on that channel.
    haRandom::Source installed[2];
    bool inBattle = false;
    uint64_t battleState = 0;
};

ThreadDraws& Draws() {
    thread_local ThreadDraws draws;
    return draws;
}

haRandom::Source& Installed(haRandom::Channel channel) { return Draws().installed[static_cast<int>(channel)]; }

}  // namespace

// An installed source wins even inside a battle. battleState then stands still, so the battle's
// stream goes on where it stopped once the source is removed. The mask bounds whatever a source
// returns: 32768 becomes 0.
int GetRandom() {
    ThreadDraws& draws = Draws();
    if (const haRandom::Source& source = draws.installed[static_cast<int>(haRandom::Channel::Rules)])
        return source() & 0x7FFF;
    if (draws.inBattle) return static_cast<int>(SplitMix(draws.battleState) & 0x7FFF);
    return DefaultRandom();
}

float RandomRange(float a, float b) {
    return a + (b - a) * static_cast<float>(GetRandom()) / 32767.0f;
}

float Random01() { return RandomRange(0.0f, 1.0f); }

// Passes over the battle state, so a look drawn in mid-battle takes no value from the rules'
// stream.
float LookRandom01() {
    const haRandom::Source& source = Installed(haRandom::Channel::Looks);
    const int r = source ? (source() & 0x7FFF) : DefaultRandom();
    return static_cast<float>(r) / 32767.0f;
}

haRandom::Source haRandom::SetSource(Source source, Channel channel) {
    Source previous = std::move(Installed(channel));
    Installed(channel) = std::move(source);
    return previous;
}

void haRandom::Reset(Channel channel) { Installed(channel) = nullptr; }

// For 0.6 the product is about 19660.2, which rounds up to 19661. Taking off 1e-6 lets a product
// that lies no further than that above a whole number still count as that number.
int haRandom::RollFor(float roll) {
    // The smallest roll that is not below the wanted value, so "a roll of 0.6" passes a test of >= 0.6.
    int r = static_cast<int>(std::ceil(static_cast<double>(roll) * 32767.0 - 1e-6));
    return r < 0 ? 0 : (r > 32767 ? 32767 : r);
}

haRandom::Source haRandom::Seeded(uint64_t seed) {
    // Shared, because copies of a std::function copy its captures: every copy carries on one
    // sequence instead of replaying it.
    auto state = std::make_shared<uint64_t>(seed);
    return [state]() { return static_cast<int>(SplitMix(*state) & 0x7FFF); };
}

uint64_t haRandom::NewBattleSeed() {
    if (const Source& source = Installed(Channel::Rules)) {
        uint64_t seed = 0;
        // Four draws of 15 bits fill the low 60 bits, the first draw highest. A scripted source
        // therefore gives up four values here before the battle draws any.
        for (int part = 0; part < 4; ++part) seed = seed << 15 | static_cast<uint64_t>(source() & 0x7FFF);
        return seed;
    }
    std::random_device entropy;
    uint64_t seed = static_cast<uint64_t>(entropy()) << 32 | entropy();
    seed ^= static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return seed;
}

void haRandom::StartTurn(uint64_t battleSeed, int turn) {
    ThreadDraws& draws = Draws();
    // Turns of one seed start far apart in the sequence, and neighbouring seeds do not overlap.
    uint64_t mixed = static_cast<uint64_t>(static_cast<uint32_t>(turn));
    // The state depends on the pair alone and not on earlier draws, so calling again with the same
    // pair rewinds the stream to its start.
    draws.battleState = battleSeed ^ SplitMix(mixed);
    draws.inBattle = true;
}

void haRandom::EndBattle() { Draws().inBattle = false; }

haScopedRandom::haScopedRandom(haRandom::Source source, haRandom::Channel channel)
    : channel_(channel), used_(std::make_shared<int>(0)) {
    // The lambda holds the counter itself and not the guard, so it stays valid when the guard is
    // moved.
    std::shared_ptr<int> used = used_;
    previous_ = haRandom::SetSource(
        [source = std::move(source), used]() {
            ++*used;
            return source();
        },
        channel);
}

haScopedRandom haScopedRandom::Ints(std::vector<int> rolls, haRandom::Channel channel) {
    auto index = std::make_shared<size_t>(0);
    auto values = std::make_shared<std::vector<int>>(std::move(rolls));
    return haScopedRandom(
        [index, values]() {
            if (values->empty()) return 0;
            // The index stops at the size: rolls {5, 9} give 5, 9, 9, 9.
            size_t i = *index < values->size() ? (*index)++ : values->size() - 1;
            return (*values)[i];
        },
        channel);
}

haScopedRandom haScopedRandom::Rolls(std::vector<float> rolls, haRandom::Channel channel) {
    std::vector<int> ints;
    ints.reserve(rolls.size());
    for (float roll : rolls) ints.push_back(haRandom::RollFor(roll));
    return Ints(std::move(ints), channel);
}

haScopedRandom haScopedRandom::Seed(uint64_t seed) { return haScopedRandom(haRandom::Seeded(seed)); }

haScopedRandom::haScopedRandom(haScopedRandom&& other) noexcept
    : previous_(std::move(other.previous_)), channel_(other.channel_), used_(other.used_), active_(other.active_) {
    // Without this the moved-from guard would also restore, putting its emptied previous_ in place
    // of the source still in use.
    other.active_ = false;
}

haScopedRandom::~haScopedRandom() {
    // Restores on the thread that runs the destructor, so a guard must die on the thread that made
    // it.
    if (active_) haRandom::SetSource(std::move(previous_), channel_);
}
