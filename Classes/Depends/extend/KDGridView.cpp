/*
 * Fills a scroll view with menu items taken from an adapter and shares out each touch between
 * tapping, scrolling and pulling an item out. layout() does the filling: it drops the old items,
 * sizes the content, works out the scroll limit and snap step, and places the new items by index.
 * TouchBegan records the start point, the start offset and the item hit, and the later touch
 * handlers compare against these to pick a path. A scroll released inside its limits goes on to
 * snap(), which locks out touches until the move is over. A tap travels through the item menu and
 * comes back in onItemActivated().
 */
#include "Depends/extend/KDGridView.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "Depends/extend/KDAdapter.h"
#include "Depends/extend/KDGridViewScrollCallback.h"
#include "Depends/extend/KDRefValue.h"
#include "stage/base/log.h"
#include "stage/scene/actions.h"
#include "stage/scene/director.h"
#include "stage/scene/event_dispatcher.h"
#include "stage/scene/event_listener.h"
#include "stage/scene/touch.h"
#include "stage/ui/menu.h"

namespace kids {

using stage::ScrollView;
using stage::Vec2;

KDGridView* KDGridView::create(const stage::Size& size) {
    auto* grid = new KDGridView();
    return stage::finishCreate(grid, grid->initWithSize(size));
}

KDGridView::~KDGridView() = default;

// The grid's touches arrive on its touch layer while it is on screen.
void KDGridView::onEnter() {
    stage::Layer::onEnter();
    m_touchListener.attach(m_pTouchLayer);
}

// Only detaches: the listener is created once, in initWithSize(), and the next onEnter() attaches
// it again.
void KDGridView::onExit() {
    m_touchListener.detach();
    stage::Layer::onExit();
}

// Nests the parts so that one offset moves everything: the menu sits in the container and the
// container in the scroll view. The touch layer is a sibling of the scroll view, so it stays still
// while the content moves and its local coordinates always match the grid's area.
bool KDGridView::initWithSize(const stage::Size& size) {
    if (!Layer::init()) return false;
    setContentSize(size);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);

    m_pContainer = stage::Layer::create();
    m_pScrollView = ScrollView::create(size, m_pContainer);
    if (!m_pContainer || !m_pScrollView) return false;
    m_pScrollView->setPosition(Vec2::ZERO);
    m_pScrollView->setDirection(ScrollView::Direction::VERTICAL);
    m_pScrollView->setTouchEnabled(true);
    m_pScrollView->setDelegate(this);
    addChild(m_pScrollView, 1);

    m_pItemMenu = stage::Menu::create();
    if (!m_pItemMenu) return false;
    // At the container's origin, item positions computed in layout() can be used as container
    // coordinates without conversion.
    m_pItemMenu->setPosition(Vec2::ZERO);
    m_pContainer->addChild(m_pItemMenu);

    m_pTouchLayer = stage::Layer::create();
    if (!m_pTouchLayer) return false;
    m_pTouchLayer->setContentSize(size);
    addChild(m_pTouchLayer, 2);

    // The grid decides who gets each touch, so the children must not listen on their own.
    m_pScrollView->removeOwnListener();
    m_pItemMenu->removeOwnListener();

    auto* listener = m_touchListener.create(true);
    // These lambdas call the virtual handlers, so an override in a subclass takes part in the
    // touch handling.
    listener->onTouchBegan = [this](stage::Touch* t, stage::Event* e) { return TouchBegan(t, e); };
    listener->onTouchMoved = [this](stage::Touch* t, stage::Event* e) { TouchMoved(t, e); };
    listener->onTouchEnded = [this](stage::Touch* t, stage::Event* e) { TouchEnded(t, e); };
    listener->onTouchCancelled = [this](stage::Touch* t, stage::Event* e) { TouchCancelled(t, e); };
    return true;
}

// Does not lay out again. Scroll limits, step and item places still belong to the old direction
// until setAdapter() or refresh() runs.
void KDGridView::setDirection(ScrollView::Direction direction) { m_pScrollView->setDirection(direction); }

ScrollView::Direction KDGridView::getDirection() const { return m_pScrollView->getDirection(); }

bool KDGridView::isHorizontal() const { return getDirection() == ScrollView::Direction::HORIZONTAL; }

bool KDGridView::isVertical() const { return getDirection() == ScrollView::Direction::VERTICAL; }

void KDGridView::setAdapter(KDAdapter* adapter) {
    if (!adapter) return;
    m_pAdapter = adapter;
    layout();
}

// Asks the adapter for every item again and puts the scroll position back to the start of the
// content; the player's place in the list is not kept.
void KDGridView::refresh() { layout(); }

// Held as a plain pointer that null cannot clear, so the callback has to outlive its use by the
// grid.
void KDGridView::setScrollCallback(KDGridViewScrollCallback* callback) {
    if (callback) m_pScrollCallback = callback;
}

// A step of 0 turns snapping off, because snap() returns at once for it. A negative value leaves
// the current step in force until the next layout replaces it.
void KDGridView::setAdjustStep(float s) {
    if (s >= 0) {
        m_fStep = s;
        m_bAutoStep = false;
    } else {
        m_bAutoStep = true;
    }
}

void KDGridView::setBackground(stage::Node* node) {
    if (!node) return;
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
    addChild(node, -1);
}

// With 3 rows in a horizontal grid, index 7 is row 7 % 3 = 1 and column 7 / 3 = 2. With 3 columns
// in a vertical grid, the same index is row 2 and column 1. A count below 1 puts all items on one
// line instead of dividing by zero.
int KDGridView::calculateRow(int index) const {
    if (isHorizontal()) return m_Rows > 0 ? index % m_Rows : index;
    return m_Columns > 0 ? index / m_Columns : 0;
}

int KDGridView::calculateColumn(int index) const {
    if (isHorizontal()) return m_Rows > 0 ? index / m_Rows : 0;
    return m_Columns > 0 ? index % m_Columns : index;
}

void KDGridView::layout() {
    // Old items may be on the call stack right now (a refill asked for from an item's own
    // activation), so they are kept alive until the end of the frame instead of dying here.
    for (stage::Node* child : m_pItemMenu->getChildren()) child->keepAliveUntilFrameEnd();
    // These are plain pointers to the menu's children, so the list is emptied together with them.
    // It stays empty when there is no adapter or no items.
    m_vItems.clear();
    m_pItemMenu->removeAllChildren();

    if (!m_pAdapter) return;
    const int count = m_pAdapter->getCount();
    if (count < 1) return;

    // One line per item would divide by zero below; one item per line is the usable reading.
    if (isHorizontal() && m_Rows < 1) {
        stage::log("KDGridView: m_Rows is %d, using 1", m_Rows);
        m_Rows = 1;
    } else if (!isHorizontal() && m_Columns < 1) {
        stage::log("KDGridView: m_Columns is %d, using 1", m_Columns);
        m_Columns = 1;
    }

    const float w = m_pAdapter->getItemWidth();
    const float h = m_pAdapter->getItemHeight();
    const stage::Size gridSize = getContentSize();
    if (isHorizontal()) {
        // Rounds up so that a part-filled last column counts: 7 items in 3 rows give (7 + 2) / 3 =
        // 3 columns. With items 100 wide, a space of 10 and no margins the content is 320 wide; in
        // a grid of 300 the lowest offset is -20, and the grid can scroll.
        const int columns = (count + m_Rows - 1) / m_Rows;
        stage::logDebug("col:%d", columns);
        const float width = m_LeftMargin + columns * w + m_ColumnSpace * (columns - 1) + m_RightMargin;
        if (m_bAutoStep) m_fStep = m_ColumnSpace + w;
        m_pContainer->setContentSize(stage::Size(width, gridSize.height));
        m_pScrollView->setContentSize(stage::Size(width, gridSize.height));
        m_fMinOffsetX = gridSize.width - width;
        m_bCanScroll = m_fMinOffsetX < 0;
        m_pScrollView->setContentOffset(Vec2(0, 0));
    } else {
        const int rows = (count + m_Columns - 1) / m_Columns;
        const float height = m_TopMargin + rows * h + m_RowSpace * (rows - 1) + m_BottomMargin;
        if (m_bAutoStep) m_fStep = m_RowSpace + h;
        m_pContainer->setContentSize(stage::Size(gridSize.width, height));
        m_pScrollView->setContentSize(stage::Size(gridSize.width, height));
        // Offsets count from the bottom, so this value lines up the top edges. A grid 400 high
        // with content 480 high gives -80; content only 330 high gives +70, which lifts it to the
        // top and leaves m_bCanScroll false.
        m_fMinOffsetY = gridSize.height - height;
        m_bCanScroll = m_fMinOffsetY < 0;
        // Shows the top of the content.
        m_pScrollView->setContentOffset(Vec2(0, m_fMinOffsetY));
    }

    const float containerHeight = m_pContainer->getContentSize().height;
    for (int i = 0; i < count; ++i) {
        stage::MenuItem* item = m_pAdapter->getView(i, nullptr, m_pItemMenu);
        // A null item still takes its place, so a position in m_vItems equals the adapter index,
        // which itemAt() relies on.
        m_vItems.push_back(item);
        if (!item) continue;
        item->setCallback([this](stage::Ref* sender) { onItemActivated(sender); });
        item->setAnchorPoint(Vec2(0, 1));
        // onItemActivated() reads the index back from this string.
        item->setUserObject(KDString::create(std::to_string(i)));
        const stage::Size box = item->getBoundingBox().size;
        const int row = calculateRow(i);
        const int column = calculateColumn(i);
        // Places use the item's own box, while the content size and automatic step came from the
        // adapter's width and height. The two have to agree, or the last items miss the end of the
        // content. The anchor is the top left corner, hence y falls from the container's top as
        // the row grows.
        const float x = column * box.width + m_LeftMargin + m_ColumnSpace * column;
        const float y = (containerHeight - m_TopMargin) - row * box.height - m_RowSpace * row;
        item->setPosition(Vec2(x, y));
        stage::logDebug("x:%f,y:%f", x, y);
        m_pItemMenu->addChild(item);
    }

    // Reports the starting offset too, so a listener knows the resting position without waiting
    // for a scroll.
    if (m_pScrollCallback) m_pScrollCallback->gridViewDidStop(m_pScrollView->getContentOffset());

    m_pItemMenu->setEnabled(false);
    // Drops the unlock still pending from an earlier layout; otherwise it would end the new lock
    // too soon.
    stopActionByTag(kMenuUnlockTag);
    stage::Menu* menu = m_pItemMenu;
    auto* unlock = stage::Sequence::create(stage::DelayTime::create(kRelayoutLock),
                                           stage::CallFunc::create([menu] { menu->setEnabled(true); }));
    unlock->setTag(kMenuUnlockTag);
    runAction(unlock);
}

float KDGridView::axisDistance(stage::Touch* touch) const {
    const Vec2 p = touch->getLocation();
    return isHorizontal() ? p.x - m_touchStart.x : p.y - m_touchStart.y;
}

float KDGridView::axisOffset() const {
    const Vec2 offset = m_pScrollView->getContentOffset();
    if (isHorizontal()) return offset.x;
    if (isVertical()) return offset.y;
    return 0;
}

// Starts a touch only if it lies inside the grid and the parent, if there is one, is visible;
// otherwise false lets it go on to others. While a snap runs the touch is taken but reaches
// neither the menu nor the scroll view.
bool KDGridView::TouchBegan(stage::Touch* touch, stage::Event* event) {
    if (getParent() && !getParent()->isVisibleInTree()) return false;
    const Vec2 local = m_pTouchLayer->convertToNodeSpace(touch->getLocation());
    const stage::Rect area(0, 0, getContentSize().width, getContentSize().height);
    if (!area.containsPoint(local)) return false;

    m_touchStart = touch->getLocation();
    m_fStartOffset = axisOffset();
    m_nDragIndex = -1;
    m_nTouchItem = m_bSteppingLock ? -1 : itemAt(touch->getLocation());
    if (!m_bSteppingLock) {
        m_bMenuHoldsTouch = m_pItemMenu->onTouchBegan(touch, event);
        if (m_bScrollEnabled) m_pScrollView->onTouchBegan(touch, event);
    }
    // Swallowed even when no item is hit or a snap is running, so nothing under the grid
    // reacts to a touch on it.
    return true;
}

// Tests in each item's own space, where its box starts at (0, 0) whatever its anchor or scroll
// position. If boxes overlap, the lowest index wins.
int KDGridView::itemAt(const Vec2& location) const {
    for (size_t i = 0; i < m_vItems.size(); ++i) {
        stage::MenuItem* item = m_vItems[i];
        if (!item || !item->isVisible()) continue;
        const Vec2 local = item->convertToNodeSpace(location);
        const stage::Size& size = item->getContentSize();
        if (stage::Rect(0, 0, size.width, size.height).containsPoint(local)) return int(i);
    }
    return -1;
}

// Compares the whole way from the start point, not the last move. In a horizontal grid, (6, 12)
// starts a drag, while (12, 12) does not, because a tie counts as scrolling. The menu must be
// enabled, so new items cannot be dragged during the lock after a layout.
bool KDGridView::startDragIfAcross(stage::Touch* touch, stage::Event* event) {
    if (!m_fItemDrag || m_nTouchItem < 0 || !m_pItemMenu->isEnabled()) return false;
    const Vec2 moved = touch->getLocation() - m_touchStart;
    const float along = std::fabs(isHorizontal() ? moved.x : moved.y);
    const float across = std::fabs(isHorizontal() ? moved.y : moved.x);
    if (across < kTapSlop || across <= along) return false;
    // The item leaves the grid: no tap, and the grid goes back to where the touch found it.
    if (m_bMenuHoldsTouch) {
        m_pItemMenu->onTouchCancelled(touch, event);
        m_bMenuHoldsTouch = false;
    }
    if (m_bScrollEnabled) {
        m_pScrollView->onTouchCancelled(touch, event);
        // Leftover motion would carry the content away from the offset restored below.
        m_pScrollView->stopInertia();
        const Vec2 offset = m_pScrollView->getContentOffset();
        m_pScrollView->setContentOffset(isHorizontal() ? Vec2(m_fStartOffset, offset.y)
                                                       : Vec2(offset.x, m_fStartOffset));
    }
    // Set before the listener is called, so isDraggingItem() is already true during Began.
    m_nDragIndex = m_nTouchItem;
    m_fItemDrag(DragPhase::Began, m_nDragIndex, touch->getLocation());
    return true;
}

void KDGridView::TouchMoved(stage::Touch* touch, stage::Event* event) {
    if (m_nDragIndex >= 0) {
        m_fItemDrag(DragPhase::Moved, m_nDragIndex, touch->getLocation());
        return;
    }
    if (m_bSteppingLock) return;
    if (startDragIfAcross(touch, event)) return;
    // With scrolling off there is no slop: the menu follows the finger at any distance, and
    // TouchEnded() leaves the tap to it.
    if (!m_bScrollEnabled) {
        m_pItemMenu->onTouchMoved(touch, event);
        return;
    }
    const float d = axisDistance(touch);
    m_pScrollView->onTouchMoved(touch, event);
    // Once cancelled, the menu does not get the touch back, so returning the finger to its start
    // point cannot produce a tap.
    if (m_bMenuHoldsTouch && std::fabs(d) > kTapSlop) {
        m_pItemMenu->onTouchCancelled(touch, event);
        m_bMenuHoldsTouch = false;
    } else if (m_bMenuHoldsTouch) {
        m_pItemMenu->onTouchMoved(touch, event);
    }
}

void KDGridView::TouchEnded(stage::Touch* touch, stage::Event* event) {
    if (m_nDragIndex >= 0) {
        const int index = m_nDragIndex;
        // Cleared first, so a listener that looks at the grid while handling Ended no longer sees
        // a drag.
        m_nDragIndex = -1;
        m_fItemDrag(DragPhase::Ended, index, touch->getLocation());
        return;
    }
    if (m_bSteppingLock) return;
    if (m_bScrollEnabled) m_pScrollView->onTouchEnded(touch, event);
    const float d = axisDistance(touch);
    stage::logDebug("distance:%f", d);

    if (!m_bScrollEnabled || std::fabs(d) < kTapSlop) {
        if (m_bMenuHoldsTouch) {
            // Cleared before the menu acts, since the activation may run callbacks that refill
            // this grid.
            m_bMenuHoldsTouch = false;
            m_pItemMenu->onTouchEnded(touch, event);
            stage::logDebug("excute menu click!");
        }
        return;
    }

    // Still held here if the finger travelled exactly 10 points: TouchMoved() cancels above the
    // slop, whereas a tap needs less than it.
    if (m_bMenuHoldsTouch) {
        m_pItemMenu->onTouchCancelled(touch, event);
        m_bMenuHoldsTouch = false;
        stage::logDebug("cancel menu click!");
    }
    const Vec2 offset = m_pScrollView->getContentOffset();
    // Valid offsets run from the negative limit up to 0. Content released beyond either end is not
    // snapped.
    const bool inRangeX = offset.x >= m_fMinOffsetX && offset.x <= 0;
    const bool inRangeY = offset.y >= m_fMinOffsetY && offset.y <= 0;
    if ((isHorizontal() && m_bCanScroll && inRangeX) || (isVertical() && m_bCanScroll && inRangeY)) {
        snap(axisOffset() - m_fStartOffset);
    }
    stage::logDebug("m_EndOffset:%f", axisOffset());
}

void KDGridView::TouchCancelled(stage::Touch* touch, stage::Event* event) {
    if (m_nDragIndex >= 0) {
        const int index = m_nDragIndex;
        m_nDragIndex = -1;
        m_fItemDrag(DragPhase::Cancelled, index, touch->getLocation());
        return;
    }
    if (m_bScrollEnabled) {
        m_pScrollView->onTouchCancelled(touch, event);
        // A direction that is neither horizontal nor vertical is laid out in rows but gets no
        // clamping or snapping.
        if (isHorizontal() || isVertical()) {
            const Vec2 offset = m_pScrollView->getContentOffset();
            const float o = isHorizontal() ? offset.x : offset.y;
            const float minOffset = isHorizontal() ? m_fMinOffsetX : m_fMinOffsetY;
            if (!m_bCanScroll) {
                // Content that fits has one resting place, the one the layout gave it: the
                // first column of a horizontal grid, the top of a vertical one.
                const float rest = isHorizontal() ? 0 : m_fMinOffsetY;
                m_pScrollView->setContentOffset(isHorizontal() ? Vec2(rest, offset.y) : Vec2(offset.x, rest));
            } else if (o < minOffset || o > 0) {
                // With a limit of -200, an offset of -230 goes to -200 and one of 12 goes to 0.
                // The sign is enough to tell the ends apart, as the limit is negative whenever the
                // grid can scroll.
                const float clamped = o < 0 ? minOffset : 0;
                m_pScrollView->setContentOffset(isHorizontal() ? Vec2(clamped, offset.y)
                                                               : Vec2(offset.x, clamped));
            } else {
                snap(o - m_fStartOffset);
            }
        }
    }
    if (m_bMenuHoldsTouch) {
        m_pItemMenu->onTouchCancelled(touch, event);
        m_bMenuHoldsTouch = false;
    }
}

// Without an item click listener nothing is reported, not even to m_fBtnSelected.
void KDGridView::onItemActivated(stage::Ref* sender) {
    auto* item = dynamic_cast<stage::MenuItem*>(sender);
    if (!item || !m_fItemClick) return;
    // Callbacks may refill the grid; the item stays alive until they return.
    stage::RefPtr<stage::MenuItem> hold(item);
    // The list is passed by value, so the callback keeps a full copy even if it refills the grid.
    // The adapter is asked for its count afterwards because that callback may have emptied it.
    if (m_fBtnSelected) m_fBtnSelected(m_vItems, item);
    if (m_pAdapter && m_pAdapter->getCount() >= 1) {
        int index = -1;
        if (auto* text = dynamic_cast<KDString*>(item->getUserObject()))
            index = std::atoi(text->getValue().c_str());
        m_fItemClick(getTag(), item, index);
    }
}

// Settles the content a whole number of steps from the touch's start offset. For step 100 and
// start -200, an offset of -330 gives delta -130 and remainder -30, so it goes back to -300. An
// offset of -360 leaves -60, which is past half, so it goes on by -40 to -400 in 0.4 seconds. With
// snapping off or a zero step it returns without locking or reporting a stop.
void KDGridView::snap(float delta) {
    if (!m_SnapToStep || m_fStep == 0) return;
    m_bSteppingLock = true;
    const float step = m_fStep;
    const float r = delta - std::trunc(delta / step) * step;
    const float o = axisOffset();
    float move;
    float target;
    if (std::trunc(std::fabs(r) / step + 0.5f) == 0) {
        // Less than half a step: back to where the scroll started from.
        move = r;
        target = o - r;
    } else {
        move = r > 0 ? step - r : -(step - std::fabs(r));
        target = o + move;
    }
    const float duration = std::fmin(std::fabs(move) / step, kMaxSnapTime);
    m_pScrollView->stopInertia();
    const Vec2 to = isHorizontal() ? Vec2(target, 0) : Vec2(0, target);
    if (duration > 0) {
        m_pScrollView->setContentOffsetInDuration(to, duration);
    } else {
        m_pScrollView->setContentOffset(to);
    }
    // Only the latest snap may release the lock and report the stop. A zero duration still runs
    // this action, so the lock is released in that case too.
    stopActionByTag(kSnapDoneTag);
    auto* done =
        stage::Sequence::create(stage::DelayTime::create(duration), stage::CallFunc::create([this] {
                                    m_bSteppingLock = false;
                                    if (m_pScrollCallback)
                                        m_pScrollCallback->gridViewDidStop(m_pScrollView->getContentOffset());
                                }));
    done->setTag(kSnapDoneTag);
    runAction(done);
}

// Called by the scroll view, whose delegate is set in initWithSize().
void KDGridView::scrollViewDidScroll(ScrollView* view) {
    if (m_pScrollCallback && view) m_pScrollCallback->gridViewDidScroll(view->getContentOffset());
}

void KDGridView::scrollViewDidZoom(ScrollView*) {}

}  // namespace kids
