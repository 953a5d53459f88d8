/*
 * Sends each log line to the installed sink or, without one, to stderr. One mutex guards the sink
 * and the minimum level and is held while a line is written, so lines from several threads do not
 * mix.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace eng {

namespace {
// Function-local statics are built on first use, so logging also works during static
// initialisation.
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
LogSink& currentSink() {
    static LogSink sink;
    return sink;
}
LogLevel& minimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}
const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(logMutex());
    LogSink old = std::move(currentSink());
    currentSink() = std::move(sink);
    return old;
}

void setMinimumLogLevel(LogLevel level) {
    std::lock_guard lock(logMutex());
    minimumLevel() = level;
}

void logMessage(LogLevel level, std::string_view tag, std::string_view message) {
    std::lock_guard lock(logMutex());
    if (currentSink()) {
        // Runs with the mutex held, so a sink must not log or replace the sink itself. It receives
        // every level; the minimum applies to stderr only.
        currentSink()(level, tag, message);
        return;
    }
    if (level < minimumLevel())
        return;
    // The views need not end in a NUL, hence the explicit lengths.
    std::fprintf(stderr, "[%s] %.*s: %.*s\n", levelName(level), static_cast<int>(tag.size()),
                 tag.data(), static_cast<int>(message.size()), message.data());
}

void logf(LogLevel level, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring uses up an argument list, and the second pass needs a fresh one.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // One extra byte for the terminating NUL; a failed format (negative length) ends up as an
    // empty message.
    std::vector<char> buffer(length > 0 ? static_cast<std::size_t>(length) + 1 : 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    logMessage(level, tag, std::string_view(buffer.data(), length > 0 ? length : 0));
}

}  // namespace eng
