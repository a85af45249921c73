/*
 * Formats a printf-style call into one line and sends it to the installed hook or to stderr. The
 * four entry points share a macro that formats first and then calls write, so even a line below
 * the threshold is formatted. The hook and the threshold are process-wide state.
 */
#include "stage/base/log.h"

#include <cstdarg>
#include <cstdio>
#include <utility>
#include <vector>

namespace stage {

namespace {

LogHook& currentHook() {
    // Allocated once and not freed, so logging during static destruction still finds a hook
    // object.
    static LogHook* hook = new LogHook();
    return *hook;
}

LogLevel g_lowest = LogLevel::Info;

std::string format(const char* format, va_list args) {
    char small[512];
    va_list copy;
    // The first vsnprintf uses up args, so a second pass over a long line needs this copy.
    va_copy(copy, args);
    const int needed = std::vsnprintf(small, sizeof small, format, args);
    std::string line;
    if (needed < 0) {
        line = format;
    } else if (size_t(needed) < sizeof small) {
        line.assign(small, size_t(needed));
    } else {
        // vsnprintf returns the full length without the terminator, even when it truncates: a
        // 600-character line needs 601 bytes here.
        std::vector<char> big(size_t(needed) + 1);
        std::vsnprintf(big.data(), big.size(), format, copy);
        line.assign(big.data(), size_t(needed));
    }
    va_end(copy);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

void write(LogLevel level, std::string line) {
    // Copy the hook so that a hook which replaces itself while running stays alive.
    LogHook hook = currentHook();
    if (hook) {
        hook(line);
    } else if (int(level) >= int(g_lowest)) {
        line.push_back('\n');
        std::fputs(line.c_str(), stderr);
    }
}

}  // namespace

#define STAGE_LOG_AT(level)               \
    if (!fmt) return;                     \
    va_list args;                         \
    va_start(args, fmt);                  \
    std::string line = format(fmt, args); \
    va_end(args);                         \
    write(level, std::move(line));

void log(const char* fmt, ...) { STAGE_LOG_AT(LogLevel::Info) }
void logDebug(const char* fmt, ...) { STAGE_LOG_AT(LogLevel::Debug) }
void logWarning(const char* fmt, ...) { STAGE_LOG_AT(LogLevel::Warning) }
void logError(const char* fmt, ...){STAGE_LOG_AT(LogLevel::Error)}
#undef STAGE_LOG_AT

LogLevel setLogLevel(LogLevel lowest) {
    const LogLevel previous = g_lowest;
    g_lowest = lowest;
    return previous;
}

LogLevel getLogLevel() { return g_lowest; }

// Moves the old hook out before storing the new one, so the caller can pass the result back later
// to restore it.
LogHook setLogHook(LogHook hook) {
    LogHook previous = std::move(currentHook());
    currentHook() = std::move(hook);
    return previous;
}

}  // namespace stage
