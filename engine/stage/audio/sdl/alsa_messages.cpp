#include "stage/audio/sdl/alsa_messages.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "stage/base/log.h"

namespace stage {

namespace {

// The shape of alsa-lib's snd_lib_error_handler_t; the library is looked up at run time, as SDL
// does, so the engine needs no ALSA headers and runs without ALSA.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                                  ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void toDebugLog(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt ? fmt : "", args);
    va_end(args);
    logDebug("ALSA lib %s:%d:(%s) %s%s%s", file ? file : "?", line, function ? function : "?", text,
             err ? ": error " : "", err ? std::to_string(err).c_str() : "");
}

}  // namespace

void routeAlsaMessagesToDebugLog() {
    static bool done = false;
    if (done) return;
    done = true;
    // Kept open for good: the handler must stay installed in the copy SDL loads later, which is
    // this same one.
#ifdef __EMSCRIPTEN__
    // The browser's sound has no ALSA, and a page cannot load libraries.
    return;
#endif
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(&toDebugLog);
}

}  // namespace stage
