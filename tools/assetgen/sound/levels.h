// The loudness rules every sound of the game keeps, and the figures that show whether a sound
// keeps them. Music, effects and voices each have their own level, so a tap never drowns the
// music and a voice is always heard over it:
//   music (under "bg/")         -20 LUFS integrated
//   effects (under "ui/")       -16 LUFS: integrated, or for effects shorter than 5 s (all of
//                               them now) the loudest 400 ms (momentary maximum), as a short
//                               tap or swell is heard
//   voices (under "update_v11/") -16 LUFS integrated
// each within 1 LU, and no true peak above -1 dBTP. Loudness is EBU R128, measured by libebur128.
#pragma once

#include <string>
#include <vector>

namespace levels {

enum class Group { Music, Effect, Voice, Unknown };

// Interleaved float samples in [-1, 1].
struct Pcm {
    int channels = 2;
    int rate = 44100;
    std::vector<float> samples;
    double seconds() const { return channels && rate ? double(samples.size() / channels) / rate : 0; }
};

struct Figures {
    double integrated = 0;    // LUFS; -inf for silence
    double momentaryMax = 0;  // LUFS; -inf for silence
    double truePeak = 0;      // dBTP; -inf for silence
    double seconds = 0;
};

constexpr double kLoudnessTolerance = 1.0;  // LU either way
constexpr double kTruePeakCeiling = -1.0;   // dBTP
constexpr double kShortEffectSeconds = 5.0;

// By the folder under audio/: "bg/...", "ui/...", "update_v11/...".
Group groupOf(const std::string& audioPath);
const char* nameOf(Group g);
double targetOf(Group g);

// Measures with libebur128; false (with `error`) when it cannot.
bool measure(const Pcm& pcm, Figures& out, std::string& error);

// The loudness figure the group's rule is about, and what the rule calls it.
double ruleFigure(Group g, const Figures& f);
const char* ruleFigureName(Group g, const Figures& f);

// "" when the figures keep the group's rule, else what is wrong, with the figure.
std::string judge(Group g, const Figures& f);

// Decodes an MP3 file with libmpg123, the decoder SDL_mixer plays the game's MP3 files with.
bool decodeMp3(const std::string& path, Pcm& out, std::string& error);

}  // namespace levels
