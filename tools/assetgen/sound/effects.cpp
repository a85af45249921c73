// Short, bright effects under "ui/" (taps, pops, slides, a camera click, a twinkle, gears) and the
// three spoken lines under "update_v11/". Each effect is a few notes of a General-MIDI instrument
// with a short tail, so a child can tell them apart: taps are marimba, going on climbs and going
// back falls, choices ring a bell, the menu slides on a harp, a gem taken off pops and whooshes
// away, a filling ring shimmers upwards.
#include <algorithm>

#include "pieces.h"

namespace {

using midi::Song;
using midi::Track;

// GM programs (0-based) and drum notes used below.
enum Program {
    kCelesta = 8,
    kGlock = 9,
    kMusicBox = 10,
    kVibes = 11,
    kMarimba = 12,
    kXylophone = 13,
    kPizzicato = 45,
    kHarp = 46,
    kKalimba = 108
};
enum Drum {
    kSideStick = 37,
    kClap = 39,
    kClosedHat = 42,
    kClaves = 75,
    kHighWood = 76,
    kLowWood = 77,
    kOpenTriangle = 81
};

// A song of one instrument; `tail` beats of silence at the end let the last notes ring out.
Song effect(double bpm, double length) {
    Song s;
    s.bpm = bpm;
    s.lengthBeats = length;
    return s;
}

// Notes one after another, `step` beats apart.
void run(Track& t, double start, double step, std::initializer_list<const char*> names, int velocity,
         double length = 0.5) {
    double at = start;
    for (const char* n : names) {
        t.add(at, length, midi::pitchOf(n), velocity);
        at += step;
    }
}

pieces::Piece tap() {  // button_common1: a soft two-note marimba tap
    Song s = effect(120, 1.2);
    Track& t = s.track(0, kMarimba, 120, 64, 20);
    run(t, 0, 0.12, {"G5", "D6"}, 110, 0.4);
    return {"ui/button_common1.mp3", s};
}

pieces::Piece play() {  // button_play: a rising sparkle
    Song s = effect(120, 2.2);
    Track& g = s.track(0, kGlock, 118, 64, 50);
    run(g, 0, 0.12, {"C5", "E5", "G5", "C6", "E6", "G6"}, 112, 0.8);
    Track& h = s.track(1, kHarp, 100, 50, 50);
    run(h, 0, 0.05, {"C4", "E4", "G4", "C5", "E5", "G5", "C6", "E6"}, 90, 0.8);
    return {"ui/button_play.mp3", s};
}

pieces::Piece previous() {  // button_previous: falling
    Song s = effect(120, 1.2);
    Track& t = s.track(0, kXylophone, 118, 64, 25);
    run(t, 0, 0.16, {"E6", "A5"}, 108, 0.4);
    return {"ui/button_previous.mp3", s};
}

pieces::Piece next() {  // button_next: climbing
    Song s = effect(120, 1.3);
    Track& t = s.track(0, kXylophone, 118, 64, 25);
    run(t, 0, 0.14, {"A5", "C#6", "E6"}, 108, 0.4);
    return {"ui/button_next.mp3", s};
}

pieces::Piece slide(bool out) {  // the fold-out menu: a harp swish up (out) or down (in)
    Song s = effect(120, 1.4);
    Track& t = s.track(0, kHarp, 120, 64, 40);
    if (out)
        run(t, 0, 0.05, {"C5", "D5", "E5", "G5", "A5", "C6", "D6"}, 100, 0.6);
    else
        run(t, 0, 0.05, {"D6", "C6", "A5", "G5", "E5", "D5", "C5"}, 100, 0.6);
    return {out ? "ui/button_setting_out.mp3" : "ui/button_setting_in.mp3", s};
}

pieces::Piece reset() {  // reset: a long swish down and a low bounce
    Song s = effect(120, 2.2);
    Track& h = s.track(0, kHarp, 120, 64, 45);
    run(h, 0, 0.04, {"C7", "A6", "G6", "E6", "D6", "C6", "A5", "G5", "E5", "D5", "C5"}, 100, 0.6);
    Track& m = s.track(1, kMarimba, 115, 64, 30);
    run(m, 0.5, 0.2, {"C4", "G4"}, 110, 0.5);
    return {"ui/reset.mp3", s};
}

pieces::Piece pop(const char* path, int program, std::initializer_list<const char*> notes) {
    Song s = effect(120, 1.2);
    Track& t = s.track(0, program, 122, 64, 30);
    run(t, 0, 0.06, notes, 115, 0.35);
    return {path, s};
}

pieces::Piece bling() {  // select_itemicon: a bell chime
    Song s = effect(120, 2.0);
    Track& c = s.track(0, kCelesta, 120, 64, 55);
    run(c, 0, 0.1, {"E6", "B6"}, 110, 1.0);
    Track& v = s.track(1, kVibes, 90, 64, 55);
    run(v, 0, 0.0, {"E5"}, 80, 1.0);
    return {"ui/select_itemicon.mp3", s};
}

pieces::Piece tick() {  // select_length: one wooden tick
    Song s = effect(120, 0.7);
    Track& d = s.track(midi::kDrumChannel, 0, 120, 64, 10);
    d.add(0, 0.1, kHighWood, 110);
    return {"ui/select_length.mp3", s};
}

pieces::Piece gears() {  // Gears Winding1: a quick ratchet
    Song s = effect(120, 1.2);
    Track& d = s.track(midi::kDrumChannel, 0, 118, 64, 10);
    for (int i = 0; i < 9; ++i) d.add(i * 0.075, 0.05, i % 2 ? kLowWood : kClaves, 70 + i * 5);
    return {"ui/Gears Winding1.mp3", s};
}

pieces::Piece stars() {  // the stars flash: a twinkling run up and down
    Song s = effect(120, 3.4);
    Track& c = s.track(0, kCelesta, 118, 50, 70);
    run(c, 0, 0.11, {"E6", "G#6", "B6", "E7", "C#7", "A6", "F#6", "B6", "D#7", "G#7", "E7"}, 96, 0.6);
    Track& g = s.track(1, kGlock, 96, 80, 70);
    run(g, 0.06, 0.22, {"B6", "E7", "G#7", "B6", "E7"}, 80, 0.6);
    Track& d = s.track(midi::kDrumChannel, 0, 100, 64, 40);
    d.add(0, 0.5, kOpenTriangle, 90);
    d.add(1.2, 0.5, kOpenTriangle, 70);
    return {"ui/the stars flash.mp3", s};
}

pieces::Piece camera() {  // button_camera: a click-clack shutter
    Song s = effect(120, 0.9);
    Track& d = s.track(midi::kDrumChannel, 0, 127, 64, 5);
    d.add(0, 0.05, kSideStick, 120);
    d.add(0, 0.05, kClosedHat, 100);
    d.add(0.14, 0.05, kClaves, 110);
    d.add(0.14, 0.05, kClap, 70);
    return {"ui/button_camera.mp3", s};
}

pieces::Piece bgChange() {  // bg_change: a swoosh up to a bright bell
    Song s = effect(120, 2.0);
    Track& h = s.track(0, kHarp, 118, 64, 50);
    run(h, 0, 0.035, {"G4", "A4", "C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6", "G6"}, 92, 0.5);
    Track& b = s.track(1, kMusicBox, 110, 64, 50);
    run(b, 0.4, 0, {"C7"}, 110, 1.0);
    return {"ui/bg_change.mp3", s};
}

pieces::Piece decoRemove() {  // deco_remove: a gem lifted off, a soft pop and a little whoosh away
    Song s = effect(120, 0.9);
    Track& p = s.track(0, kPizzicato, 110, 64, 30);
    run(p, 0, 0.05, {"A6", "E6"}, 92, 0.3);
    Track& h = s.track(1, kHarp, 100, 70, 45);
    run(h, 0.08, 0.03, {"E6", "C6", "A5", "G5", "E5", "C5"}, 70, 0.4);
    return {"ui/deco_remove.mp3", s};
}

pieces::Piece gateFill() {  // gate_fill: about 3 s of shimmer climbing while a ring fills
    Song s = effect(120, 6.4);
    const char* climb[] = {"C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6", "G6", "A6", "C7", "D7"};
    Track& c = s.track(0, kCelesta, 112, 44, 70);
    Track& g = s.track(1, kGlock, 92, 84, 70);
    // Twice up the pentatonic scale, the second time an octave-doubled and louder, so the shimmer
    // swells as it climbs.
    for (int i = 0; i < 24; ++i) {
        int velocity = 50 + i * 2;
        c.add(i * 0.25, 0.6, midi::pitchOf(climb[i / 2]), velocity);
        if (i % 2) g.add(i * 0.25 + 0.06, 0.5, midi::pitchOf(climb[std::min(11, i / 2 + 2)]), velocity - 10);
    }
    Track& v = s.track(2, kVibes, 80, 64, 60);
    run(v, 0, 2.0, {"C5", "E5", "G5"}, 60, 2.0);
    return {"ui/gate_fill.mp3", s};
}

}  // namespace

namespace pieces {

std::vector<Piece> effects() {
    return {tap(),
            play(),
            previous(),
            next(),
            slide(true),
            slide(false),
            reset(),
            pop("ui/select_filtericon1.mp3", kPizzicato, {"C6", "G6"}),
            pop("ui/select_filtericon2.mp3", kKalimba, {"E6", "A6"}),
            bling(),
            tick(),
            gears(),
            stars(),
            camera(),
            bgChange(),
            decoRemove(),
            gateFill()};
}

std::vector<Voice> voices() {
    return {{"update_v11/Shimmerly.mp3", "Glimmerly!"},
            {"update_v11/Choose your polish color.mp3", "Choose your polish color!"},
            {"update_v11/Choose a nail.mp3", "Choose a nail!"}};
}

}  // namespace pieces
