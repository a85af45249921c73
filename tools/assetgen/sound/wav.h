// Reading and writing 16-bit PCM WAV files, and the two edits the sounds need.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wav {

struct Audio {
    int channels = 2;
    int rate = 44100;
    std::vector<int16_t> samples;  // interleaved
    size_t frames() const { return channels ? samples.size() / channels : 0; }
};

bool read(const std::string& path, Audio& out);
bool write(const std::string& path, const Audio& in);

// Cuts the audio to `frames` and adds what rang on after that point onto the start.
void foldLoop(Audio& a, size_t frames);
// Ends the audio at `seconds`, fading out over the last `fadeSeconds` (no-op if already shorter).
void endAt(Audio& a, double seconds, double fadeSeconds);
// Loudest sample, and the share of samples at full scale (clipped).
int peak(const Audio& a);
double clippedShare(const Audio& a);
// Drops silence at the end, keeping `keepSeconds` after the last audible sample.
void trimTail(Audio& a, double keepSeconds);

}  // namespace wav
