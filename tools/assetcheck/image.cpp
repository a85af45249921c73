/*
 * Fills an Image with PNG pixels through libpng, or finds a picture's size from its header bytes
 * without decoding it. Both functions return false on failure, and their outputs are then not to
 * be used.
 */
#include "image.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace assetcheck {

bool readPng(const std::string& path, Image& out) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    // Set before the buffer is sized: PNG_IMAGE_SIZE depends on it, and Image indexes four bytes
    // per pixel.
    img.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    out.rgba.resize(PNG_IMAGE_SIZE(img));
    bool ok = png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr) != 0;
    png_image_free(&img);
    return ok;
}

bool pictureSize(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (d.size() >= 24 && std::memcmp(d.data(), "\x89PNG", 4) == 0) {
        width = (d[16] << 24) | (d[17] << 16) | (d[18] << 8) | d[19];
        height = (d[20] << 24) | (d[21] << 16) | (d[22] << 8) | d[23];
        return true;
    }
    if (d.size() < 4 || d[0] != 0xff || d[1] != 0xd8) return false;
    // Walk the JPEG markers to the first start-of-frame.
    for (size_t at = 2; at + 9 < d.size();) {
        if (d[at] != 0xff) return false;
        uint8_t marker = d[at + 1];
        size_t len = (d[at + 2] << 8) | d[at + 3];
        // C4, C8 and CC lie in this range but do not start a frame.
        bool sof = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (sof) {
            height = (d[at + 5] << 8) | d[at + 6];
            width = (d[at + 7] << 8) | d[at + 8];
            return true;
        }
        // The length counts its own two bytes but not the marker's: at = 2 with len = 16 leads to
        // 20.
        at += 2 + len;
    }
    return false;
}

}  // namespace assetcheck
