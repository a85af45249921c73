// Test pictures written as PNG files: every suite that needs a picture on disk makes it here.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "stage.h"

namespace test_support {

// Straight-alpha colour of the pixel at (x, y), y counted from the top as in a picture file.
using PixelFn = std::function<stage::Color4B(int x, int y)>;

// The w x h pixels of `fn` as straight RGBA rows, top row first.
std::vector<uint8_t> rasterize(int w, int h, const PixelFn& fn);

// Writes the picture of `fn` as a PNG at `path`, making the folders on the way. A picture that
// cannot be written fails the running test and returns false.
bool writePng(const std::string& path, int w, int h, const PixelFn& fn);

// The same for a picture of one colour.
bool writeSolidPng(const std::string& path, int w, int h, stage::Color4B color);

}  // namespace test_support
