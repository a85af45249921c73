// The part of the view that needs no SDL or GL: the design-resolution maths, the mapping
// between window pixels and world coordinates, and handing input to the event dispatcher.
#include "stage/app/gl_view.h"

#include <algorithm>
#include <utility>

#include "stage/scene/event.h"
#include "stage/scene/event_dispatcher.h"
#include "stage/scene/director.h"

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
    if (m_viewport.size.width > 0 && m_viewport.size.height > 0) return m_viewport;
    return Rect(0, 0, m_frameSize.width, m_frameSize.height);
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

Vec2 GLView::windowToWorld(const Vec2& pixel) const {
    return Vec2((pixel.x - m_viewport.origin.x) / m_scaleX,
                (m_frameSize.height - pixel.y - m_viewport.origin.y) / m_scaleY);
}

Vec2 GLView::worldToWindow(const Vec2& world) const {
    return Vec2(world.x * m_scaleX + m_viewport.origin.x,
                m_frameSize.height - (world.y * m_scaleY + m_viewport.origin.y));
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

EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

}  // namespace

void GLView::handleTouchesBegin(const std::vector<int>& ids, const std::vector<Vec2>& pixels) {
    dispatcher()->dispatchTouchesBegan(toWorld(*this, ids, pixels));
}

void GLView::handleTouchesMove(const std::vector<int>& ids, const std::vector<Vec2>& pixels) {
    dispatcher()->dispatchTouchesMoved(toWorld(*this, ids, pixels));
}

void GLView::handleTouchesEnd(const std::vector<int>& ids, const std::vector<Vec2>& pixels) {
    dispatcher()->dispatchTouchesEnded(toWorld(*this, ids, pixels));
}

void GLView::handleTouchesCancel(const std::vector<int>& ids, const std::vector<Vec2>& pixels) {
    dispatcher()->dispatchTouchesCancelled(toWorld(*this, ids, pixels));
}

void GLView::handleKey(int keyCode, bool pressed) {
    dispatcher()->dispatchKey(static_cast<KeyCode>(keyCode), pressed);
}

}  // namespace stage
