#pragma once

// Tagged log lines. The sink can be replaced (tests capture lines to assert on them).

#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view tag, std::string_view message)>;

// Replaces the sink; an empty function restores the default (stderr). Returns the old sink.
LogSink setLogSink(LogSink sink);
void setMinimumLogLevel(LogLevel level);

void logMessage(LogLevel level, std::string_view tag, std::string_view message);

#if defined(__GNUC__)
#define ENG_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define ENG_PRINTF_FORMAT(fmt, args)
#endif

void logf(LogLevel level, const char* tag, const char* format, ...) ENG_PRINTF_FORMAT(3, 4);

#define ENG_LOG_DEBUG(tag, ...) ::eng::logf(::eng::LogLevel::Debug, tag, __VA_ARGS__)
#define ENG_LOG_INFO(tag, ...) ::eng::logf(::eng::LogLevel::Info, tag, __VA_ARGS__)
#define ENG_LOG_WARN(tag, ...) ::eng::logf(::eng::LogLevel::Warning, tag, __VA_ARGS__)
#define ENG_LOG_ERROR(tag, ...) ::eng::logf(::eng::LogLevel::Error, tag, __VA_ARGS__)

}  // namespace eng
