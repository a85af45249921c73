// The loading screen's sprite sheets as the game cuts and places them.
#pragma once

#include <string>
#include <vector>

namespace assetcheck {

struct SheetUse {
    std::string path;
    int rows, columns, frames;
    double x, y;       // design point where each frame is centred
    bool restsOnBear;  // its first and last frames show the bear at rest
};

inline std::vector<SheetUse> loadingSheets() {
    return {{"loading/eye_animation.png", 3, 6, 18, 310, 570, true},
            {"loading/left.png", 2, 8, 15, 66, 446, true},
            {"loading/right1.png", 2, 8, 15, 545, 585, false},
            {"loading/right2.png", 3, 6, 18, 510, 441, true}};
}

// The bear picture's centre.
constexpr double kBearX = 320, kBearY = 480;

}  // namespace assetcheck
