// Just enough image reading for the checks: PNG pixels (straight RGBA, through libpng) and the
// size of a PNG or JPEG from its header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetcheck {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // straight alpha, row by row from the top
    uint8_t alpha(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3];
    }
    const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

bool readPng(const std::string& path, Image& out);
// Width and height from the file's header (PNG IHDR or JPEG SOF); false if neither.
bool pictureSize(const std::string& path, int& width, int& height);

}  // namespace assetcheck
