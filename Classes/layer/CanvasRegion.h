// A rectangle of a canvas's pixels kept for undo. Taking one and putting one back are queued
// GPU draws (a copy into a small canvas of its own, a draw of that back over the rectangle), so
// neither waits for the GPU; between frames compact() reads the copy back (by then the GPU has
// long finished it) and, one call later, packs it with zlib. Pixels are in GL's order: x, y
// from the canvas's bottom-left, bottom row first.
//
// A region can also be borrowed: it reads its rectangle from the canvas it was taken from
// until it is read back, so taking it costs nothing. Whoever lends the canvas holds a Lease
// and ends it before drawing into that canvas again, which gives every region still reading
// from it a copy of its own first (the same queued copy as above).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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
    struct OnGpu;

public:
    // The regions borrowing one canvas, kept by its lender.
    class Lease {
    public:
        // Gives every region still reading from the lent canvas its own copy (queued, ahead of
        // whatever is queued next), so the canvas may then be drawn into.
        void end();
        // Regions still reading from the canvas.
        size_t borrowers() const;

    private:
        friend class CanvasRegion;
        std::vector<std::weak_ptr<OnGpu>> m_loans;
    };

    CanvasRegion() = default;
    // The rectangle as the canvas holds it once the drawing queued so far has run (a queued
    // copy); an empty region when no copy can be made.
    static CanvasRegion copy(stage::RenderTexture* canvas, const PixelRect& rect);
    static CanvasRegion copyWhole(stage::RenderTexture* canvas);
    // The rectangle read from `canvas` itself while `lease` lasts (nothing is queued); empty
    // when it lies outside the canvas. The canvas must not be drawn into before lease.end().
    static CanvasRegion borrow(stage::RenderTexture* canvas, const PixelRect& rect, Lease& lease);
    // The same, read back at once (waits for the GPU).
    static CanvasRegion read(stage::RenderTexture* canvas, const PixelRect& rect);
    static CanvasRegion readWhole(stage::RenderTexture* canvas);

    bool valid() const { return !m_rect.empty() && (onGpu() || !rawPixels().empty() || !m_packed.empty()); }
    const PixelRect& rect() const { return m_rect; }
    // Queues drawing the pixels back over their rectangle of the canvas, replacing what is
    // there. False when they cannot be (a broken region).
    bool write(stage::RenderTexture* canvas) const;
    // The pixels (read back or unpacked when needed; empty when broken).
    std::vector<uint8_t> pixels() const;
    // One step towards the compact form: a GPU copy is read back, raw pixels are packed.
    // False when already packed, or when the copy is still queued (it is read back once drawn)
    // or was borrowed this frame (it is read back from the next).
    bool compact();
    bool isCompact() const { return !m_pGpu && m_raw.empty() && !m_packed.empty(); }
    size_t bytes() const;

private:
    // The rectangle's pixels on the GPU: at (x, y) of `canvas`, a small canvas of the region's
    // own (at 0, 0) or, while borrowed, the lender's. Shared with the lender's lease, which
    // swaps in an own copy when it ends. When no copy could be made then, `canvas` is null and
    // the pixels were read back into `raw`.
    struct OnGpu {
        stage::RefPtr<stage::RenderTexture> canvas;
        int x = 0, y = 0, w = 0, h = 0;
        bool borrowed = false;
        unsigned frame = 0;  // the director's frame it was borrowed in
        std::vector<uint8_t> raw;
    };
    stage::RenderTexture* onGpu() const { return m_pGpu ? m_pGpu->canvas.get() : nullptr; }
    // The pixels held on the CPU unpacked: the region's own, or those its lease read back.
    const std::vector<uint8_t>& rawPixels() const { return m_pGpu && !m_pGpu->canvas ? m_pGpu->raw : m_raw; }

    PixelRect m_rect;
    std::shared_ptr<OnGpu> m_pGpu;
    std::vector<uint8_t> m_raw;
    std::vector<uint8_t> m_packed;
};
