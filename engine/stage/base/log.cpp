#include "stage/base/log.h"

#include <cstdarg>
#include <cstdio>
#include <utility>
#include <vector>

namespace stage {

namespace {

LogHook& currentHook() {
    static LogHook* hook = new LogHook();
    return *hook;
}

}  // namespace

void log(const char* format, ...) {
    if (!format) return;
    char small[512];
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string line;
    if (needed < 0) {
        line = format;
    } else if (size_t(needed) < sizeof small) {
        line.assign(small, size_t(needed));
    } else {
        std::vector<char> big(size_t(needed) + 1);
        std::vsnprintf(big.data(), big.size(), format, copy);
        line.assign(big.data(), size_t(needed));
    }
    va_end(copy);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();

    // Copy the hook so that a hook which replaces itself while running stays alive.
    LogHook hook = currentHook();
    if (hook) {
        hook(line);
    } else {
        line.push_back('\n');
        std::fputs(line.c_str(), stderr);
    }
}

LogHook setLogHook(LogHook hook) {
    LogHook previous = std::move(currentHook());
    currentHook() = std::move(hook);
    return previous;
}

}  // namespace stage
