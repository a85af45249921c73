/*
 * Turns a colour function into a PNG file: writeSolidPng wraps one colour as such a function, and
 * writePng has rasterize call it for each pixel before stage::Image saves the bytes.
 */
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

namespace test_support {

std::vector<uint8_t> rasterize(int w, int h, const PixelFn& fn) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const stage::Color4B c = fn(x, y);
            // In a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    return rgba;
}

bool writePng(const std::string& path, int w, int h, const PixelFn& fn) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A folder that could not be made shows up as a failed save below.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    const std::vector<uint8_t> rgba = rasterize(w, h, fn);
    stage::Image image;
    const bool written = image.initWithRawData(rgba.data(), w, h, false) && image.saveToFile(path);
    EXPECT_TRUE(written) << "cannot write the test picture " << path;
    return written;
}

bool writeSolidPng(const std::string& path, int w, int h, stage::Color4B color) {
    return writePng(path, w, h, [color](int, int) { return color; });
}

}  // namespace test_support
