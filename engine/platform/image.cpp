/*
 * Keeps a copy of raw RGBA pixels with their size and alpha kind; loading from files or encoded
 * data, saving and encoding all report failure.
 */
#include "platform/image.h"
namespace stage {
bool Image::initWithImageFile(const std::string&) { return false; }
bool Image::initWithImageData(const uint8_t*, size_t) { return false; }
bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    if (!rgba || width <= 0 || height <= 0) return false;
    // Widening before multiplying avoids int overflow; 64 x 64 pixels take 16384 bytes.
    m_data.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    m_width = width; m_height = height; m_premultiplied = premultiplied;
    return true;
}
void Image::premultiplyAlpha() {}
void Image::flipVertical() {}
bool Image::saveToFile(const std::string&) const { return false; }
bool Image::encodeJpeg(std::vector<uint8_t>&, int) const { return false; }
bool Image::encodePng(std::vector<uint8_t>&) const { return false; }
uint32_t Image::pixelAt(int, int) const { return 0; }
}  // namespace stage
