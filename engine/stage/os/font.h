// Font rasterising: UTF-8 text drawn white into straight-alpha RGBA pixels with a TrueType font
// found through FileUtils. Open fonts are kept for the rest of the process.
// It does NOT lay text out in a box or make textures: Label does that with the pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stage {

enum class TextLineAlign { Left, Center, Right };

struct RasterText {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes, top row first, straight alpha
};

// Draws `text` with the font file at pointSize, breaking lines at newlines and, when wrapWidth
// is above 0, wherever a line would be wider than wrapWidth pixels. A missing or broken font
// is logged once and gives false, as does a failure to draw.
bool rasteriseText(const std::string& fontFile, int pointSize, const std::string& text, int wrapWidth,
                   TextLineAlign align, RasterText& out);

}  // namespace stage
