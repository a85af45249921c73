// The part of the view that needs no SDL or GL: the design-resolution maths, the mapping
// between window pixels, frame pixels and world coordinates, and handing input to the event
// dispatcher.
#include "stage/app/gl_view.h"

#include <algorithm>
#include <utility>

#include "stage/scene/director.h"
#include "stage/scene/event.h"
#include "stage/scene/event_dispatcher.h"

namespace stage {

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;
    m_designSize = Size(width, height);
    m_policy = policy;
    updateScale();
}

void GLView::updateScale() {
    if (m_designSize.width <= 0 || m_designSize.height <= 0) return;
    const float sx = m_frameSize.width / m_designSize.width;
    const float sy = m_frameSize.height / m_designSize.height;
    switch (m_policy) {
    case ResolutionPolicy::NO_BORDER:
        // Fill the frame; the design area sticks out on one axis and is cut off equally on
        // both sides.
        m_scaleX = m_scaleY = std::max(sx, sy);
        break;
    case ResolutionPolicy::SHOW_ALL:
        m_scaleX = m_scaleY = std::min(sx, sy);
        break;
    case ResolutionPolicy::EXACT_FIT:
        m_scaleX = sx;
        m_scaleY = sy;
        break;
    }
    const float w = m_designSize.width * m_scaleX;
    const float h = m_designSize.height * m_scaleY;
    m_viewport = Rect((m_frameSize.width - w) / 2, (m_frameSize.height - h) / 2, w, h);
}

Rect GLView::getViewportInPixels() const {
    // The design viewport is kept in the frame's own pixels; on screen the frame is scaled into
    // its place in the window.
    const Rect frame = getFrameRectInPixels();
    if (m_viewport.size.width <= 0 || m_viewport.size.height <= 0) return frame;
    const float sx = m_frameSize.width > 0 ? frame.size.width / m_frameSize.width : 1;
    const float sy = m_frameSize.height > 0 ? frame.size.height / m_frameSize.height : 1;
    return Rect(frame.origin.x + m_viewport.origin.x * sx, frame.origin.y + m_viewport.origin.y * sy,
                m_viewport.size.width * sx, m_viewport.size.height * sy);
}

Size GLView::getVisibleSize() const {
    if (m_policy == ResolutionPolicy::NO_BORDER && m_scaleX > 0 && m_scaleY > 0) {
        return Size(m_frameSize.width / m_scaleX, m_frameSize.height / m_scaleY);
    }
    return m_designSize;
}

Vec2 GLView::getVisibleOrigin() const {
    if (m_policy == ResolutionPolicy::NO_BORDER) {
        const Size visible = getVisibleSize();
        return Vec2((m_designSize.width - visible.width) / 2, (m_designSize.height - visible.height) / 2);
    }
    return Vec2::ZERO;
}

void GLView::setWindowSize(const Size& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) return;
    m_windowSize = pixels;
    m_placement = placeFrame(m_frameSize, m_windowSize);
    // The picture on screen no longer matches the window.
    requestRedraw();
}

Rect GLView::getFrameRectInPixels() const {
    const Rect& r = m_placement.rect;
    return Rect(r.origin.x, m_windowSize.height - r.origin.y - r.size.height, r.size.width, r.size.height);
}

// Window pixel -> world: first into the frame's own pixels (y up), then through the design
// resolution. The frame's pixels are what the game laid out in, so a resize changes only the
// first step.
Vec2 GLView::windowToWorld(const Vec2& pixel) const {
    const Rect& r = m_placement.rect;
    const float fx = (pixel.x - r.origin.x) * m_frameSize.width / r.size.width;
    const float fy = (r.origin.y + r.size.height - pixel.y) * m_frameSize.height / r.size.height;
    return Vec2((fx - m_viewport.origin.x) / m_scaleX, (fy - m_viewport.origin.y) / m_scaleY);
}

Vec2 GLView::worldToWindow(const Vec2& world) const {
    const Rect& r = m_placement.rect;
    const float fx = world.x * m_scaleX + m_viewport.origin.x;
    const float fy = world.y * m_scaleY + m_viewport.origin.y;
    return Vec2(r.origin.x + fx * r.size.width / m_frameSize.width,
                r.origin.y + r.size.height - fy * r.size.height / m_frameSize.height);
}

bool GLView::isOnFrame(const Vec2& pixel) const {
    const Rect& r = m_placement.rect;
    return pixel.x >= r.getMinX() && pixel.x < r.getMaxX() && pixel.y >= r.getMinY() && pixel.y < r.getMaxY();
}

Vec2 GLView::clampToFrame(const Vec2& pixel) const {
    const Rect& r = m_placement.rect;
    return Vec2(std::clamp(pixel.x, r.getMinX(), r.getMaxX()), std::clamp(pixel.y, r.getMinY(), r.getMaxY()));
}

namespace {

std::vector<std::pair<int, Vec2>> toWorld(const GLView& view, const std::vector<int>& ids,
                                          const std::vector<Vec2>& pixels) {
    std::vector<std::pair<int, Vec2>> out;
    const size_t n = std::min(ids.size(), pixels.size());
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) out.emplace_back(ids[i], view.windowToWorld(pixels[i]));
    return out;
}

// Touches that begin on a bar are not the game's.
void keepOnFrame(const GLView& view, std::vector<int>& ids, std::vector<Vec2>& pixels) {
    size_t kept = 0;
    for (size_t i = 0; i < std::min(ids.size(), pixels.size()); ++i) {
        if (!view.isOnFrame(pixels[i])) continue;
        ids[kept] = ids[i];
        pixels[kept] = pixels[i];
        ++kept;
    }
    ids.resize(kept);
    pixels.resize(kept);
}

EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

}  // namespace

void GLView::handleTouchesBegin(const std::vector<int>& ids, const std::vector<Vec2>& pixels) {
    std::vector<int> onFrameIds = ids;
    std::vector<Vec2> onFramePixels = pixels;
    keepOnFrame(*this, onFrameIds, onFramePixels);
    if (onFrameIds.empty()) return;
    dispatcher()->dispatchTouchesBegan(toWorld(*this, onFrameIds, onFramePixels));
}

void GLView::handleTouchesMove(const std::vector<int>& ids, const std::vector<Vec2>& pixels) {
    dispatcher()->dispatchTouchesMoved(toWorld(*this, ids, clamped(pixels)));
}

void GLView::handleTouchesEnd(const std::vector<int>& ids, const std::vector<Vec2>& pixels) {
    dispatcher()->dispatchTouchesEnded(toWorld(*this, ids, clamped(pixels)));
}

void GLView::handleTouchesCancel(const std::vector<int>& ids, const std::vector<Vec2>& pixels) {
    dispatcher()->dispatchTouchesCancelled(toWorld(*this, ids, clamped(pixels)));
}

std::vector<Vec2> GLView::clamped(const std::vector<Vec2>& pixels) const {
    std::vector<Vec2> out;
    out.reserve(pixels.size());
    for (const Vec2& p : pixels) out.push_back(clampToFrame(p));
    return out;
}

void GLView::handleKey(int keyCode, bool pressed) {
    dispatcher()->dispatchKey(static_cast<KeyCode>(keyCode), pressed);
}

}  // namespace stage
