// The debug log: printf-style, one line per call. Each line has a level: `log` writes the
// ordinary lines (what a user may need to know, and the failures the code reports as it goes
// on), `logDebug` the traces a developer follows, `logWarning` and `logError` what went wrong.
// Lines go to stderr when their level is at least the threshold (Info unless told otherwise),
// unless a hook is installed: a hook receives every line at every level instead (tests capture
// lines this way). A trailing newline in the format is dropped so every call is exactly one line.
#pragma once

#include <functional>
#include <string>

namespace stage {

enum class LogLevel : int { Debug = 0, Info = 1, Warning = 2, Error = 3 };

#if defined(__GNUC__)
#define STAGE_PRINTF_FORMAT __attribute__((format(printf, 1, 2)))
#else
#define STAGE_PRINTF_FORMAT
#endif

void log(const char* format, ...) STAGE_PRINTF_FORMAT;
void logDebug(const char* format, ...) STAGE_PRINTF_FORMAT;
void logWarning(const char* format, ...) STAGE_PRINTF_FORMAT;
void logError(const char* format, ...) STAGE_PRINTF_FORMAT;

// The lowest level written to stderr; returns the previous one.
LogLevel setLogLevel(LogLevel lowest);
LogLevel getLogLevel();

using LogHook = std::function<void(const std::string& line)>;
// Installs a hook that receives every line, whatever its level, instead of stderr; an empty
// hook restores stderr. Returns the previous hook.
LogHook setLogHook(LogHook hook);

}  // namespace stage
