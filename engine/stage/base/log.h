// The debug log: printf-style, one line per call, no level. Lines go to stderr unless a hook
// is installed (tests install one to capture lines). A trailing newline in the format is
// dropped so every call is exactly one line.
#pragma once

#include <functional>
#include <string>

namespace stage {

void log(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

using LogHook = std::function<void(const std::string& line)>;
// Installs a hook that receives every line instead of stderr; an empty hook restores stderr.
// Returns the previous hook.
LogHook setLogHook(LogHook hook);

}  // namespace stage
