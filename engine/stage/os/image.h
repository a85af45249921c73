// Decoded RGBA8888 pixels in image orientation (first row is the top). Decoding checks the
// file signature and only PNG (libpng) and JPEG (libjpeg-turbo) reach a decoder; pictures
// larger than kMaxPixels are refused. Saving takes the format from the extension (.jpg/.jpeg,
// .png), writes a temp file and renames it, so a failed save leaves no partial file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stage/base/ref.h"

namespace stage {

class Image : public Ref {
public:
    static constexpr size_t kMaxPixels = 8192u * 8192u;
    Image() = default;
    bool initWithImageFile(const std::string& path);  // full path; logs the name on failure
    bool initWithImageData(const uint8_t* data, size_t length);
    // The same, but a JPEG decodes at the smallest of the decoder's own scales (1/8 .. 1) that
    // still covers what fits into maxWidth x maxHeight, which is several times quicker for a
    // thumbnail; PNG always decodes whole. The pixel cap holds for the undecoded size. Safe to
    // call on a worker thread (it logs nothing).
    bool initWithImageDataScaled(const uint8_t* data, size_t length, int maxWidth, int maxHeight);
    // Why the last decode on this thread failed.
    static std::string lastDecodeError();
    // Takes a copy of w*h RGBA pixels.
    bool initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied);
    // Room for w*h RGBA pixels, contents unset, for a caller that fills getMutableData() (a
    // read-back straight into the picture, without a second copy of a frame-sized buffer).
    bool initWithSize(int width, int height, bool premultiplied);
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    const uint8_t* getData() const { return m_data.data(); }
    uint8_t* getMutableData() { return m_data.data(); }
    size_t getDataLen() const { return m_data.size(); }
    bool hasPremultipliedAlpha() const { return m_premultiplied; }
    void premultiplyAlpha();
    // One colour byte times its alpha, both 0..255, rounded to the nearest byte.
    static uint8_t premultiplied(unsigned channel, unsigned alpha);
    void flipVertical();
    // Writes a JPEG (quality 90, alpha dropped) or PNG by extension. Returns false on failure.
    bool saveToFile(const std::string& path) const;
    bool encodeJpeg(std::vector<uint8_t>& out, int quality = 90) const;
    bool encodePng(std::vector<uint8_t>& out) const;
    // RGBA at (x, y), y from the top, packed as 0xRRGGBBAA; 0 outside the picture.
    uint32_t pixelAt(int x, int y) const;

private:
    std::vector<uint8_t> m_data;
    int m_width = 0, m_height = 0;
    bool m_premultiplied = false;
};

}  // namespace stage
