/*
 * Builds a scrolling grid fed by an icon adapter and turns a tap on a cell into a call of the
 * owner's callback. buildGrid has to succeed before refreshData or refresh, as both use the
 * adapter and the grid directly. New icons go to the adapter first, and the grid is then told to
 * lay itself out again.
 */
#include "layer/SelectLayerBase.h"

#include "Depends/extend/ItemIconAdapter.h"
#include "framework/DisplayMetrics.h"

using pavoFramework::CFValue;

SelectLayerBase::SelectLayerBase()
    : m_fLeftMargin(CFValue(0)),
      m_fTopMargin(CFValue(15)),
      m_fBottomMargin(CFValue(5)),
      m_fColumnSpace(CFValue(30)),
      m_fRowSpace(CFValue(30)) {}

bool SelectLayerBase::buildGrid(const stage::Size& size, stage::ScrollView::Direction direction) {
    if (!Layer::init()) return false;
    setContentSize(size);
    m_pAdapter = kids::ItemIconAdapter::create({}, "");
    m_pGridView = kids::KDGridView::create(size);
    if (!m_pAdapter || !m_pGridView) return false;
    // The grid takes these values once, so a member changed after this point no longer affects it.
    m_pGridView->m_LeftMargin = m_fLeftMargin;
    m_pGridView->m_TopMargin = m_fTopMargin;
    m_pGridView->m_BottomMargin = m_fBottomMargin;
    m_pGridView->m_ColumnSpace = m_fColumnSpace;
    m_pGridView->m_RowSpace = m_fRowSpace;
    m_pGridView->setDirection(direction);
    m_pGridView->m_Columns = m_iColumns;
    m_pGridView->m_Rows = m_iRows;
    m_pGridView->setAdapter(m_pAdapter);
    // A panel of 640 x 160 puts the grid at (320, 80), the panel's centre.
    m_pGridView->setPosition(stage::Vec2(size.width / 2, size.height / 2));
    m_pGridView->m_SnapToStep = false;
    addChild(m_pGridView, 1);
    m_pGridView->setItemClickCall([this](int tag, stage::MenuItem* item, int position) {
        onGridViewClickCallBack(tag, item, position);
    });
    return true;
}

void SelectLayerBase::setDragCallback(const DragCallback& callback) {
    if (!m_pGridView) return;
    // An empty callback has to be cleared here, not wrapped: calling an empty std::function
    // throws.
    if (!callback) {
        m_pGridView->setItemDragCall(nullptr);
        return;
    }
    m_pGridView->setItemDragCall(
        [this, callback](kids::KDGridView::DragPhase phase, int index, const stage::Vec2& at) {
            // The category is read from the adapter at the moment of the drag, not when the
            // callback is set.
            callback(m_pAdapter->getTypeName(), index, phase, at);
        });
}

void SelectLayerBase::refreshData(const std::vector<stage::Sprite*>& icons) {
    m_pAdapter->setData(icons, m_strCurrentType);
    refresh();
}

void SelectLayerBase::refresh() { m_pGridView->refresh(); }

void SelectLayerBase::onGridViewClickCallBack(int, stage::MenuItem*, int position) {
    // The adapter's type name is the category of the icons on screen, which may lag behind the
    // current category until the next refreshData.
    if (m_fSelectCallback) m_fSelectCallback(m_pAdapter->getTypeName(), position);
}
