#include "stage/audio/sdl/mixer_library.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace stage {

namespace {

#ifdef __EMSCRIPTEN__

bool load(MixerLibrary& m, const char**) {
#define GLIMMERLY_MIX(name) m.name = &Mix_##name;
#include "stage/audio/sdl/mixer_functions.inc"
#undef GLIMMERLY_MIX
    return true;
}

#else

// Looked up by the name the linker would record, so it is the same library (and the same
// mixer state) that a program linked against SDL_mixer already holds.
constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

template <class F>
bool find(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(library, name));
    return out != nullptr;
}

bool load(MixerLibrary& m, const char** why) {
    // Never closed: chunks and music outlive any one use, and the mixer's own threads run
    // until the device is closed.
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        *why = dlerror();
        return false;
    }
    bool ok = true;
#define GLIMMERLY_MIX(name) ok = find(library, "Mix_" #name, m.name) && ok;
#include "stage/audio/sdl/mixer_functions.inc"
#undef GLIMMERLY_MIX
    if (!ok) *why = "a function of the mixer library is missing";
    return ok;
}

#endif

}  // namespace

const MixerLibrary* mixerLibrary(const char** why) {
    static const char* reason = "";
    static MixerLibrary library{};
    static const bool loaded = load(library, &reason);
    if (why) *why = reason;
    return loaded ? &library : nullptr;
}

}  // namespace stage
