/*
 * Fills a one-row scrolling panel with item icons and marks the tapped one by raising it. The icon
 * builders remember the category they were last given, and a colour change rebuilds the icons from
 * it, so a category must have been loaded first. The selection is kept in the menu items' names
 * rather than in a field.
 */
#include "layer/SelectLayer.h"

#include "Depends/extend/KDRefValue.h"
#include "layer/ItemCatalogue.h"
#include "stage/scene/actions.h"
#include "stage/scene/sprite.h"
#include "stage/ui/menu.h"

SelectLayer* SelectLayer::create(const stage::Size& size) {
    auto* panel = new SelectLayer();
    return stage::finishCreate(panel, panel->initWithSize(size));
}

bool SelectLayer::initWithSize(const stage::Size& size) {
    if (!buildGrid(size, stage::ScrollView::Direction::HORIZONTAL)) return false;
    // Set only after buildGrid has succeeded, as the grid view is used here.
    m_pGridView->setBtnSelectedCall([this](const std::vector<stage::MenuItem*>& items,
                                           stage::MenuItem* item) { onBtnSelected(items, item); });
    return true;
}

std::vector<stage::Sprite*> SelectLayer::initTypeIcon(const std::string& category, int count) {
    m_strCurrentType = category;
    std::vector<stage::Sprite*> icons;
    for (int i = 0; i < count; ++i) {
        // A missing picture stays an empty place, so the others keep their positions.
        stage::Sprite* icon = stage::Sprite::create(ItemCatalogue::iconPath(category, i));
        if (icon) icon->setName(category);
        icons.push_back(icon);
    }
    return icons;
}

std::vector<stage::Sprite*> SelectLayer::initTypeIcon(const std::string& category, int count, int page) {
    m_strCurrentType = category;
    std::vector<stage::Sprite*> icons;
    for (int i = 0; i < count; ++i) {
        // With 15 stickers a page, place 3 of page 2 is number 33.
        const int number = page * ItemCatalogue::kStickersPerPage + i;
        stage::Sprite* icon = stage::Sprite::create(ItemCatalogue::iconPath(category, number));
        if (icon) {
            // Lets code that receives the icon read back its page.
            icon->setUserObject(kids::KDInteger::create(page));
            icon->setName(category);
        }
        icons.push_back(icon);
    }
    return icons;
}

void SelectLayer::onColorChange(int page) {
    refreshData(initTypeIcon(m_strCurrentType, ItemCatalogue::kStickersPerPage, page));
}

void SelectLayer::onBtnSelected(const std::vector<stage::MenuItem*>& items, stage::MenuItem* item) {
    // Runs before the new item is marked, so tapping the chosen item again lowers it and then
    // raises it once more.
    for (stage::MenuItem* other : items) {
        if (!other || other->getName() != "selected") continue;
        other->setName("");
        other->setPositionY(other->getPositionY() - kRaise);
    }
    // A null item just clears the selection.
    if (!item) return;
    item->setName("selected");
    item->runAction(stage::MoveBy::create(kRaiseTime, stage::Vec2(0, kRaise)));
}
