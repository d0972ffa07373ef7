#pragma once
#include <functional>
#include <string>

namespace eng {

enum class LogPriority { Info, Error };

// The game's one log. Error lines go to stderr (the platform log on Android).
// Tests install a sink to read what was logged.
class Log {
public:
    using Sink = std::function<void(LogPriority, const std::string&)>;
    static void write(LogPriority priority, const std::string& line);
    static void error(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void info(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // Replaces the sink; returns the previous one so a scope can restore it.
    static Sink setSink(Sink sink);
};

// A failed check logs what was expected, where, and carries on: the game never aborts on one.
void failedCheck(const char* message, const char* file, const char* function, int line);

}  // namespace eng

#define ENG_CHECK(condition, message)                                           \
    do {                                                                       \
        if (!(condition)) ::eng::failedCheck((message), __FILE__, __func__, __LINE__); \
    } while (0)
