/*
 * Formats printf-style messages and hands each finished line to the installed sink, or without one
 * to stderr or the Android log; error, info and failedCheck all end in write, which shares one
 * mutex with setSink.
 */
#include "Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace eng {
namespace {

Log::Sink& currentSink() {
    static Log::Sink sink;
    return sink;
}

// Lines come from the file writer's thread too: one at a time into the sink.
std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string formatted(const char* format, va_list args) {
    char buffer[1024];
    // vsnprintf cuts a longer message to 1023 characters and still ends it with a null.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    return buffer;
}

}  // namespace

void Log::write(LogPriority priority, const std::string& line) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink()) {
        // Runs with the mutex held, so a sink must not log or call setSink: std::mutex is not
        // recursive and the thread would lock it twice.
        currentSink()(priority, line);
        return;
    }
#ifdef __ANDROID__
    __android_log_write(priority == LogPriority::Error ? ANDROID_LOG_ERROR : ANDROID_LOG_INFO, "ha", line.c_str());
#else
    std::fprintf(stderr, "%s\n", line.c_str());
#endif
}

void Log::error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogPriority::Error, formatted(format, args));
    va_end(args);
}

void Log::info(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogPriority::Info, formatted(format, args));
    va_end(args);
}

Log::Sink Log::setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void failedCheck(const char* message, const char* file, const char* function, int line) {
    Log::error("%s (%s, %s, line %d)", message, file, function, line);
}

}  // namespace eng
