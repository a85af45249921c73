// The pictures the game shows right after the loading screen: the rest of the bear's animation,
// the home screen, and the make screen up to the first close-up. The loading screen has them
// decoded on worker threads while the bear waves, so those screens open without decoding.
// A name that is missing here costs nothing but the wait when it is first shown.
#pragma once

#include <string>
#include <vector>

// The pictures of the loading screen's first frame.
std::vector<std::string> loadingPictures();
// Everything that comes after, in the order it is shown.
std::vector<std::string> picturesAhead();
