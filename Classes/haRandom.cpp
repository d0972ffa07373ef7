/*
 * Serves random draws from a replaceable source kept per thread, and from the C library plus the
 * clock when none is installed. GetRandom masks either one to 15 bits, and the float helpers scale
 * its result. haScopedRandom installs a counting wrapper through SetSource and puts the previous
 * source back when destroyed, so nested scopes must end in reverse order and on the thread that
 * opened them.
 */
#include "haRandom.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/Clock.h"

namespace {

int DefaultRandom() {
    return static_cast<int>((lrand48() + eng::Clock::microsOfSecond()) & 0x7FFF);
}

// One per thread: the computer's search draws from a stream of its own while the game goes on.
haRandom::Source& CurrentSource() {
    thread_local haRandom::Source source;
    return source;
}

}  // namespace

int GetRandom() {
    const haRandom::Source& source = CurrentSource();
    return source ? (source() & 0x7FFF) : DefaultRandom();
}

float RandomRange(float a, float b) {
    // Both ends can come up: roll 0 gives a, and roll 32767 gives b up to float rounding.
    return a + (b - a) * static_cast<float>(GetRandom()) / 32767.0f;
}

float Random01() { return RandomRange(0.0f, 1.0f); }

haRandom::Source haRandom::SetSource(Source source) {
    Source previous = std::move(CurrentSource());
    CurrentSource() = std::move(source);
    return previous;
}

void haRandom::Reset() { CurrentSource() = nullptr; }

// For 0.6 the product is about 19660.2, so the result is 19661. Subtracting 1e-6 keeps a product
// that lands a hair above a whole number from being pushed to the next roll.
int haRandom::RollFor(float roll) {
    // The smallest roll that is not below the wanted value, so "a roll of 0.6" passes a test of >= 0.6.
    int r = static_cast<int>(std::ceil(static_cast<double>(roll) * 32767.0 - 1e-6));
    return r < 0 ? 0 : (r > 32767 ? 32767 : r);
}

haRandom::Source haRandom::Seeded(uint64_t seed) {
    // splitmix64: small, fast and the same on every platform, unlike the C library's generators.
    auto state = std::make_shared<uint64_t>(seed);
    // Copies of the returned function share one state, so they continue a single sequence instead
    // of each repeating it.
    return [state]() {
        uint64_t z = (*state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<int>(z & 0x7FFF);
    };
}

haScopedRandom::haScopedRandom(haRandom::Source source) : used_(std::make_shared<int>(0)) {
    // The lambda holds the counter itself, not `this`, because the scope object may be moved while
    // the source stays installed.
    std::shared_ptr<int> used = used_;
    previous_ = haRandom::SetSource([source = std::move(source), used]() {
        ++*used;
        return source();
    });
}

haScopedRandom haScopedRandom::Ints(std::vector<int> rolls) {
    auto index = std::make_shared<size_t>(0);
    auto values = std::make_shared<std::vector<int>>(std::move(rolls));
    return haScopedRandom([index, values]() {
        if (values->empty()) return 0;
        // The index stops at the size, so rolls {5, 9} come out as 5, 9, 9, 9.
        size_t i = *index < values->size() ? (*index)++ : values->size() - 1;
        return (*values)[i];
    });
}

haScopedRandom haScopedRandom::Rolls(std::vector<float> rolls) {
    std::vector<int> ints;
    ints.reserve(rolls.size());
    for (float roll : rolls) ints.push_back(haRandom::RollFor(roll));
    return Ints(std::move(ints));
}

haScopedRandom haScopedRandom::Seed(uint64_t seed) { return haScopedRandom(haRandom::Seeded(seed)); }

haScopedRandom::haScopedRandom(haScopedRandom&& other) noexcept
    : previous_(std::move(other.previous_)), used_(other.used_), active_(other.active_) {
    // The moved-from object must not restore anything in its destructor, since its previous source
    // has gone to the new owner.
    other.active_ = false;
}

haScopedRandom::~haScopedRandom() {
    if (active_) haRandom::SetSource(std::move(previous_));
}
