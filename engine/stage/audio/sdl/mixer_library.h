// SDL_mixer, loaded when the sound device is first opened rather than when the program starts.
// The library brings some thirty others with it (MIDI synthesis, every decoder, sound servers),
// and loading them all took a good part of the time to the first frame, which plays no sound.
// In the browser the mixer is part of the program and nothing is loaded.
#pragma once

#include <SDL_mixer.h>

namespace stage {

struct MixerLibrary {
#define GLIMMERLY_MIX(name) decltype(&Mix_##name) name;
#include "stage/audio/sdl/mixer_functions.inc"
#undef GLIMMERLY_MIX
};

// The mixer's functions, loaded on the first call (and kept loaded); null when the library or
// one of its functions cannot be found, with the reason in `why`.
const MixerLibrary* mixerLibrary(const char** why = nullptr);

}  // namespace stage
