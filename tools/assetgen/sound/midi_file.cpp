/*
 * Turns songs described in beats into Standard MIDI File bytes. Tracks come from Song::track, and
 * notes are added to them directly or by line, which parses a text of note names. Song::bytes
 * converts beats to ticks, builds an event list per track and lets trackBytes sort it and encode
 * the gaps between events. Song::write saves the result. The tempo has a track of its own ahead of
 * the instruments.
 */
#include "midi_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace midi {

// The reference is to the stored copy, so notes added through it become part of the song.
Track& Song::track(int channel, int program, int volume, int pan, int reverb) {
    Track t;
    t.channel = channel;
    t.program = program;
    t.volume = volume;
    t.pan = pan;
    t.reverb = reverb;
    tracks.push_back(t);
    return tracks.back();
}

namespace {

// Writes seven bits per byte, highest group first, with the top bit set on all but the last. 480
// is 3 * 128 + 96: the buffer receives 0x60, then 0x83, and is emitted backwards as 83 60. Zero
// still gives one byte.
void varLen(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t buf[5];
    int n = 0;
    buf[n++] = v & 0x7f;
    while (v >>= 7) buf[n++] = 0x80 | (v & 0x7f);
    while (n) out.push_back(buf[--n]);
}

void be32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back((v >> s) & 0xff);
}

struct Event {
    uint32_t tick;
    int order;  // note-offs before note-ons at the same tick
    std::vector<uint8_t> data;
};

std::vector<uint8_t> chunk(const char* id, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out(id, id + 4);
    be32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Sorting must come first, as the unsigned gap between ticks would wrap if time ran backwards.
// Being stable, it keeps the setup events at tick 0 in the order they were added.
std::vector<uint8_t> trackBytes(std::vector<Event> events, uint32_t endTick) {
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> body;
    uint32_t now = 0;
    for (const auto& e : events) {
        varLen(body, e.tick - now);
        now = e.tick;
        body.insert(body.end(), e.data.begin(), e.data.end());
    }
    // Delays the end marker to the song's full length, which preserves the silence after the last
    // note.
    varLen(body, endTick > now ? endTick - now : 0);
    body.insert(body.end(), {0xff, 0x2f, 0x00});
    return chunk("MTrk", body);
}

uint32_t ticks(double beats) {
    return static_cast<uint32_t>(std::lround(std::max(0.0, beats) * kTicksPerBeat));
}

}  // namespace

std::vector<uint8_t> Song::bytes() const {
    std::vector<uint8_t> header;
    header.insert(header.end(), {0x00, 0x01});
    header.push_back(0);
    // One more than the instruments, for the tempo track. The high byte is fixed at 0, so the
    // total must fit in 255.
    header.push_back(static_cast<uint8_t>(tracks.size() + 1));
    header.insert(header.end(),
                  {static_cast<uint8_t>(kTicksPerBeat >> 8), static_cast<uint8_t>(kTicksPerBeat & 0xff)});
    std::vector<uint8_t> out = chunk("MThd", header);
    uint32_t end = ticks(lengthBeats);

    // At 120 bpm this is 500000, stored as the three bytes 07 A1 20.
    uint32_t usPerBeat = static_cast<uint32_t>(60000000.0 / bpm);
    std::vector<Event> tempo = {{0,
                                 0,
                                 {0xff, 0x51, 0x03, static_cast<uint8_t>(usPerBeat >> 16),
                                  static_cast<uint8_t>(usPerBeat >> 8), static_cast<uint8_t>(usPerBeat)}}};
    auto t0 = trackBytes(tempo, end);
    out.insert(out.end(), t0.begin(), t0.end());

    for (const auto& t : tracks) {
        uint8_t ch = static_cast<uint8_t>(t.channel & 0x0f);
        std::vector<Event> ev;
        if (t.channel != kDrumChannel)
            ev.push_back({0, 0, {static_cast<uint8_t>(0xc0 | ch), static_cast<uint8_t>(t.program)}});
        ev.push_back({0, 0, {static_cast<uint8_t>(0xb0 | ch), 7, static_cast<uint8_t>(t.volume)}});
        ev.push_back({0, 0, {static_cast<uint8_t>(0xb0 | ch), 10, static_cast<uint8_t>(t.pan)}});
        ev.push_back({0, 0, {static_cast<uint8_t>(0xb0 | ch), 91, static_cast<uint8_t>(t.reverb)}});
        for (const auto& n : t.notes) {
            if (n.pitch < 0 || n.pitch > 127) continue;
            // A note lasts at least one tick and is cut at the song's end. In a song of 2 beats, a
            // note from 1.5 with length 1 stops at 2.
            uint32_t on = ticks(n.start), off = std::max(on + 1, ticks(n.start + n.length));
            off = std::min(off, std::max(end, on + 1));
            // Velocity is at least 1 because a note-on with velocity 0 means note-off.
            ev.push_back({on,
                          2,
                          {static_cast<uint8_t>(0x90 | ch), static_cast<uint8_t>(n.pitch),
                           static_cast<uint8_t>(std::clamp(n.velocity, 1, 127))}});
            ev.push_back({off, 1, {static_cast<uint8_t>(0x80 | ch), static_cast<uint8_t>(n.pitch), 0}});
        }
        auto tb = trackBytes(ev, end);
        out.insert(out.end(), tb.begin(), tb.end());
    }
    return out;
}

bool Song::write(const std::string& path) const {
    auto data = bytes();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // Closing comes first in the expression, so the file is closed even after a short write, and a
    // failed flush counts as failure.
    return (std::fclose(f) == 0) && ok;
}

// "C#6" is 0 for C, plus 1 for the sharp, plus 7 * 12, giving 85. An empty name or a rest starting
// with "r" gives -1.
int pitchOf(const std::string& name) {
    if (name.empty() || name[0] == 'r') return -1;
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int p = base[(name[0] - 'A' + 7) % 7];
    size_t i = 1;
    while (i < name.size() && (name[i] == '#' || name[i] == 'b')) p += name[i++] == '#' ? 1 : -1;
    int octave = std::atoi(name.c_str() + i);
    return p + (octave + 1) * 12;
}

// Tokens are a name with an optional "/beats", 1 by default. "C5/0.5 r E5" from 0 puts C5 at 0 and
// E5 at 1.5, and returns 2.5, where a following phrase can start. legato scales how long a note
// sounds, not the spacing.
double line(Track& t, double start, const std::string& text, int velocity, double legato) {
    std::istringstream in(text);
    std::string token;
    double at = start;
    while (in >> token) {
        size_t slash = token.find('/');
        double beats = slash == std::string::npos ? 1.0 : std::atof(token.c_str() + slash + 1);
        int pitch = pitchOf(token.substr(0, slash));
        if (pitch >= 0) t.add(at, beats * legato, pitch, velocity);
        at += beats;
    }
    return at;
}

}  // namespace midi
