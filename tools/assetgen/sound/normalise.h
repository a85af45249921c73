// Brings a rendered sound to its group's level (levels.h): one gain to the loudness target, and a
// look-ahead limiter that holds the true peak under a ceiling. Loud, peaky effects (a marimba tap)
// need a few dB of limiting to reach their loudness; music and voices mostly none.
#pragma once

#include <string>

#include "levels.h"

namespace normalise {

struct Aim {
    double loudness;  // LUFS of the group's rule figure
    double truePeak;  // dBTP ceiling, below levels::kTruePeakCeiling to leave room for the encoder
};

// The aim for a group before encoding.
Aim aimFor(levels::Group g);

// Scales and limits `pcm` in place until its rule figure is within 0.1 LU of the aim and its true
// peak under the ceiling. Fails on silence or when the limiter cannot get there.
bool apply(levels::Group g, const Aim& aim, levels::Pcm& pcm, levels::Figures& result, std::string& error);

// Lowers every gain above `ceiling` (linear, sample peak) smoothly: the gain falls over a short
// look-ahead before a peak and recovers slowly after it, so the limiting is not heard as a click.
void limit(levels::Pcm& pcm, float ceiling);

}  // namespace normalise
