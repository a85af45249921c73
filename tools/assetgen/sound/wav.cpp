/*
 * Loads and saves 16-bit PCM WAV files and edits or measures the samples held in an Audio. Samples
 * are interleaved, so code that changes the length must keep whole frames, one sample per channel,
 * or the channels would swap. render.cpp reads a rendered file, then either folds it into a loop
 * or cuts and trims it, checks its peak and clipping, and later writes the levelled sound back.
 * The editing functions work in place.
 */
#include "wav.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace wav {

namespace {
// The top byte is widened before the shift, because 128 or more shifted by 24 does not fit a
// signed int.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void put32(std::vector<uint8_t>& o, uint32_t v) {
    for (int i = 0; i < 4; ++i) o.push_back((v >> (8 * i)) & 0xff);
}
void put16(std::vector<uint8_t>& o, uint16_t v) {
    o.push_back(v & 0xff);
    o.push_back(v >> 8);
}
}  // namespace

bool read(const std::string& path, Audio& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<uint8_t> d;
    uint8_t buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) d.insert(d.end(), buf, buf + n);
    std::fclose(f);
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) || std::memcmp(d.data() + 8, "WAVE", 4))
        return false;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= d.size();) {
        uint32_t size = le32(&d[at + 4]);
        const uint8_t* body = &d[at + 8];
        // A chunk that claims more bytes than the file holds is cut to what is there, so a
        // truncated recording still loads.
        size_t avail = std::min<size_t>(size, d.size() - at - 8);
        if (!std::memcmp(&d[at], "fmt ", 4) && avail >= 16) {
            if (le16(body) != 1 || le16(body + 14) != 16) return false;  // 16-bit PCM only
            out.channels = le16(body + 2);
            out.rate = static_cast<int>(le32(body + 4));
            haveFormat = true;
        } else if (!std::memcmp(&d[at], "data", 4) && haveFormat) {
            // A data chunk before the format chunk is skipped, and an odd last byte is dropped.
            out.samples.resize(avail / 2);
            for (size_t i = 0; i < out.samples.size(); ++i)
                out.samples[i] = static_cast<int16_t>(le16(body + 2 * i));
            return out.channels > 0;
        }
        // RIFF pads chunks to an even length: a 5-byte chunk moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return false;
}

bool write(const std::string& path, const Audio& a) {
    std::vector<uint8_t> o;
    uint32_t bytes = static_cast<uint32_t>(a.samples.size() * 2);
    o.insert(o.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    put32(o, 36 + bytes);
    o.insert(o.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(o, 16);
    put16(o, 1);
    put16(o, static_cast<uint16_t>(a.channels));
    put32(o, static_cast<uint32_t>(a.rate));
    put32(o, static_cast<uint32_t>(a.rate * a.channels * 2));
    put16(o, static_cast<uint16_t>(a.channels * 2));
    put16(o, 16);
    o.insert(o.end(), {'d', 'a', 't', 'a'});
    put32(o, bytes);
    for (int16_t s : a.samples) put16(o, static_cast<uint16_t>(s));
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(o.data(), 1, o.size(), f) == o.size();
    // fclose comes first so that the file is closed even after a short write; it can also report a
    // failed flush.
    return (std::fclose(f) == 0) && ok;
}

// `frames` must be above zero, as it becomes a divisor. Sound past the end wraps to the start, as
// often as needed, and a shorter sound is padded with silence. With 100 stereo frames, sample 205
// is added to sample 5, the same channel.
void foldLoop(Audio& a, size_t frames) {
    size_t n = frames * a.channels;
    std::vector<int16_t> out(n, 0);
    for (size_t i = 0; i < a.samples.size(); ++i) {
        int v = out[i % n] + a.samples[i];
        out[i % n] = static_cast<int16_t>(std::clamp(v, -32768, 32767));
    }
    a.samples.swap(out);
}

void endAt(Audio& a, double seconds, double fadeSeconds) {
    size_t end = static_cast<size_t>(seconds * a.rate), fade = static_cast<size_t>(fadeSeconds * a.rate);
    // A sound that already ends in time is left alone, without a fade.
    if (a.frames() <= end) return;
    a.samples.resize(end * a.channels);
    fade = std::min(fade, end);
    for (size_t f = end - fade; f < end; ++f) {
        // Falls from 1 at the first faded frame to 1/fade at the last.
        double k = double(end - f) / fade;
        for (int c = 0; c < a.channels; ++c)
            a.samples[f * a.channels + c] = static_cast<int16_t>(a.samples[f * a.channels + c] * k);
    }
}

int peak(const Audio& a) {
    int p = 0;
    // Widened to int because 32768, the magnitude of the lowest sample, does not fit 16 bits.
    for (int16_t s : a.samples) p = std::max(p, std::abs(int(s)));
    return p;
}

double clippedShare(const Audio& a) {
    size_t n = 0;
    for (int16_t s : a.samples) n += (s >= 32767 || s <= -32767);
    return a.samples.empty() ? 0 : double(n) / a.samples.size();
}

void trimTail(Audio& a, double keepSeconds) {
    size_t last = 0;
    for (size_t i = 0; i < a.samples.size(); ++i)
        if (std::abs(a.samples[i]) > 40) last = i;  // about -58 dB
    size_t keep = std::min(a.samples.size(), last + static_cast<size_t>(keepSeconds * a.rate) * a.channels);
    // Rounds down to a whole frame: in stereo, 14409 samples become 14408.
    keep -= keep % a.channels;
    a.samples.resize(keep);
}

}  // namespace wav
