#include "Depends/extend/ItemIconAdapter.h"

#include "stage/scene/sprite.h"
#include "stage/ui/menu.h"

namespace kids {

ItemIconAdapter* ItemIconAdapter::create(const std::vector<stage::Sprite*>& icons,
                                         const std::string& typeName) {
    auto* adapter = new ItemIconAdapter();
    adapter->setData(icons, typeName);
    adapter->autorelease();
    return adapter;
}

void ItemIconAdapter::setData(const std::vector<stage::Sprite*>& icons, const std::string& typeName) {
    m_vIcons.assign(icons.begin(), icons.end());
    m_strTypeName = typeName;
}

int ItemIconAdapter::getCount() { return static_cast<int>(m_vIcons.size()); }

bool ItemIconAdapter::isEmpty() { return m_vIcons.empty(); }

float ItemIconAdapter::getItemWidth() {
    if (m_vIcons.empty() || !m_vIcons.front()) return kDefaultItemWidth;
    return m_vIcons.front()->getContentSize().width;
}

float ItemIconAdapter::getItemHeight() {
    if (m_vIcons.empty() || !m_vIcons.front()) return kDefaultItemHeight;
    return m_vIcons.front()->getContentSize().height;
}

stage::MenuItem* ItemIconAdapter::getView(int index, stage::MenuItem*, stage::Node*) {
    if (index < 0 || index >= getCount()) return nullptr;
    stage::Sprite* icon = m_vIcons[index];
    if (!icon) return nullptr;
    // A relayout with the same icons builds new items while the old ones may still be alive
    // (held until the end of the frame), so the picture is taken off its old item first.
    if (icon->getParent()) icon->removeFromParentAndCleanup(false);
    return stage::MenuItemSprite::create(icon, nullptr, nullptr, stage::MenuItem::Callback());
}

}  // namespace kids
