// A rectangle of a canvas's pixels kept for undo. It is read raw (cheap, at the end of a
// stroke) and compacted later with zlib (compact(), run between frames); either form can be
// written back. Pixels are in GL's order: x, y from the canvas's bottom-left, bottom row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace stage {
class RenderTexture;
}

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    // The smallest rectangle holding both (an empty one adds nothing).
    PixelRect united(const PixelRect& other) const;
    // The part inside a canvas of that size.
    PixelRect clipped(int width, int height) const;
    bool operator==(const PixelRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

class CanvasRegion {
public:
    CanvasRegion() = default;
    // The rectangle as the canvas holds it now; an empty region when it cannot be read.
    static CanvasRegion read(stage::RenderTexture* canvas, const PixelRect& rect);
    static CanvasRegion readWhole(stage::RenderTexture* canvas);

    bool valid() const { return !m_rect.empty() && (!m_raw.empty() || !m_packed.empty()); }
    const PixelRect& rect() const { return m_rect; }
    // Puts the pixels back into the canvas. False when they cannot be (a broken region).
    bool write(stage::RenderTexture* canvas) const;
    // The pixels, unpacked when needed (empty when broken).
    std::vector<uint8_t> pixels() const;
    // Replaces the raw pixels by their compressed form; false when already compact.
    bool compact();
    bool isCompact() const { return m_raw.empty() && !m_packed.empty(); }
    size_t bytes() const { return m_raw.capacity() + m_packed.capacity(); }

private:
    PixelRect m_rect;
    std::vector<uint8_t> m_raw;
    std::vector<uint8_t> m_packed;
};
