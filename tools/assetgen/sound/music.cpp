// Three cheerful loops, each 16 bars: "bg/piano-bar.mp3" (home and hand view: a light piano
// tune with brushed drums), "bg/the-switch.mp3" (the close-up: bouncy clarinet and pizzicato) and
// "bg/smiles.mp3" (the show screen: marimba and strings).
#include <sstream>

#include "pieces.h"

namespace {

using midi::line;
using midi::Song;
using midi::Track;

// Chord tones for a name like "Cmaj7", "F#m", "Bb", "G7", "Am7", "C6"; root first, near C4.
std::vector<int> chord(const std::string& name) {
    size_t i = 1;
    while (i < name.size() && (name[i] == '#' || name[i] == 'b')) ++i;
    // "C4" is 60, so the fixed octave 3 puts roots between 48 (C) and 59 (B). "Am7" splits into
    // "A" and "m7", giving root 57 and tones 57, 60, 64, 67.
    int root = midi::pitchOf(name.substr(0, i) + "3");
    // A suffix not listed below becomes a plain major triad without an error, so a misspelt
    // quality only shows up as wrong notes.
    std::string q = name.substr(i);
    std::vector<int> iv;
    if (q == "maj7")
        iv = {0, 4, 7, 11};
    else if (q == "m7")
        iv = {0, 3, 7, 10};
    else if (q == "7")
        iv = {0, 4, 7, 10};
    else if (q == "6")
        iv = {0, 4, 7, 9};
    else if (q == "m")
        iv = {0, 3, 7};
    else
        iv = {0, 4, 7};
    std::vector<int> out;
    for (int k : iv) out.push_back(root + k);
    return out;
}

// "C | Am7 | Dm7 G7" -> one or two chords per bar, each with its start and length in beats.
struct Change {
    // `start` counts from the beginning of the whole text, not from the bar, so it can go straight
    // into Track::add.
    double start, length;
    std::string name;
};
std::vector<Change> changes(const std::string& text, double beatsPerBar) {
    std::vector<Change> out;
    std::istringstream bars(text);
    std::string bar;
    double at = 0;
    while (std::getline(bars, bar, '|')) {
        std::istringstream names(bar);
        std::vector<std::string> in;
        for (std::string n; names >> n;) in.push_back(n);
        // An empty bar takes no time: "C | | G" puts G at beat 4, not 8. To hold a chord for
        // another bar, write its name again.
        if (in.empty()) continue;
        // Chords share the bar equally. "Dm7 G7" in a 4-beat bar gets 2 beats each, so in
        // pianoBar's seventh bar they start at beats 24 and 26.
        double each = beatsPerBar / in.size();
        for (const auto& n : in) {
            out.push_back({at, each, n});
            at += each;
        }
    }
    return out;
}

// Voicing of a chord raised into the range around `low`.
std::vector<int> voiced(const std::vector<int>& c, int low) {
    // Tones move only upwards and each on its own, so the result can lose its rising order: Cmaj7
    // (48 52 55 59) with `low` 53 becomes 60 64 55 59. The root may no longer be the lowest tone,
    // so bass parts take it from chord() instead. Tones already at or above `low` stay where they
    // are.
    std::vector<int> out;
    for (int p : c) {
        while (p < low) p += 12;
        out.push_back(p);
    }
    return out;
}

// Tune, chords and drums each fill 16 bars of 4 beats, which must match lengthBeats: 64 beats at
// 100 bpm is 38.4 seconds, the point where render::song folds the tail back. To add or drop a bar,
// change the tune, the chord text, both loop counts and lengthBeats together.
pieces::Piece pianoBar() {
    Song s;
    s.bpm = 100;
    s.lengthBeats = 64;
    Track& mel = s.track(0, 0, 110, 70, 50);    // acoustic grand
    Track& comp = s.track(1, 4, 70, 50, 50);    // electric piano, soft chords
    Track& bass = s.track(2, 32, 100, 64, 20);  // acoustic bass
    Track& drums = s.track(midi::kDrumChannel, 0, 70, 64, 30);
    const char* tune[16] = {"E5/1 G5/0.5 A5/0.5 G5/1 E5/1",  "C5/1 E5/0.5 G5/0.5 A5/2",
                            "F5/1 A5/0.5 C6/0.5 B5/1 A5/1",  "G5/3 r/1",
                            "E5/1 G5/0.5 A5/0.5 G5/1 E5/1",  "C6/1 B5/0.5 A5/0.5 G5/2",
                            "F5/1 E5/0.5 D5/0.5 G5/1 B4/1",  "C5/3 r/1",
                            "A5/1 C6/0.5 A5/0.5 G5/1 F5/1",  "G5/1 B5/0.5 G5/0.5 E5/2",
                            "F5/1 A5/0.5 F5/0.5 D5/1 F5/1",  "G5/2 A5/0.5 B5/0.5 D6/1",
                            "E6/1 D6/0.5 C6/0.5 C#6/1 A5/1", "D6/1 C6/0.5 A5/0.5 B5/1 G5/1",
                            "E5/1 G5/0.5 C6/0.5 B5/1 G5/1",  "D5/2 F5/1 B4/1"};
    // Each string must add up to 4 beats. The end returned by line() is ignored and the next bar
    // starts at its own multiple of 4, so a short string leaves a gap and a long one overlaps. The
    // first bar of every four is played at 96 instead of 88.
    for (int b = 0; b < 16; ++b) line(mel, b * 4, tune[b], 88 + (b % 4 == 0 ? 8 : 0));
    auto prog = changes(
        "Cmaj7 | Am7 | Dm7 | G7 | Cmaj7 | Am7 | Dm7 G7 | C6 | Fmaj7 | Em7 | Dm7 | G7 | Em7 A7 | Dm7 G7 | "
        "Cmaj7 | G7",
        4);
    for (const auto& c : prog) {
        auto v = voiced(chord(c.name), 53);
        for (double hit : {0.0, 1.5}) {
            // Chords of 4 and 2 beats take both hits. With three chords in a bar each lasts 1.33
            // beats, and the second hit is dropped rather than played over the next chord.
            if (hit >= c.length) continue;
            for (int p : v) comp.add(c.start + hit, hit == 0 ? 1.2 : 0.9, p, 52);
        }
        int root = chord(c.name)[0] - 12, fifth = root + 7;
        bass.add(c.start, 0.9, root, 92);
        // A two-beat chord has room for root and fifth only; notes at +2 and +3 would fall on the
        // next chord.
        if (c.length >= 4) {
            bass.add(c.start + 2, 0.9, fifth, 80);
            // In the first bar the bass goes 36, 43, 45, and 45 is already the root of the
            // following Am7.
            bass.add(c.start + 3, 0.9, root + 9, 72);  // the sixth walks on to the next bar
        } else {
            bass.add(c.start + 1, 0.9, fifth, 78);
        }
    }
    for (int beat = 0; beat < 64; ++beat) {
        drums.add(beat, 0.2, 51, beat % 2 ? 46 : 58);  // ride
        // The second stroke comes two thirds of the way through the beat, not halfway, which gives
        // the ride its swing.
        drums.add(beat + 0.66, 0.1, 51, 34);
        // `beat` counts from 0, so odd values are beats 2 and 4 of the bar.
        if (beat % 2) drums.add(beat, 0.2, 37, 46);  // side stick
        if (beat % 4 == 0) drums.add(beat, 0.2, 36, 60);
    }
    return {"bg/piano-bar.mp3", s, true};
}

// Uses the same 64-beat grid, about 31 seconds at 124 bpm. The accompaniment relies on one chord
// per bar: pizzicato and bass write four beats for each chord without looking at c.length, so two
// chords in a bar would sound on top of each other.
pieces::Piece theSwitch() {
    Song s;
    s.bpm = 124;
    s.lengthBeats = 64;
    Track& mel = s.track(0, 71, 105, 72, 45);  // clarinet
    Track& pizz = s.track(1, 45, 92, 48, 45);  // pizzicato strings
    Track& bass = s.track(2, 70, 96, 60, 30);  // bassoon
    Track& bells = s.track(3, 9, 70, 90, 60);  // glockenspiel answers
    Track& drums = s.track(midi::kDrumChannel, 0, 75, 64, 30);
    const char* tune[16] = {"C5/0.5 F5/0.5 A5/0.5 F5/0.5 C6/1 A5/1",
                            "Bb5/0.5 G5/0.5 E5/0.5 G5/0.5 C5/2",
                            "A4/0.5 C5/0.5 F5/0.5 A5/0.5 G5/0.5 F5/0.5 E5/0.5 F5/0.5",
                            "G5/1 E5/1 C5/2",
                            "D5/0.5 F5/0.5 Bb5/0.5 F5/0.5 D6/1 Bb5/1",
                            "C6/0.5 A5/0.5 F5/0.5 A5/0.5 C6/2",
                            "B5/0.5 G5/0.5 D5/0.5 G5/0.5 F5/1 D5/1",
                            "E5/1 G5/1 Bb5/1 r/1",
                            "C6/1 A5/0.5 F5/0.5 C6/1 A5/1",
                            "Bb5/1 G5/0.5 E5/0.5 C5/2",
                            "D5/0.5 F5/0.5 A5/0.5 D6/0.5 C6/1 A5/1",
                            "C6/0.5 E6/0.5 C6/0.5 A5/0.5 E5/2",
                            "D6/1 Bb5/1 F5/1 D6/1",
                            "C6/1 A5/1 F5/1 A5/1",
                            "G5/0.5 A5/0.5 Bb5/0.5 C6/0.5 E6/1 G5/1",
                            "F5/3 r/1"};
    for (int b = 0; b < 16; ++b) line(mel, b * 4, tune[b], 92, 0.7);  // a little detached
    // Bell answers in the bars where the tune rests.
    for (int b : {3, 7, 11, 15}) line(bells, b * 4 + 2, "C7/0.5 A6/0.5 F6/1", 64);
    auto prog = changes("F | C7 | F | C7 | Bb | F | G7 | C7 | F | C7 | Dm | Am | Bb | F | C7 | F", 4);
    for (const auto& c : prog) {
        auto v = voiced(chord(c.name), 55);
        // The plucked chords fall between the bass notes, which sit on the beats.
        for (double off : {0.5, 1.5, 2.5, 3.5})
            for (int p : v) pizz.add(c.start + off, 0.3, p, 60);
        // For F the bass plays 41, 48, 53, 48: root, fifth, octave, fifth.
        int root = chord(c.name)[0] - 12;
        bass.add(c.start, 0.45, root, 90);
        bass.add(c.start + 1, 0.45, root + 7, 76);
        bass.add(c.start + 2, 0.45, root + 12, 82);
        bass.add(c.start + 3, 0.45, root + 7, 76);
    }
    for (int beat = 0; beat < 64; ++beat) {
        drums.add(beat, 0.1, beat % 2 ? 77 : 76, beat % 2 ? 50 : 62);  // wood blocks tick-tock
        // An extra tick half a beat after beat 4 leads into the next bar.
        if (beat % 4 == 3) drums.add(beat + 0.5, 0.1, 76, 44);
    }
    return {"bg/the-switch.mp3", s, true};
}

// Lasts about 34.3 seconds at 112 bpm. Two bars here hold two chords, so the pad takes its note
// length from c.length and the bass picks its pattern by it.
pieces::Piece smiles() {
    Song s;
    s.bpm = 112;
    s.lengthBeats = 64;
    Track& mel = s.track(0, 12, 112, 64, 50);  // marimba
    Track& glock = s.track(1, 9, 62, 84, 60);  // glockenspiel, an octave up
    Track& pad = s.track(2, 48, 64, 44, 70);   // strings
    Track& bass = s.track(3, 33, 92, 64, 25);  // finger bass
    Track& drums = s.track(midi::kDrumChannel, 0, 70, 64, 30);
    const char* tune[16] = {"F#5/1 A5/1 D6/1.5 A5/0.5",
                            "C#6/1 B5/0.5 A5/0.5 E5/2",
                            "F#5/1 B5/1 D6/1.5 C#6/0.5",
                            "B5/1 A5/0.5 G5/0.5 D5/2",
                            "F#5/1 A5/1 D6/1 F#6/1",
                            "E6/1.5 D6/0.5 C#6/1 A5/1",
                            "B5/1 G5/1 C#6/1 E6/1",
                            "D6/3 r/1",
                            "B5/0.5 D6/0.5 B5/0.5 G5/0.5 D5/1 G5/1",
                            "C#6/0.5 E6/0.5 C#6/0.5 A5/0.5 E5/1 A5/1",
                            "A5/0.5 C#6/0.5 A5/0.5 F#5/0.5 C#5/1 F#5/1",
                            "D6/1 C#6/1 B5/2",
                            "G5/1 B5/1 D6/1 B5/1",
                            "A5/1 C#6/1 E6/1 C#6/1",
                            "G6/1 F#6/0.5 E6/0.5 C#6/1 A5/1",
                            "D6/2 A5/1 r/1"};
    for (int b = 0; b < 16; ++b) {
        line(mel, b * 4, tune[b], 96, 0.85);
        if (b >= 8) {
            // The glockenspiel doubles the second half, an octave higher.
            std::istringstream in(tune[b]);
            std::string up, tok;
            while (in >> tok) {
                // Every token needs its slash: without one, substr(slash) below would throw.
                size_t slash = tok.find('/');
                std::string name = tok.substr(0, slash);
                // Raising the last character raises the octave digit, so "C#6/0.5" becomes
                // "C#7/0.5". This works only for octaves below 9; a rest has no digit to raise.
                if (name != "r") name.back() = static_cast<char>(name.back() + 1);
                up += name + tok.substr(slash) + " ";
            }
            line(glock, b * 4, up, 58, 0.8);
        }
    }
    auto prog = changes("D | A | Bm | G | D | A | G A | D | G | A | F#m | Bm | G | A | Em A | D", 4);
    for (const auto& c : prog) {
        for (int p : voiced(chord(c.name), 57)) pad.add(c.start, c.length, p, 50);
        // The loop after this keeps the bass at 38 or above. D lands exactly on 38 and stays,
        // while a C chord would go from 36 up to 48.
        int root = chord(c.name)[0] - 12;
        while (root < 38) root += 12;
        bass.add(c.start, 0.8, root, 92);
        if (c.length >= 4) {
            // Over D the full pattern is 38, 38, 45, 50, with the quieter notes on the half beats.
            bass.add(c.start + 1.5, 0.4, root, 70);
            bass.add(c.start + 2, 0.8, root + 7, 84);
            bass.add(c.start + 3.5, 0.4, root + 12, 70);
        } else {
            bass.add(c.start + 1, 0.8, root + 7, 80);
        }
    }
    for (int beat = 0; beat < 64; ++beat) {
        drums.add(beat, 0.1, 70, 40);  // maracas
        // The shake between beats is the louder one, 56 against 40.
        drums.add(beat + 0.5, 0.1, 70, 56);
        if (beat % 2) drums.add(beat, 0.1, 39, 52);  // claps on 2 and 4
        if (beat % 4 == 0) drums.add(beat, 0.2, 36, 64);
    }
    return {"bg/smiles.mp3", s, true};
}

}  // namespace

namespace pieces {

// The pieces are composed anew on each call from constants, so repeated calls give equal results
// and share no state.
std::vector<Piece> music() { return {pianoBar(), theSwitch(), smiles()}; }

}  // namespace pieces
