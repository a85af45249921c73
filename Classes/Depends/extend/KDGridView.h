// A scrolling grid of tappable items taken from a KDAdapter.
//
// The grid owns the touch: one swallowing listener on a touch layer above everything decides,
// for every touch that starts inside the grid, whether the player taps an item or scrolls, and
// forwards the touch to the item menu and the scroll view itself (their own listeners are
// detached). A touch that travels kTapSlop points or more along the scroll axis scrolls and
// never activates an item. After every layout the items ignore taps for kRelayoutLock seconds,
// so that the tap that caused a refill cannot also hit one of the new items.
//
// With a drag listener set, a touch that starts on an item and first travels kTapSlop points
// or more across the scroll axis (further than along it) drags that item out of the grid: the
// grid neither scrolls nor taps for it and reports the drag to the listener instead.
//
// Horizontal grids fill columns top to bottom (m_Rows items per column); every other
// direction fills rows left to right (m_Columns items per row). The grid is positioned by its
// centre.
#pragma once

#include <functional>
#include <vector>

#include "stage/base/ref_ptr.h"
#include "stage/scene/layer.h"
#include "stage/scene/own_touch_listener.h"
#include "stage/ui/scroll_view.h"

namespace stage {
class Event;
class EventListenerTouchOneByOne;
class Menu;
class MenuItem;
class Touch;
}  // namespace stage

namespace kids {

class KDAdapter;
class KDGridViewScrollCallback;

class KDGridView : public stage::Layer, public stage::ScrollViewDelegate {
public:
    using ItemClickCall = std::function<void(int gridTag, stage::MenuItem* item, int index)>;
    enum class DragPhase { Began, Moved, Ended, Cancelled };
    // The dragged item's index and the finger's world location.
    using ItemDragCall = std::function<void(DragPhase phase, int index, const stage::Vec2& location)>;
    using BtnSelectedCall = std::function<void(std::vector<stage::MenuItem*> items, stage::MenuItem* item)>;

    static constexpr float kTapSlop = 10;
    static constexpr float kRelayoutLock = 0.4f;
    static constexpr int kMenuUnlockTag = 64;
    static constexpr int kSnapDoneTag = 65;
    static constexpr float kMaxSnapTime = 0.5f;

    static KDGridView* create(const stage::Size& size);
    ~KDGridView() override;
    void onEnter() override;
    void onExit() override;

    virtual bool initWithSize(const stage::Size& size);
    virtual bool TouchBegan(stage::Touch* touch, stage::Event* event);
    virtual void TouchMoved(stage::Touch* touch, stage::Event* event);
    virtual void TouchEnded(stage::Touch* touch, stage::Event* event);
    virtual void TouchCancelled(stage::Touch* touch, stage::Event* event);
    void scrollViewDidScroll(stage::ScrollView* view) override;
    void scrollViewDidZoom(stage::ScrollView* view) override;

    void setDirection(stage::ScrollView::Direction direction);
    stage::ScrollView::Direction getDirection() const;
    // Null is ignored; otherwise the grid holds the adapter and lays itself out.
    void setAdapter(KDAdapter* adapter);
    KDAdapter* getAdapter() const { return m_pAdapter.get(); }
    void refresh();

    void setItemClickCall(const ItemClickCall& call) { m_fItemClick = call; }
    void setBtnSelectedCall(const BtnSelectedCall& call) { m_fBtnSelected = call; }
    void setItemDragCall(const ItemDragCall& call) { m_fItemDrag = call; }
    bool isDraggingItem() const { return m_nDragIndex >= 0; }
    void setScrollEnable(bool on) { m_bScrollEnabled = on; }
    bool isScrollEnable() const { return m_bScrollEnabled; }
    // Null is ignored: once set, a listener stays.
    void setScrollCallback(KDGridViewScrollCallback* callback);
    KDGridViewScrollCallback* getScrollCallback() const { return m_pScrollCallback; }
    // s >= 0 fixes the snap step; a negative s lets every layout compute it again.
    void setAdjustStep(float s);
    float getStep() const { return m_fStep; }
    // Centres `node` in the grid, below everything.
    void setBackground(stage::Node* node);

    int calculateRow(int index) const;
    int calculateColumn(int index) const;

    const std::vector<stage::MenuItem*>& getItems() const { return m_vItems; }
    stage::ScrollView* getScrollView() const { return m_pScrollView; }
    stage::Menu* getItemMenu() const { return m_pItemMenu; }
    bool canScroll() const { return m_bCanScroll; }
    bool isSteppingLocked() const { return m_bSteppingLock; }

    // Layout parameters: set after create() and before setAdapter().
    float m_TopMargin = 0;
    float m_LeftMargin = 0;
    float m_RightMargin = 0;
    float m_BottomMargin = 30;
    float m_ColumnSpace = 0;
    float m_RowSpace = 0;
    int m_Columns = 0;
    int m_Rows = 0;
    bool m_SnapToStep = true;

protected:
    KDGridView() = default;

    void layout();
    void onItemActivated(stage::Ref* sender);
    void snap(float delta);
    bool isHorizontal() const;
    bool isVertical() const;
    // Distance travelled along the scroll axis since the touch began (x for horizontal grids,
    // y otherwise).
    float axisDistance(stage::Touch* touch) const;
    // The content offset along the scroll axis (0 for directions that are neither).
    float axisOffset() const;
    // The index of the item under a world point, or -1.
    int itemAt(const stage::Vec2& location) const;
    // Turns the current touch into a drag of item `index` once it goes across the scroll axis.
    bool startDragIfAcross(stage::Touch* touch, stage::Event* event);

    ItemClickCall m_fItemClick;
    BtnSelectedCall m_fBtnSelected;
    ItemDragCall m_fItemDrag;
    int m_nTouchItem = -1;  // the item the current touch began on
    int m_nDragIndex = -1;  // the item being dragged out
    KDGridViewScrollCallback* m_pScrollCallback = nullptr;
    bool m_bCanScroll = false;
    bool m_bScrollEnabled = true;
    bool m_bSteppingLock = false;
    bool m_bMenuHoldsTouch = false;
    stage::RefPtr<KDAdapter> m_pAdapter;
    std::vector<stage::MenuItem*> m_vItems;  // children of the item menu; null places kept
    stage::Layer* m_pTouchLayer = nullptr;
    stage::ScrollView* m_pScrollView = nullptr;
    stage::Layer* m_pContainer = nullptr;
    stage::Menu* m_pItemMenu = nullptr;
    stage::OwnTouchListener m_touchListener;
    stage::Vec2 m_touchStart;
    float m_fStartOffset = 0;
    float m_fStep = 0;
    bool m_bAutoStep = true;
    float m_fMinOffsetX = 0;
    float m_fMinOffsetY = 0;
};

}  // namespace kids
