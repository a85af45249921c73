// Turning songs and lines of text into MP3 files with the installed tools: fluidsynth (MIDI to WAV
// with a General-MIDI sound font), festival (speech to WAV) and lame (WAV to MP3). Every sound is
// brought to its group's level (levels.h) before it is encoded, and the MP3 is measured again as
// the game decodes it. Programs are started directly (no shell), so file names with spaces are safe.
#pragma once

#include <string>
#include <vector>

#include "midi_file.h"

namespace render {

struct Tools {
    std::string soundFont;  // a .sf2 file
    std::string workDir;    // scratch space for .mid and .wav files
};

// Finds the General-MIDI sound font of the distribution, or returns "".
std::string findSoundFont();

// Runs a program with its arguments; its output goes to `log`. Returns its exit status (or -1).
int run(const std::vector<std::string>& argv, const std::string& log);

// `loop`: the file is cut to the song's length and the ringing tail is mixed back onto the start,
// so played in a loop it never stops short. Otherwise trailing silence is trimmed.
// `audioPath` is the sound's name under audio/ ("ui/reset.mp3"); its folder picks its level.
bool song(const Tools& tools, const midi::Song& s, bool loop, const std::string& audioPath,
          const std::string& mp3, std::string& error);
bool voice(const Tools& tools, const std::string& text, const std::string& audioPath, const std::string& mp3,
           std::string& error);

}  // namespace render
