// ListView: items one after the other inside an inner container that slides under a clipping
// panel. The scroll position is measured from the start of the list (top or left).
#include <algorithm>
#include <cmath>

#include "stage/scene/touch.h"
#include "stage/ui/widget.h"

namespace stage {
namespace ui {

namespace {
// Adding up float steps can end just short of the total, so update counts a slide as finished this
// much early instead of spending one more frame on it.
constexpr float kTimeTolerance = 1e-4f;
}

ListView* ListView::create() {
    auto* l = new ListView();
    return finishCreate(l, l->init());
}

bool ListView::init() {
    if (!Layout::init()) return false;
    setClippingEnabled(true);
    m_inner = Node::create();
    m_inner->setAnchorPoint(Vec2::ZERO);
    m_inner->setCascadeOpacityEnabled(true);
    m_inner->setCascadeColorEnabled(true);
    Node::addChild(m_inner);
    setTouchEnabled(true);
    return true;
}

void ListView::setDirection(Direction d) {
    m_direction = d;
    doLayout();
}

// Null and items that already have a parent are ignored, so an item in the list cannot be added a
// second time. addChild must come before doLayout, which drops items whose parent is not m_inner.
void ListView::pushBackCustomItem(Widget* item) {
    if (!item || item->getParent()) return;
    m_inner->addChild(item);
    m_items.push_back(item);
    m_heldItems.emplace_back(item);
    doLayout();
}

void ListView::removeAllItems() {
    m_inner->removeAllChildren();
    m_items.clear();
    m_heldItems.clear();
    m_scroll = 0;
    m_autoScrolling = false;
    doLayout();
}

void ListView::setItemsMargin(float margin) {
    m_itemsMargin = margin;
    doLayout();
}

void ListView::onSizeChanged() {
    Layout::onSizeChanged();
    doLayout();
}

void ListView::doLayout() {
    if (!m_inner) return;
    bool vertical = m_direction == Direction::VERTICAL;
    // Items that left the inner container some other way are forgotten (and let go).
    auto gone = [this](Widget* w) { return w->getParent() != m_inner; };
    // m_items holds plain pointers that m_heldItems keeps alive, so it is filtered first; the
    // other way round, gone could read an item already freed.
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(), gone), m_items.end());
    m_heldItems.erase(std::remove_if(m_heldItems.begin(), m_heldItems.end(),
                                     [&](const RefPtr<Widget>& w) { return gone(w.get()); }),
                      m_heldItems.end());

    float length = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Margin& m = m_items[i]->getLayoutMargin();
        Rect box = m_items[i]->getBoundingBox();
        length += vertical ? m.top + box.size.height + m.bottom : m.left + box.size.width + m.right;
        if (i > 0) length += m_itemsMargin;
    }
    const Size& view = m_contentSize;
    // The container is never smaller than the view, so a short list has no scroll range and starts
    // at the view's top or left edge.
    Size inner = vertical ? Size(view.width, std::max(view.height, length))
                          : Size(std::max(view.width, length), view.height);
    m_inner->setContentSize(inner);

    // Place each item's bounding box: along the list from the start, centred across it.
    float cursor = vertical ? inner.height : 0;
    // y grows upwards, so a vertical list fills from inner.height down. With a view 100 high, two
    // items 40 high, no margins and a gap of 10, length is 90, inner.height is 100 and the items'
    // lower edges land at 60 and 10.
    for (Widget* item : m_items) {
        const Margin& m = item->getLayoutMargin();
        Rect box = item->getBoundingBox();
        Vec2 origin;
        if (vertical) {
            cursor -= m.top + box.size.height;
            origin = Vec2((inner.width - box.size.width) / 2 + (m.left - m.right) / 2, cursor);
            cursor -= m.bottom + m_itemsMargin;
        } else {
            cursor += m.left;
            origin = Vec2(cursor, (inner.height - box.size.height) / 2 + (m.bottom - m.top) / 2);
            cursor += box.size.width + m.right + m_itemsMargin;
        }
        // Shifts the item by the distance between the wanted and the present box corner, so its
        // anchor point needs no handling of its own.
        item->setPosition(item->getPosition() + (origin - box.origin));
    }
    // Clamps the old position to the new length and moves the container to match.
    setScrollPosition(m_scroll);
}

float ListView::getMaxScrollPosition() const {
    if (!m_inner) return 0;
    const Size& inner = m_inner->getContentSize();
    return m_direction == Direction::VERTICAL ? std::max(0.0f, inner.height - m_contentSize.height)
                                              : std::max(0.0f, inner.width - m_contentSize.width);
}

float ListView::getScrollPosition() const { return m_scroll; }

void ListView::setScrollPosition(float p) {
    // getMaxScrollPosition is at least 0, which keeps the bounds in the order std::clamp requires.
    m_scroll = std::clamp(p, 0.0f, getMaxScrollPosition());
    if (!m_inner) return;
    // With a view 100 high and a container 250 high, position 0 puts the container at y -150, tops
    // level; position 150 puts it at 0, bottoms level.
    if (m_direction == Direction::VERTICAL)
        m_inner->setPosition(Vec2(0, m_contentSize.height - m_inner->getContentSize().height + m_scroll));
    else
        m_inner->setPosition(Vec2(-m_scroll, 0));
}

void ListView::jumpToTop() {
    // Left set, this flag would let the next update pull the list back onto its slide.
    m_autoScrolling = false;
    setScrollPosition(0);
}

void ListView::jumpToBottom() {
    m_autoScrolling = false;
    setScrollPosition(getMaxScrollPosition());
}

void ListView::jumpToLeft() { jumpToTop(); }
void ListView::jumpToRight() { jumpToBottom(); }

void ListView::scrollToTop(float time, bool attenuated) { startAutoScroll(0, time, attenuated); }

void ListView::scrollToBottom(float time, bool attenuated) {
    startAutoScroll(getMaxScrollPosition(), time, attenuated);
}

void ListView::scrollToLeft(float time, bool attenuated) { scrollToTop(time, attenuated); }
void ListView::scrollToRight(float time, bool attenuated) { scrollToBottom(time, attenuated); }

void ListView::startAutoScroll(float target, float time, bool attenuated) {
    // Jumping at once also keeps a zero time out of the division in update.
    if (time <= 0) {
        m_autoScrolling = false;
        setScrollPosition(target);
        return;
    }
    m_autoScrolling = true;
    m_attenuated = attenuated;
    m_autoFrom = m_scroll;
    m_autoTo = target;
    m_autoTime = time;
    m_autoElapsed = 0;
    scheduleUpdate();
}

void ListView::update(float dt) {
    // Jumps and touches only clear the flag; the update still scheduled then ends itself here.
    if (!m_autoScrolling) {
        unscheduleUpdate();
        return;
    }
    m_autoElapsed += dt;
    if (m_autoElapsed + kTimeTolerance >= m_autoTime) {
        m_autoScrolling = false;
        setScrollPosition(m_autoTo);
        unscheduleUpdate();
        return;
    }
    float t = m_autoElapsed / m_autoTime;
    // Attenuated: cubic ease-out, fast at first and slowing down into the end.
    float eased = m_attenuated ? 1 - std::pow(1 - t, 3.0f) : t;
    // Halfway through a slide from 0 to 200, t is 0.5: attenuated gives 1 - 0.125 = 0.875 and
    // position 175, linear gives 100.
    setScrollPosition(m_autoFrom + (m_autoTo - m_autoFrom) * eased);
}

bool ListView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event)) return false;
    m_dragging = true;
    m_autoScrolling = false;  // a finger stops the list
    // Measured in the list's own space, not the inner container's, which moves with the scroll and
    // would distort the next difference.
    m_lastTouch = convertToNodeSpace(touch->getLocation());
    return true;
}

void ListView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    if (!m_dragging || !touch) return;
    Vec2 local = convertToNodeSpace(touch->getLocation());
    Vec2 d = local - m_lastTouch;
    // Advances even when the scroll is held at an end, so turning the finger back moves the list
    // at once.
    m_lastTouch = local;
    // Finger up shows what is further down; finger left shows what is further right.
    setScrollPosition(m_direction == Direction::VERTICAL ? m_scroll + d.y : m_scroll - d.x);
}

void ListView::onTouchEnded(Touch* touch, Event* event) {
    m_dragging = false;
    Layout::onTouchEnded(touch, event);
}

void ListView::onTouchCancelled(Touch* touch, Event* event) {
    m_dragging = false;
    Layout::onTouchCancelled(touch, event);
}

}  // namespace ui
}  // namespace stage
