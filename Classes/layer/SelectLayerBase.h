// Base of the panels that show the icons of one item category in a scrolling grid and report a
// tapped icon to their owner as (category, position). A subclass may change the layout values
// in its constructor; its build step copies them into the grid (buildGrid).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Depends/extend/KDGridView.h"
#include "stage/scene/layer.h"

namespace stage {
class MenuItem;
class Sprite;
}  // namespace stage

namespace kids {
class ItemIconAdapter;
}

class SelectLayerBase : public stage::Layer {
public:
    using SelectCallback = std::function<void(const std::string& category, int position)>;
    using DragCallback = std::function<void(const std::string& category, int position,
                                            kids::KDGridView::DragPhase phase, const stage::Vec2& location)>;

    virtual bool initWithSize(const stage::Size& size) = 0;
    // Gives the adapter the icons under the current category and lays the grid out again.
    virtual void refreshData(const std::vector<stage::Sprite*>& icons);
    virtual void refresh();
    // The icons of `count` items of `category`; also makes it the current category.
    virtual std::vector<stage::Sprite*> initTypeIcon(const std::string& category, int count) = 0;
    virtual void onGridViewClickCallBack(int tag, stage::MenuItem* item, int position);

    std::string getCurrentType() const { return m_strCurrentType; }
    kids::KDGridView* getGridView() const { return m_pGridView; }

    // Set by the owner right after creating the panel; receives every tapped icon.
    SelectCallback m_fSelectCallback;
    // Set by an owner that lets icons be dragged out of the panel; told every phase of the drag.
    void setDragCallback(const DragCallback& callback);

protected:
    SelectLayerBase();
    // The shared part of the build step: the layer, an empty adapter, the grid of `size` with
    // this panel's layout values in `direction`, placed so that it covers the panel from the
    // panel's origin, and the item-click report. Returns false when the grid cannot be built.
    bool buildGrid(const stage::Size& size, stage::ScrollView::Direction direction);

    kids::KDGridView* m_pGridView = nullptr;      // child at z-order 1
    kids::ItemIconAdapter* m_pAdapter = nullptr;  // held by the grid
    float m_fLeftMargin;
    float m_fTopMargin;
    float m_fBottomMargin;
    float m_fColumnSpace;
    float m_fRowSpace;
    int m_iColumns = 1;
    int m_iRows = 1;
    std::string m_strCurrentType;
};
