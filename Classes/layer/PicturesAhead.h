// The pictures the game shows right after the loading screen's first frame: the rest of the
// bear's animation, the home screen, and the make screen up to the first close-up. They are
// decoded on worker threads ahead of need, so those screens open without decoding. A name that
// is missing here costs nothing but the wait when it is first shown.
//
// They come in three sets, each asked for once the pictures before it have made room: the
// loading screen's paw sheets are by far its biggest pictures, and with everything ahead held
// at once the end of loading was the game's highest memory.
#pragma once

#include <string>
#include <vector>

// The pictures of the loading screen's first frame.
std::vector<std::string> loadingPictures();
// While the left paw waves: the first part of the right paw and the home screen.
std::vector<std::string> picturesWhileTheLeftPawWaves();
// Once the left paw's sheet is gone: the right paw's second, biggest, sheet.
std::vector<std::string> picturesForTheRightPaw();
// Once the loading screen is gone: the make screen's hand view, panels and close-up.
std::vector<std::string> makeScreenPictures();
// All three sets, in the order they are shown.
std::vector<std::string> picturesAhead();
// Every picture of the loading screen, which no later screen shows.
std::vector<std::string> allLoadingPictures();
