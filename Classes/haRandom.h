#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The game's random draws, integers 0..32767, on two channels that never share a value:
// - the rules (GetRandom and its float forms): inside a battle, the battle's own stream, set
//   from the battle's seed and turn whenever a turn is handed to its being, so that a resumed,
//   taken-back or remote copy of the battle draws exactly alike; outside one (a quick game's
//   random armies), the C library's lrand48 plus the microseconds of the time of day;
// - the looks (LookRandom01: which variant of a sound plays), always the latter, so that
//   turning sound off or on cannot change a battle.
// A source installed for tests or a tool's set-up (SetSource, haScopedRandom) replaces a
// channel on the calling thread until it is taken away; the computer's search installs one of
// its own on its thread.
int GetRandom();
// a + (b - a) * r / 32767, r from GetRandom.
float RandomRange(float a, float b);
// r / 32767.
float Random01();
// r / 32767, r from the looks' channel.
float LookRandom01();

class haRandom {
public:
    using Source = std::function<int()>;
    enum class Channel { Rules, Looks };

    // Replaces the channel's source on this thread until Reset; the returned source is the previous one.
    static Source SetSource(Source source, Channel channel = Channel::Rules);
    static void Reset(Channel channel = Channel::Rules);
    // The smallest integer roll for which Random01() is not below `roll` (0..1).
    static int RollFor(float roll);
    // A deterministic source: the same seed gives the same sequence on every platform.
    static Source Seeded(uint64_t seed);

    // A new battle's seed: from the installed rules source when a test or a tool has one, so a
    // seeded run replays, otherwise from the device's entropy.
    static uint64_t NewBattleSeed();
    // From now on this thread's rules draw the stream of (battle seed, turn), until the next
    // turn or EndBattle. Two devices given the same pair draw the same values.
    static void StartTurn(uint64_t battleSeed, int turn);
    // The battle is over: the rules draw from the default source again.
    static void EndBattle();
};

// Installs a source on one channel for one scope and puts the previous one back when the scope
// ends. A scripted sequence repeats its last value once it runs out (an empty one yields 0).
class haScopedRandom {
public:
    explicit haScopedRandom(haRandom::Source source, haRandom::Channel channel = haRandom::Channel::Rules);
    // Integer rolls 0..32767, used in order.
    static haScopedRandom Ints(std::vector<int> rolls, haRandom::Channel channel = haRandom::Channel::Rules);
    // Float rolls 0..1 as Random01 would return them, used in order.
    static haScopedRandom Rolls(std::vector<float> rolls, haRandom::Channel channel = haRandom::Channel::Rules);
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
    haRandom::Channel channel_;
    std::shared_ptr<int> used_;
    bool active_ = true;
};
