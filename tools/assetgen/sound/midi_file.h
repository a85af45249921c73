// A small Standard MIDI File (type 1) writer, and a Song built of beat-timed notes that writes
// itself as one. Times are in beats (quarter notes) so pieces can be written as music.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace midi {

constexpr int kTicksPerBeat = 480;
constexpr int kDrumChannel = 9;

struct Note {
    double start;   // beats
    double length;  // beats
    int pitch;
    int velocity;
};

struct Track {
    int channel = 0;
    int program = 0;   // General MIDI program, 0-based; ignored on the drum channel
    int volume = 100;  // controller 7
    int pan = 64;      // controller 10
    int reverb = 40;   // controller 91
    std::vector<Note> notes;

    void add(double start, double length, int pitch, int velocity) {
        notes.push_back({start, length, pitch, velocity});
    }
};

struct Song {
    double bpm = 120;
    double lengthBeats = 0;    // the file ends here (a tail after the last note is kept)
    std::deque<Track> tracks;  // a deque, so references from track() stay valid

    Track& track(int channel, int program, int volume = 100, int pan = 64, int reverb = 40);
    double seconds() const { return lengthBeats * 60.0 / bpm; }
    // The whole file.
    std::vector<uint8_t> bytes() const;
    bool write(const std::string& path) const;
};

// "C4" = 60, with # and b; returns -1 for a rest ("r").
int pitchOf(const std::string& name);

// Adds a written line such as "E5/1 G5/0.5 r/0.5 C6/2" (pitch/beats) starting at `start`;
// returns the beat after the last note. Notes sound for `legato` of their written length.
double line(Track& t, double start, const std::string& text, int velocity, double legato = 0.92);

}  // namespace midi
