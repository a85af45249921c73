// The game's music and sound effects, written as MIDI songs.
#pragma once

#include <string>
#include <vector>

#include "midi_file.h"

namespace pieces {

struct Piece {
    std::string path;  // under audio/, e.g. "bg/piano-bar.mp3"
    midi::Song song;
    bool loop = false;  // music: the reverb tail is folded back onto the start so it loops cleanly
};

std::vector<Piece> music();    // music.cpp
std::vector<Piece> effects();  // effects.cpp

struct Voice {
    std::string path;
    std::string text;
};
std::vector<Voice> voices();  // effects.cpp

}  // namespace pieces
