/*
 * Moves the owner's item buttons between a folded row at the toggle's height and a column below
 * it, and stretches a backdrop box to match. Setup computes the unfolded places once; each tap on
 * the toggle then flips the open flag, swaps the picture and starts the movement. The items and
 * their places are parallel lists, so the items menu must not gain or lose children afterwards.
 */
#include "layer/FoldMenu.h"

#include "stage/base/log.h"
#include "stage/scene/actions.h"
#include "stage/scene/sprite.h"
#include "stage/ui/menu.h"

namespace {
const char* const kBoxPicture = "config/studio_ui/public/settings_box.png";
const char* const kFoldedPicture = "config/studio_ui/public/public_btn_settings_on.png";
const char* const kUnfoldedPicture = "config/studio_ui/public/public_btn_settings_off.png";
}  // namespace

FoldMenu* FoldMenu::create(stage::Menu* items) {
    auto* menu = new FoldMenu();
    return stage::finishCreate(menu, menu->initWithMenu(items));
}

FoldMenu::~FoldMenu() = default;

bool FoldMenu::initWithMenu(stage::Menu* items) {
    if (!items || !Node::init()) return false;

    m_pBox = stage::Sprite::create(kBoxPicture);
    if (m_pBox) {
        // Anchored at the middle of its top edge, the box grows downwards only when its height
        // scale changes.
        m_pBox->setAnchorPoint(stage::Vec2(0.5f, 1.0f));
        addChild(m_pBox, 0);
        m_pBox->setScale(1.0f, kFoldedBoxScale);
    }

    m_strFoldedPicture = kFoldedPicture;
    m_strUnfoldedPicture = kUnfoldedPicture;

    m_pToggle = stage::MenuItemImage::create(m_strFoldedPicture, m_strFoldedPicture,
                                             [this](stage::Ref* sender) { foldItemCallback(sender); });
    if (m_pToggle) {
        stage::Menu* toggleMenu = stage::Menu::createWithArray({m_pToggle});
        toggleMenu->setPosition(stage::Vec2::ZERO);
        addChild(toggleMenu, 1);
    } else {
        stage::log("FoldMenu: no toggle picture %s, the menu cannot open", kFoldedPicture);
    }

    m_pItemsMenu = items;
    m_pItemsMenu->setPosition(stage::Vec2::ZERO);
    addChild(m_pItemsMenu, 0);

    m_vItems = m_pItemsMenu->getChildren();
    for (size_t i = 0; i < m_vItems.size(); ++i) {
        const stage::Vec2& p = m_vItems[i]->getPosition();
        // The first item goes 90 below its starting place and the third 270; x is kept.
        m_vUnfoldedPlaces.emplace_back(p.x, p.y - (i + 1) * kItemSpacing);
    }
    // One item gives 0.4, five give 4 * 0.25 + 0.4 = 1.4. The count becomes a float before 1 is
    // taken off, so an empty menu cannot wrap round to a huge unsigned number.
    m_fBoxHeightScale = (static_cast<float>(m_vItems.size()) - 1) * 0.25f + 0.4f;
    return true;
}

void FoldMenu::setTogglePicture(const std::string& file) {
    if (!m_pToggle) return;
    // Two sprites from one file, because a node can have only one parent.
    stage::Sprite* normal = stage::Sprite::create(file);
    stage::Sprite* pressed = stage::Sprite::create(file);
    if (normal) m_pToggle->setNormalImage(normal);
    if (pressed) m_pToggle->setSelectedImage(pressed);
}

void FoldMenu::foldItemCallback(stage::Ref*) {
    // The flag changes before the movement, so the fold listener sees the new state.
    if (m_bOpen) {
        m_bOpen = false;
        setTogglePicture(m_strFoldedPicture);
        foldAction();
    } else {
        m_bOpen = true;
        setTogglePicture(m_strUnfoldedPicture);
        unFoldAction();
    }
}

void FoldMenu::unFoldAction() {
    for (size_t i = 0; i < m_vItems.size(); ++i) {
        m_vItems[i]->stopAllActions();
        m_vItems[i]->runAction(stage::MoveTo::create(m_fDuration, m_vUnfoldedPlaces[i]));
    }
    if (m_pBox) {
        m_pBox->stopAllActions();
        m_pBox->runAction(stage::ScaleTo::create(m_fDuration, 1.0f, m_fBoxHeightScale));
    }
    // The listener is told as the movement starts, not when it ends.
    if (m_fFoldListener) m_fFoldListener(this);
}

void FoldMenu::foldAction() {
    m_pItemsMenu->setEnabled(false);
    for (stage::Node* item : m_vItems) {
        item->stopAllActions();
        item->runAction(stage::MoveTo::create(m_fDuration, stage::Vec2(item->getPositionX(), 0)));
    }
    if (m_pBox) {
        m_pBox->stopAllActions();
        m_pBox->runAction(stage::ScaleTo::create(m_fDuration, 1.0f, kFoldedBoxScale));
    }
    if (m_fFoldListener) m_fFoldListener(this);
    // The items stay locked for the 0.2 s of movement plus 0.1 s.
    scheduleOnce([this](float dt) { unlockMenu(dt); }, m_fDuration + kUnlockExtra, kUnlockKey);
}

void FoldMenu::unlockMenu(float) { m_pItemsMenu->setEnabled(true); }
