// A rectangle of a canvas's pixels kept for undo. Taking one and putting one back are queued
// GPU draws (a copy into a small canvas of its own, a draw of that back over the rectangle), so
// neither waits for the GPU; between frames compact() reads the copy back (by then the GPU has
// long finished it) and, one call later, packs it with zlib. Pixels are in GL's order: x, y
// from the canvas's bottom-left, bottom row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "stage/base/ref_ptr.h"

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
    // The rectangle as the canvas holds it once the drawing queued so far has run (a queued
    // copy); an empty region when no copy can be made.
    static CanvasRegion copy(stage::RenderTexture* canvas, const PixelRect& rect);
    static CanvasRegion copyWhole(stage::RenderTexture* canvas);
    // The same, read back at once (waits for the GPU).
    static CanvasRegion read(stage::RenderTexture* canvas, const PixelRect& rect);
    static CanvasRegion readWhole(stage::RenderTexture* canvas);

    bool valid() const { return !m_rect.empty() && (m_pCopy || !m_raw.empty() || !m_packed.empty()); }
    const PixelRect& rect() const { return m_rect; }
    // Queues drawing the pixels back over their rectangle of the canvas, replacing what is
    // there. False when they cannot be (a broken region).
    bool write(stage::RenderTexture* canvas) const;
    // The pixels (read back or unpacked when needed; empty when broken).
    std::vector<uint8_t> pixels() const;
    // One step towards the compact form: a GPU copy is read back, raw pixels are packed.
    // False when already packed, or when the copy is still queued (it is read back once drawn).
    bool compact();
    bool isCompact() const { return !m_pCopy && m_raw.empty() && !m_packed.empty(); }
    size_t bytes() const;

private:
    PixelRect m_rect;
    stage::RefPtr<stage::RenderTexture> m_pCopy;  // the rectangle, at (0, 0) of a canvas of its size
    std::vector<uint8_t> m_raw;
    std::vector<uint8_t> m_packed;
};
