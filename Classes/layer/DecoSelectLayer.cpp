/*
 * Builds a vertical grid of icons and keeps a check mark on the one chosen last. The grid reports
 * each choice to onBtnSelected, which clears the old mark before setting the new one. The mark is
 * stored as the item's name, so no separate index can drift from what is shown.
 */
#include "layer/DecoSelectLayer.h"

#include "framework/DisplayMetrics.h"
#include "layer/ItemCatalogue.h"
#include "stage/scene/sprite.h"
#include "stage/ui/menu.h"

using pavoFramework::CFValue;

using ItemCatalogue::kCancelIcon;
using ItemCatalogue::kCheckMark;

namespace {
const char* const kSelectedName = "selected";
}  // namespace

DecoSelectLayer::DecoSelectLayer() {
    m_fLeftMargin = CFValue(10);
    m_fColumnSpace = CFValue(50);
    m_fRowSpace = CFValue(0);
}

DecoSelectLayer* DecoSelectLayer::create(const stage::Size& size) {
    auto* panel = new DecoSelectLayer();
    return stage::finishCreate(panel, panel->initWithSize(size));
}

bool DecoSelectLayer::initWithSize(const stage::Size& size) {
    if (!buildGrid(size, stage::ScrollView::Direction::VERTICAL)) return false;
    m_pGridView->setBtnSelectedCall([this](const std::vector<stage::MenuItem*>& items,
                                           stage::MenuItem* item) { onBtnSelected(items, item); });
    return true;
}

std::vector<stage::Sprite*> DecoSelectLayer::initTypeIcon(const std::string& category, int count) {
    m_strCurrentType = category;
    std::vector<stage::Sprite*> icons;
    icons.push_back(stage::Sprite::create(kCancelIcon));
    for (int i = 0; i < count; ++i) {
        stage::Sprite* icon = stage::Sprite::create(ItemCatalogue::iconPath(category, i));
        if (icon) icon->setName(category);
        // A picture that fails to load still takes its place as null, so icon i stays at position
        // i + 1 behind the take-off icon.
        icons.push_back(icon);
    }
    return icons;
}

void DecoSelectLayer::setBackground(const std::string& file) {
    if (m_pBackground) {
        m_pBackground->setTexture(file);
        return;
    }
    m_pBackground = stage::Sprite::create(file);
    if (!m_pBackground) return;
    // The grid must already exist, so this is called after initWithSize.
    m_pBackground->setPosition(m_pGridView->getPosition());
    addChild(m_pBackground, 0);
}

void DecoSelectLayer::onBtnSelected(const std::vector<stage::MenuItem*>& items, stage::MenuItem* item) {
    for (stage::MenuItem* other : items) {
        if (!other || other->getName() != kSelectedName) continue;
        other->setName("");
        other->removeChildByName(kSelectedName, true);
    }
    // With no item the old mark is already gone, and nothing is marked.
    if (!item) return;
    item->setName(kSelectedName);
    stage::Sprite* check = stage::Sprite::create(kCheckMark);
    if (!check) return;
    const stage::Size size = item->getContentSize();
    check->setPosition(stage::Vec2(size.width / 2, size.height / 2));
    // The check carries the same name as its item, which is how the next choice finds and removes
    // it.
    item->addChild(check, 0, std::string(kSelectedName));
}
