#include "layer/CanvasRegion.h"

#include <algorithm>

#include "stage/os/pixel_codec.h"
#include "stage/renderer/renderer.h"
#include "stage/renderer/texture2d.h"
#include "stage/scene/director.h"
#include "stage/scene/render_texture.h"
#include "stage/scene/sprite.h"

namespace {

// Queues drawing a texture that holds canvas pixels (bottom row first, as canvases keep them)
// into `target` with its bottom-left corner at (x, y), replacing what is there.
void drawReplacing(stage::Texture2D* texture, stage::RenderTexture* target, float x, float y) {
    stage::Sprite* sprite = stage::Sprite::createWithTexture(texture);
    if (!sprite) return;
    sprite->setFlippedY(true);
    sprite->setBlendFunc({stage::blend::ONE, stage::blend::ZERO});
    const stage::Size size = sprite->getContentSize();
    sprite->setPosition(stage::Vec2(x + size.width / 2, y + size.height / 2));
    target->begin();
    sprite->visit(stage::Director::getInstance()->getRenderer());
    target->end();
}

}  // namespace

PixelRect PixelRect::united(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    const int left = std::min(x, o.x), bottom = std::min(y, o.y);
    const int right = std::max(x + w, o.x + o.w), top = std::max(y + h, o.y + o.h);
    return {left, bottom, right - left, top - bottom};
}

PixelRect PixelRect::clipped(int width, int height) const {
    const int left = std::max(x, 0), bottom = std::max(y, 0);
    const int right = std::min(x + w, width), top = std::min(y + h, height);
    if (right <= left || top <= bottom) return {};
    return {left, bottom, right - left, top - bottom};
}

namespace {

// A small canvas holding the w x h rectangle at (x, y) of `canvas` once the drawing queued so
// far has run (a queued draw); null when none can be made.
stage::RenderTexture* queueCopy(stage::RenderTexture* canvas, int x, int y, int w, int h) {
    stage::RenderTexture* copy = stage::RenderTexture::create(w, h);
    if (!copy) return nullptr;
    // The whole canvas drawn shifted so the rectangle lands on the small canvas; the rest
    // falls outside it.
    drawReplacing(canvas->getTexture(), copy, float(-x), float(-y));
    return copy;
}

}  // namespace

CanvasRegion CanvasRegion::copy(stage::RenderTexture* canvas, const PixelRect& rect) {
    CanvasRegion region;
    if (!canvas || !canvas->getTexture()) return region;
    const PixelRect r = rect.clipped(canvas->getPixelsWide(), canvas->getPixelsHigh());
    if (r.empty()) return region;
    stage::RenderTexture* copy = queueCopy(canvas, r.x, r.y, r.w, r.h);
    if (!copy) return region;
    region.m_pGpu = std::make_shared<OnGpu>();
    region.m_pGpu->canvas = copy;
    region.m_pGpu->w = r.w;
    region.m_pGpu->h = r.h;
    region.m_rect = r;
    return region;
}

CanvasRegion CanvasRegion::borrow(stage::RenderTexture* canvas, const PixelRect& rect, Lease& lease) {
    CanvasRegion region;
    if (!canvas || !canvas->getTexture()) return region;
    const PixelRect r = rect.clipped(canvas->getPixelsWide(), canvas->getPixelsHigh());
    if (r.empty()) return region;
    auto gpu = std::make_shared<OnGpu>();
    gpu->canvas = canvas;
    gpu->x = r.x;
    gpu->y = r.y;
    gpu->w = r.w;
    gpu->h = r.h;
    gpu->borrowed = true;
    gpu->frame = stage::Director::getInstance()->getTotalFrames();
    lease.m_loans.erase(std::remove_if(lease.m_loans.begin(), lease.m_loans.end(),
                                       [](const std::weak_ptr<OnGpu>& loan) { return loan.expired(); }),
                        lease.m_loans.end());
    lease.m_loans.push_back(gpu);
    region.m_pGpu = std::move(gpu);
    region.m_rect = r;
    return region;
}

size_t CanvasRegion::Lease::borrowers() const {
    size_t n = 0;
    for (const std::weak_ptr<OnGpu>& loan : m_loans) {
        const std::shared_ptr<OnGpu> gpu = loan.lock();
        if (gpu && gpu->borrowed) ++n;
    }
    return n;
}

void CanvasRegion::Lease::end() {
    for (const std::weak_ptr<OnGpu>& loan : m_loans) {
        const std::shared_ptr<OnGpu> gpu = loan.lock();
        if (!gpu || !gpu->borrowed) continue;
        gpu->borrowed = false;
        if (stage::RenderTexture* copy = queueCopy(gpu->canvas.get(), gpu->x, gpu->y, gpu->w, gpu->h)) {
            gpu->canvas = copy;
            gpu->x = gpu->y = 0;
            continue;
        }
        // No canvas for the copy: the pixels are read back now (waiting for the GPU) rather
        // than lost when the lender draws over them.
        gpu->raw.resize(size_t(gpu->w) * size_t(gpu->h) * 4);
        if (!gpu->canvas->readPixels(gpu->x, gpu->y, gpu->w, gpu->h, gpu->raw.data())) gpu->raw.clear();
        gpu->canvas = nullptr;
    }
    m_loans.clear();
}

CanvasRegion CanvasRegion::copyWhole(stage::RenderTexture* canvas) {
    if (!canvas) return {};
    return copy(canvas, {0, 0, canvas->getPixelsWide(), canvas->getPixelsHigh()});
}

size_t CanvasRegion::bytes() const {
    // A borrowed rectangle is counted like a copy of its own: it keeps the lender's canvas alive
    // and becomes one when the lease ends.
    const size_t gpu = onGpu() ? size_t(m_rect.w) * size_t(m_rect.h) * 4 : 0;
    return gpu + rawPixels().capacity() + m_packed.capacity();
}

CanvasRegion CanvasRegion::read(stage::RenderTexture* canvas, const PixelRect& rect) {
    CanvasRegion region;
    if (!canvas) return region;
    const PixelRect r = rect.clipped(canvas->getPixelsWide(), canvas->getPixelsHigh());
    if (r.empty()) return region;
    region.m_raw.resize(size_t(r.w) * size_t(r.h) * 4);
    if (!canvas->readPixels(r.x, r.y, r.w, r.h, region.m_raw.data())) {
        region.m_raw.clear();
        return region;
    }
    region.m_rect = r;
    return region;
}

CanvasRegion CanvasRegion::readWhole(stage::RenderTexture* canvas) {
    if (!canvas) return {};
    return read(canvas, {0, 0, canvas->getPixelsWide(), canvas->getPixelsHigh()});
}

std::vector<uint8_t> CanvasRegion::pixels() const {
    if (!rawPixels().empty()) return rawPixels();
    std::vector<uint8_t> out;
    if (stage::RenderTexture* gpu = onGpu()) {
        out.resize(size_t(m_rect.w) * size_t(m_rect.h) * 4);
        if (!gpu->readPixels(m_pGpu->x, m_pGpu->y, m_rect.w, m_rect.h, out.data())) out.clear();
        return out;
    }
    if (!m_packed.empty()) {
        stage::decompressBytes(m_packed.data(), m_packed.size(), size_t(m_rect.w) * size_t(m_rect.h) * 4,
                               out);
    }
    return out;
}

bool CanvasRegion::write(stage::RenderTexture* canvas) const {
    if (!canvas || !valid()) return false;
    if (m_pGpu && m_pGpu->borrowed) {
        // Drawn from a copy of its own, as if the lease had ended: only the rectangle is
        // replaced, and the lender's canvas is free to change afterwards.
        Lease own;
        own.m_loans.push_back(m_pGpu);
        own.end();
    }
    if (stage::RenderTexture* gpu = onGpu()) {
        drawReplacing(gpu->getTexture(), canvas, float(m_rect.x), float(m_rect.y));
        return true;
    }
    // Pixels kept on the CPU go up as a texture of their own and are drawn like a copy, so
    // the canvas is never written while a queued draw may still read it.
    const std::vector<uint8_t>& raw = rawPixels();
    const std::vector<uint8_t> unpacked = raw.empty() ? pixels() : std::vector<uint8_t>();
    const std::vector<uint8_t>& data = raw.empty() ? unpacked : raw;
    if (data.empty()) return false;
    stage::RefPtr<stage::Texture2D> texture;
    texture = new stage::Texture2D();
    texture->release();
    if (!texture->initWithData(data.data(), m_rect.w, m_rect.h)) return false;
    texture->setAliasTexParameters();
    drawReplacing(texture.get(), canvas, float(m_rect.x), float(m_rect.y));
    return true;
}

bool CanvasRegion::compact() {
    if (stage::RenderTexture* gpu = onGpu()) {
        // A copy still queued (taken this frame) would make the read-back run the frame's queue
        // early and wait for it in the middle of the frame; it is read back a frame later. So is
        // a rectangle borrowed this frame: the lender may then be drawn into again (the history
        // brings its spare up to date once the step is read back), and that copy would land
        // right behind the frame's own drawing into the canvas and wait for it.
        stage::Director* director = stage::Director::getInstance();
        stage::Renderer* renderer = director->getRenderer();
        if (renderer && renderer->queueWritesTo(gpu->getRenderTarget())) return false;
        if (m_pGpu->borrowed && m_pGpu->frame == director->getTotalFrames()) return false;
        std::vector<uint8_t> raw(size_t(m_rect.w) * size_t(m_rect.h) * 4);
        if (!gpu->readPixels(m_pGpu->x, m_pGpu->y, m_rect.w, m_rect.h, raw.data())) return false;
        m_raw = std::move(raw);
        m_pGpu = nullptr;
        return true;
    }
    if (m_pGpu) {  // read back when its lease ended
        m_raw = std::move(m_pGpu->raw);
        m_pGpu = nullptr;
        return true;
    }
    if (m_raw.empty()) return false;
    std::vector<uint8_t> packed;
    // Kept raw when zlib fails: undo still works, it only costs more memory.
    if (!stage::compressBytes(m_raw.data(), m_raw.size(), packed)) return false;
    m_packed = std::move(packed);
    m_raw.clear();
    m_raw.shrink_to_fit();
    return true;
}
