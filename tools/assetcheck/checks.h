// Checks beyond "the file is there", each catching a fault the game would show: a layout without
// a widget the screen binds, a picture that would not fit where the game puts it, a loading frame
// that does not line up with the bear. Each adds one line per problem.
#pragma once

#include <string>
#include <vector>

#include "levels.h"
#include "resolver.h"

namespace assetcheck {

using Problems = std::vector<std::string>;

// Widget names, pictures and fonts of every layout; buttons at least 88 x 88.
void checkLayouts(const Resolver& r, Problems& problems);
// Sizes the game relies on: one size for every nail-sized picture, sprite sheets that divide into equal
// cells, panel icons of one size, touch targets.
void checkPictureSizes(const Resolver& r, Problems& problems);
// Backgrounds and the item strip's backing cover the screen, and the arm reaches its bottom, at
// the widest (3:4) and the tallest (9:21) frame the game lays out in.
void checkScreenCover(const Resolver& r, Problems& problems);
// The hand and the close-up finger lie under the nails at the places the game uses; rings and
// bracelets cover the finger and wrist they are put on.
void checkHandFit(const Resolver& r, Problems& problems);
// The first and last frames of the bear's sheets match the bear picture where they are shown.
void checkLoadingFrames(const Resolver& r, Problems& problems);
// The particle file's texture can be found.
void checkParticles(const Resolver& r, Problems& problems);

// Every font under fonts/ has its licence beside it (check_licences.cpp).
void checkFontLicence(const Resolver& r, Problems& problems);

// Every MP3 under audio/ keeps its group's loudness (check_sounds.cpp).
struct SoundLevel {
    std::string path;  // under audio/
    levels::Figures figures;
};
std::vector<SoundLevel> measureSounds(const std::string& audioFolder, Problems& problems);
void checkSoundLevels(const Resolver& r, Problems& problems);
// A table of every sound's figures; exits 1 when any breaks its rule.
int printSoundLevels(const std::string& root);

}  // namespace assetcheck
