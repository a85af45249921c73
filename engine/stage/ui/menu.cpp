/*
 * Turns touches into item presses and lets each item show its state. A menu's listener forwards a
 * touch to the began, moved, ended and cancelled handlers, which keep one tracked touch and two
 * pointers: the item the touch began on, and the same item while the finger is over it. Those
 * handlers drive an item only through selected(), unselected() and activate(), so the sprite and
 * toggle kinds change their look by overriding these. The listener is built in init(), attached in
 * onEnter() and detached in onExit(); leaving the scene ends a tracked touch first.
 */
#include "stage/ui/menu.h"

#include "stage/base/log.h"
#include "stage/scene/event_listener.h"
#include "stage/scene/sprite.h"
#include "stage/scene/touch.h"

namespace stage {

// --- Menu --------------------------------------------------------------------------------

Menu* Menu::create() {
    Menu* menu = new Menu();
    return finishCreate(menu, menu->init());
}

// Null entries are skipped. The items become children in array order, so where two overlap at
// equal z order the later one is in front and gets the touch.
Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* menu = create();
    if (!menu) return nullptr;
    for (MenuItem* item : items)
        if (item) menu->addChild(item);
    return menu;
}

bool Menu::init() {
    if (!Layer::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setPosition(Vec2::ZERO);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The lambdas go through the virtual handlers, so a subclass override also receives touches
    // from the own listener.
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    m_listener.set(listener);
    return true;
}

void Menu::addChild(Node* child, int localZOrder, int tag) { Layer::addChild(child, localZOrder, tag); }

void Menu::removeOwnListener() {
    // A touch tracked through the own listener would never end now.
    if (m_tracking) onTouchCancelled(nullptr, nullptr);
    m_listener.discard();
}

void Menu::onEnter() {
    Layer::onEnter();
    m_listener.attach(this);
}

// The cancel comes before the detach and the base call, while the item is still in the scene. The
// null arguments are fine because the cancel handler reads neither of them.
void Menu::onExit() {
    // A menu taken off the screen mid-touch must not keep an item pressed.
    if (m_tracking) onTouchCancelled(nullptr, nullptr);
    m_listener.detach();
    Layer::onExit();
}

// The touch is converted into the item's own space, so a moved, scaled or rotated item is tested
// against its plain content rectangle. A null item or touch counts as a miss.
bool Menu::itemContains(MenuItem* item, Touch* touch) {
    if (!item || !touch || !item->isVisible() || !item->isEnabled()) return false;
    Vec2 local = item->convertToNodeSpace(touch->getLocation());
    const Size& s = item->getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(local);
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    const std::vector<Node*>& children = getChildren();
    // Front-most first: the reverse of the drawing order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // Children that are not menu items become null here and are passed over, so decoration may
        // sit among the items. A hidden or disabled item in front does not block an enabled one
        // behind it.
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (itemContains(item, touch)) return item;
    }
    return nullptr;
}

void Menu::resetTracking() {
    m_tracking = false;
    m_selectedItem = nullptr;
    m_pressedItem = nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // A second finger is refused while one is tracked, so the pointers always belong to a single
    // touch.
    if (!touch || !m_enabled || m_tracking || !isVisibleInTree()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    m_tracking = true;
    m_pressedItem = item;
    m_selectedItem = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!m_tracking) return;
    // Only the pressed item is tested, so sliding onto a neighbour selects nothing. The two
    // branches act on a change only, which keeps selected() and unselected() calls in pairs
    // however many moves arrive.
    bool on = itemContains(m_pressedItem, touch);
    if (on && !m_selectedItem) {
        m_selectedItem = m_pressedItem;
        m_selectedItem->selected();
    } else if (!on && m_selectedItem) {
        m_selectedItem->unselected();
        m_selectedItem = nullptr;
    }
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (!m_tracking) return;
    // The callback may remove this menu or the item from the scene.
    RefPtr<Menu> self(this);
    // A local reference is needed because resetTracking() drops the member's one before the item
    // is used for the last time.
    RefPtr<MenuItem> item = m_pressedItem;
    bool wasSelected = m_selectedItem != nullptr;
    // The end position is tested afresh instead of relying on the last move. An item or menu
    // disabled during the touch is therefore released without being activated.
    bool activate = m_enabled && itemContains(item, touch);
    // Tracking is cleared before any item code runs. If the callback takes the menu off the scene,
    // onExit() then finds no touch to cancel, and unselected() is not called twice.
    resetTracking();
    // Unselecting comes before activating, so the callback sees the item already back in its
    // released state.
    if (wasSelected) item->unselected();
    if (activate) item->activate();
}

// Ends like a normal release but never activates. The state is again cleared before the item is
// called.
void Menu::onTouchCancelled(Touch*, Event*) {
    if (!m_tracking) return;
    RefPtr<MenuItem> item = m_pressedItem;
    bool wasSelected = m_selectedItem != nullptr;
    resetTracking();
    if (wasSelected) item->unselected();
}

// --- MenuItem ----------------------------------------------------------------------------

bool MenuItem::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void MenuItem::activate() {
    if (!m_enabled || !m_callback) return;
    // Holds the item until the callback returns, since the callback may drop the last other
    // reference to it.
    RefPtr<MenuItem> self(this);
    Callback cb = m_callback;  // the callback may replace itself
    cb(this);
}

void MenuItem::selected() { m_selected = true; }
void MenuItem::unselected() { m_selected = false; }
void MenuItem::setEnabled(bool on) { m_enabled = on; }

Rect MenuItem::rect() const { return getBoundingBox(); }

// --- MenuItemSprite ------------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const Callback& cb) {
    if (!normal) {
        log("MenuItemSprite: no normal image");
        return nullptr;
    }
    auto* item = new MenuItemSprite();
    // The item is not yet autoreleased at this point, so a failed init has to delete it directly.
    if (!item->init()) {
        delete item;
        return nullptr;
    }
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    item->setCallback(cb);
    item->autorelease();
    return item;
}

namespace {
// Puts an image into an item so that it covers the item's rectangle exactly.
void placeImage(Node* item, Node* image) {
    // The anchor is moved to the corner, so position zero lines the image up with the item's
    // origin whatever anchor it came with.
    image->setAnchorPoint(Vec2::ZERO);
    image->setPosition(Vec2::ZERO);
    item->addChild(image);
}
}  // namespace

void MenuItemSprite::setNormalImage(Node* n) {
    if (n == m_normal) return;
    if (m_normal) removeChild(m_normal, true);
    m_normal = n;
    if (n) {
        placeImage(this, n);
        // Only the normal image sets the item's size, and with it the touch area. Passing null
        // leaves the old size in place.
        setContentSize(n->getContentSize());
    }
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* n) {
    if (n == m_selectedImage) return;
    if (m_selectedImage) removeChild(m_selectedImage, true);
    m_selectedImage = n;
    if (n) placeImage(this, n);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* n) {
    if (n == m_disabled) return;
    if (m_disabled) removeChild(m_disabled, true);
    m_disabled = n;
    if (n) placeImage(this, n);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    updateImagesVisibility();
}

// Picks one image and hides the others, and must run after any change of image or state. Disabled
// wins over selected: a disabled item that is also selected shows the disabled image, or the
// normal one if there is none, never the selected one.
void MenuItemSprite::updateImagesVisibility() {
    Node* shown = m_normal;
    if (!m_enabled) {
        if (m_disabled) shown = m_disabled;
    } else if (m_selected && m_selectedImage) {
        shown = m_selectedImage;
    }
    if (m_normal) m_normal->setVisible(shown == m_normal);
    if (m_selectedImage) m_selectedImage->setVisible(shown == m_selectedImage);
    if (m_disabled) m_disabled->setVisible(shown == m_disabled);
}

// --- MenuItemImage -------------------------------------------------------------------------

namespace {
// The copy shares the texture and the same part of it, so no second picture is loaded. It may
// return null, in which case the item shows its normal image when selected.
Sprite* greyCopy(Sprite* of) {
    Sprite* copy = Sprite::createWithTexture(of->getTexture(), of->getTextureRect());
    if (copy) copy->setColor(Color3B::GRAY);
    return copy;
}
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const Callback& cb) {
    Sprite* normalSprite = Sprite::create(normal);  // logs a missing picture itself
    if (!normalSprite) return nullptr;
    Sprite* selectedSprite = selected.empty() ? nullptr : Sprite::create(selected);
    // Reached for an empty name and also for a selected picture that failed to load. A missing
    // disabled picture gets no such copy and stays null, so the normal image is shown instead.
    if (!selectedSprite) selectedSprite = greyCopy(normalSprite);
    Sprite* disabledSprite = disabled.empty() ? nullptr : Sprite::create(disabled);
    auto* item = new MenuItemImage();
    if (!item->init()) {
        delete item;
        return nullptr;
    }
    item->setNormalImage(normalSprite);
    item->setSelectedImage(selectedSprite);
    item->setDisabledImage(disabledSprite);
    item->setCallback(cb);
    item->autorelease();
    return item;
}

// --- MenuItemToggle ------------------------------------------------------------------------

MenuItemToggle* MenuItemToggle::create(const Callback& cb, const std::vector<MenuItem*>& items) {
    auto* toggle = new MenuItemToggle();
    if (!toggle->init()) {
        delete toggle;
        return nullptr;
    }
    for (MenuItem* item : items) {
        if (!item) continue;
        // The held reference keeps a sub-item alive while it is not the shown child; the plain
        // pointer list runs parallel to it.
        toggle->m_held.emplace_back(item);
        toggle->m_items.push_back(item);
    }
    toggle->setCallback(cb);
    // An index past the end makes getSelectedItem() return null and keeps setSelectedIndex(0) from
    // returning early as "already selected". With no items the call does nothing and the index
    // stays 0.
    toggle->m_index = static_cast<unsigned int>(toggle->m_items.size());  // nothing shown yet
    toggle->setSelectedIndex(0);
    toggle->autorelease();
    return toggle;
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return m_index < m_items.size() ? m_items[m_index] : nullptr;
}

// An index out of range or equal to the current one is ignored. The old item is looked up before
// the index changes, because getSelectedItem() depends on it.
void MenuItemToggle::setSelectedIndex(unsigned int index) {
    if (index >= m_items.size() || index == m_index) return;
    MenuItem* current = getSelectedItem();
    if (current && current->getParent() == this) removeChild(current, false);
    m_index = index;
    MenuItem* item = m_items[index];
    const Size& s = item->getContentSize();
    // The toggle takes the size of the item it shows, so its touch area can change with each step.
    // An 80 by 30 item with a centred anchor is placed at (40, 15) and covers the toggle from (0,
    // 0).
    setContentSize(s);
    // The sub-item keeps its anchor and covers the toggle's rectangle.
    item->setPosition(item->getAnchorPointInPoints());
    addChild(item);
    // An item swapped in while the toggle is pressed takes over the pressed look.
    if (m_selected) item->selected();
}

void MenuItemToggle::activate() {
    if (!m_enabled) return;
    // The step wraps around: with three items, index 2 gives (2 + 1) % 3 = 0. It happens before
    // the callback, which therefore reads the new index. The sub-item's own callback is not run.
    if (!m_items.empty()) setSelectedIndex((m_index + 1) % static_cast<unsigned int>(m_items.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    // All sub-items are told, not just the shown one, so one that appears later already has the
    // right state.
    for (MenuItem* item : m_items) item->setEnabled(on);
}

}  // namespace stage
