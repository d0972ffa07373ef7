#pragma once
#include <cstdint>

namespace eng {

// Wall-clock readings. Game time never comes from here: it comes from the director's frame step.
struct Clock {
    // The microseconds part (0..999999) of the current time of day.
    static long microsOfSecond();
    // A monotonic reading in seconds, for measuring (frame times, decision times).
    static double monotonicSeconds();
};

}  // namespace eng
