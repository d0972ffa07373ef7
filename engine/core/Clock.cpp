/*
 * Reads the time of day through gettimeofday and a steady clock through std::chrono, as plain
 * numbers.
 */
#include "Clock.h"

#include <sys/time.h>

#include <chrono>

namespace eng {

long Clock::microsOfSecond() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return now.tv_usec;
}

double Clock::monotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace eng
