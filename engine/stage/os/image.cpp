// Picture decoding and encoding. The file signature picks the decoder, never the file name, so
// a renamed or hostile file cannot reach a decoder meant for something else.
#include "stage/os/image.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>

#include "stage/base/log.h"
#include "stage/os/file_utils.h"
#include "stage/os/pixel_codec.h"

namespace stage {

namespace {

enum class Format { Unknown, Png, Jpeg };

Format sniff(const uint8_t* data, size_t length) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (length >= 8 && std::memcmp(data, kPng, 8) == 0) return Format::Png;
    if (length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::Jpeg;
    return Format::Unknown;
}

bool pixelCountAllowed(uint64_t width, uint64_t height) {
    return width > 0 && height > 0 && width * height <= Image::kMaxPixels;
}

std::string lowerExtension(const std::string& path) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

// Error text of the last decode, so initWithImageFile can name the file in one line.
std::string& lastError() {
    thread_local std::string error;  // pictures may be decoded on worker threads
    return error;
}

// The smallest of the JPEG decoder's own scales (1/8 .. 1) at which a w x h picture still
// covers what fits into maxWidth x maxHeight; 1/1 when no limit is given.
tjscalingfactor jpegScaleFor(int w, int h, int maxWidth, int maxHeight) {
    tjscalingfactor best{1, 1};
    if (maxWidth <= 0 || maxHeight <= 0) return best;
    const double fit = std::min({1.0, double(maxWidth) / w, double(maxHeight) / h});
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    for (int i = 0; factors && i < count; ++i) {
        const tjscalingfactor f = factors[i];
        const double value = double(f.num) / f.denom;
        if (value >= fit - 1e-9 && value < double(best.num) / best.denom) best = f;
    }
    return best;
}

}  // namespace

bool Image::initWithImageFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance()->getData(path, bytes)) {
        log("Image: cannot read picture '%s'", path.c_str());
        return false;
    }
    lastError().clear();
    if (!initWithImageData(bytes.data(), bytes.size())) {
        log("Image: '%s' is not a usable picture (%s)", path.c_str(), lastError().c_str());
        return false;
    }
    return true;
}

std::string Image::lastDecodeError() { return lastError(); }

bool Image::initWithImageData(const uint8_t* data, size_t length) {
    return initWithImageDataScaled(data, length, 0, 0);
}

bool Image::initWithImageDataScaled(const uint8_t* data, size_t length, int maxWidth, int maxHeight) {
    if (!data || length == 0) {
        lastError() = "empty data";
        return false;
    }
    switch (sniff(data, length)) {
    case Format::Png: {
        png_image png;
        std::memset(&png, 0, sizeof png);
        png.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&png, data, length)) {
            lastError() = png.message;
            png_image_free(&png);
            return false;
        }
        if (!pixelCountAllowed(png.width, png.height)) {
            lastError() = "picture too large";
            png_image_free(&png);
            return false;
        }
        png.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
        if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
            lastError() = png.message;
            png_image_free(&png);
            return false;
        }
        m_data.swap(pixels);
        m_width = int(png.width);
        m_height = int(png.height);
        m_premultiplied = false;
        return true;
    }
    case Format::Jpeg: {
        tjhandle tj = tjInitDecompress();
        if (!tj) {
            lastError() = "no JPEG decoder";
            return false;
        }
        int w = 0, h = 0, subsampling = 0, colorspace = 0;
        bool ok = tjDecompressHeader3(tj, data, static_cast<unsigned long>(length), &w, &h, &subsampling,
                                      &colorspace) == 0;
        if (!ok) {
            lastError() = tjGetErrorStr2(tj);
        } else if (w <= 0 || h <= 0) {
            // A stream cut right after its signature "reads" as a picture without a size.
            lastError() = "truncated or corrupt JPEG";
            ok = false;
        } else if (!pixelCountAllowed(uint64_t(w), uint64_t(h))) {
            lastError() = "picture too large";
            ok = false;
        } else {
            // The cap above holds for the picture's own size, whatever scale it decodes at.
            const tjscalingfactor scale = jpegScaleFor(w, h, maxWidth, maxHeight);
            w = TJSCALED(w, scale);
            h = TJSCALED(h, scale);
            std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
            // A truncated stream still decodes with a warning; that is an error for us.
            if (tjDecompress2(tj, data, static_cast<unsigned long>(length), pixels.data(), w, 0, h, TJPF_RGBA,
                              TJFLAG_STOPONWARNING) != 0) {
                lastError() = tjGetErrorStr2(tj);
                ok = false;
            } else {
                m_data.swap(pixels);
                m_width = w;
                m_height = h;
                m_premultiplied = false;
            }
        }
        tjDestroy(tj);
        return ok;
    }
    case Format::Unknown:
        break;
    }
    lastError() = "not a PNG or JPEG file";
    return false;
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    if (!rgba || !pixelCountAllowed(uint64_t(std::max(width, 0)), uint64_t(std::max(height, 0))))
        return false;
    m_data.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    m_width = width;
    m_height = height;
    m_premultiplied = premultiplied;
    return true;
}

bool Image::initWithSize(int width, int height, bool premultiplied) {
    if (width <= 0 || height <= 0 || !pixelCountAllowed(uint64_t(width), uint64_t(height))) return false;
    m_data.resize(size_t(width) * size_t(height) * 4);
    m_width = width;
    m_height = height;
    m_premultiplied = premultiplied;
    return true;
}

uint8_t Image::premultiplied(unsigned channel, unsigned alpha) {
    // channel * alpha / 255 rounded to nearest, so an opaque-over-black result matches GL;
    // with shifts in place of the division, exact for every pair of bytes.
    const unsigned t = channel * alpha + 128;
    return uint8_t((t + (t >> 8)) >> 8);
}

void Image::premultiplyAlpha() {
    if (m_premultiplied) return;
    // Branch-free, so the compiler turns it into vector code: the large sheets of the first
    // screens are premultiplied while the game starts, at several bytes a cycle.
    uint8_t* p = m_data.data();
    const size_t pixels = m_data.size() / 4;
    for (size_t i = 0; i < pixels; ++i, p += 4) {
        const unsigned a = p[3];
        p[0] = premultiplied(p[0], a);
        p[1] = premultiplied(p[1], a);
        p[2] = premultiplied(p[2], a);
    }
    m_premultiplied = true;
}

void Image::flipVertical() {
    const size_t row = size_t(m_width) * 4;
    std::vector<uint8_t> tmp(row);
    for (int top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = m_data.data() + size_t(top) * row;
        uint8_t* b = m_data.data() + size_t(bottom) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

bool Image::saveToFile(const std::string& path) const {
    const std::string ext = lowerExtension(path);
    std::vector<uint8_t> bytes;
    bool encoded = false;
    if (ext == "jpg" || ext == "jpeg") {
        encoded = encodeJpeg(bytes);
    } else if (ext == "png") {
        encoded = encodePng(bytes);
    } else {
        log("Image: cannot save '%s': unknown picture format", path.c_str());
        return false;
    }
    if (!encoded) {
        log("Image: cannot encode '%s'", path.c_str());
        return false;
    }
    const std::string content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!FileUtils::getInstance()->writeFileAtomically(path, content)) {
        log("Image: cannot write '%s'", path.c_str());
        return false;
    }
    return true;
}

bool Image::encodeJpeg(std::vector<uint8_t>& out, int quality) const {
    out.clear();
    if (m_data.empty()) return false;
    tjhandle tj = tjInitCompress();
    if (!tj) return false;
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // Alpha is dropped: for premultiplied pixels that is the picture over black, which is what
    // a viewer without alpha would show anyway.
    const int rc = tjCompress2(tj, m_data.data(), m_width, 0, m_height, TJPF_RGBA, &jpeg, &size, TJSAMP_420,
                               std::clamp(quality, 1, 100), TJFLAG_FASTDCT);
    if (rc == 0) out.assign(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(tj);
    return rc == 0;
}

bool Image::encodePng(std::vector<uint8_t>& out) const {
    out.clear();
    if (m_data.empty()) return false;
    return encodePngPixels(m_data.data(), m_width, m_height, m_premultiplied, out);
}

uint32_t Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    const uint8_t* p = m_data.data() + (size_t(y) * size_t(m_width) + size_t(x)) * 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

}  // namespace stage
