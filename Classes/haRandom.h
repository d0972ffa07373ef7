#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Each thread's random source: an integer 0..32767, the C library's lrand48 (never seeded)
// plus the microseconds of the time of day, masked to 15 bits. Everything random in the
// rules goes through GetRandom, so tests and the simulator can replace it.
int GetRandom();
// a + (b - a) * r / 32767, r from GetRandom.
float RandomRange(float a, float b);
// r / 32767.
float Random01();

class haRandom {
public:
    using Source = std::function<int()>;
    // Replaces this thread's source until Reset; the returned source is the previous one.
    static Source SetSource(Source source);
    static void Reset();
    // The smallest integer roll for which Random01() is not below `roll` (0..1).
    static int RollFor(float roll);
    // A deterministic source for the simulator: the same seed gives the same sequence.
    static Source Seeded(uint64_t seed);
};

// Installs a source for one scope and puts the previous one back when the scope ends.
// A scripted sequence repeats its last value once it runs out (an empty one yields 0).
class haScopedRandom {
public:
    explicit haScopedRandom(haRandom::Source source);
    // Integer rolls 0..32767, used in order.
    static haScopedRandom Ints(std::vector<int> rolls);
    // Float rolls 0..1 as Random01 would return them, used in order.
    static haScopedRandom Rolls(std::vector<float> rolls);
    // A seeded sequence.
    static haScopedRandom Seed(uint64_t seed);
    ~haScopedRandom();
    haScopedRandom(haScopedRandom&& other) noexcept;
    haScopedRandom(const haScopedRandom&) = delete;
    haScopedRandom& operator=(const haScopedRandom&) = delete;
    haScopedRandom& operator=(haScopedRandom&&) = delete;

    // How many values the source has handed out so far.
    int Used() const { return *used_; }

private:
    haRandom::Source previous_;
    std::shared_ptr<int> used_;
    bool active_ = true;
};
