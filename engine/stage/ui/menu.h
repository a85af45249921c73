// A menu of tappable items. A touch that begins on an enabled item selects it, moving off
// deselects it (moving back on selects it again), ending on it activates it. Only the item the
// touch began on can be activated by that touch; a touch that begins beside every item is not
// claimed. A disabled or hidden menu (or one with a hidden ancestor) claims nothing. The menu swallows
// the touches it claims. Its began/moved/ended/cancelled handlers are public so that a parent
// that owns the touch (a grid view) can forward touches to it; removeOwnListener() detaches the
// menu's own listener for that use. A menu ignores its anchor and sits at (0, 0) by default;
// item positions are in menu space.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "stage/scene/layer.h"
#include "stage/scene/own_touch_listener.h"

namespace stage {

class Event;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;
    bool init() override;
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    bool isSelected() const { return m_selected; }
    void setCallback(const Callback& cb) { m_callback = cb; }
    // The item's rectangle in its parent's space (its bounding box).
    Rect rect() const;

protected:
    MenuItem() = default;
    Callback m_callback;
    bool m_enabled = true, m_selected = false;
};

// Shows one of three nodes (normal, selected, disabled); a missing selected or disabled node
// falls back to the normal one. Content size is the normal node's.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const Callback& cb);
    static MenuItemSprite* create(Node* normal, Node* selected, const Callback& cb) {
        return create(normal, selected, nullptr, cb);
    }
    void setNormalImage(Node* n);
    void setSelectedImage(Node* n);
    void setDisabledImage(Node* n);
    Node* getNormalImage() const { return m_normal; }
    Node* getSelectedImage() const { return m_selectedImage; }
    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;

protected:
    MenuItemSprite() = default;
    void updateImagesVisibility();
    Node* m_normal = nullptr;  // children of the item
    Node* m_selectedImage = nullptr;
    Node* m_disabled = nullptr;
};

// Picture files for the three states; an empty selected name gives a grey-tinted copy of the
// normal picture. A missing normal picture makes create() return null (and log).
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, const Callback& cb);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const Callback& cb) {
        return create(normal, selected, "", cb);
    }

protected:
    MenuItemImage() = default;
};

// Cycles through its sub-items on each activation.
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* create(const Callback& cb, const std::vector<MenuItem*>& items);
    void setSelectedIndex(unsigned int index);
    unsigned int getSelectedIndex() const { return m_index; }
    MenuItem* getSelectedItem() const;
    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;

protected:
    MenuItemToggle() = default;
    std::vector<MenuItem*> m_items;  // held by m_held, one of them a child at a time
    std::vector<RefPtr<MenuItem>> m_held;
    unsigned int m_index = 0;
};

class Menu : public Layer {
public:
    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool init() override;
    void addChild(Node* child, int localZOrder, int tag) override;
    using Layer::addChild;
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }
    // Detaches the menu's own touch listener (a parent forwards touches instead).
    void removeOwnListener();

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    MenuItem* getSelectedItem() const { return m_selectedItem; }

    void onEnter() override;
    void onExit() override;

protected:
    Menu() = default;
    MenuItem* itemForTouch(Touch* touch) const;
    // Whether the touch lies on the item (visible and enabled).
    static bool itemContains(MenuItem* item, Touch* touch);
    void resetTracking();
    bool m_enabled = true;
    bool m_tracking = false;
    MenuItem* m_selectedItem = nullptr;  // the pressed item while the finger is on it
    RefPtr<MenuItem> m_pressedItem;      // the item the tracked touch began on
    OwnTouchListener m_listener;
};

}  // namespace stage
