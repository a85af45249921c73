// UI widgets, as built by the layout reader (docs/layout-format.md) or by code.
// Widget: a node that can take touches: with touch enabled, a touch that begins inside it (and
// inside every clipping ancestor) is claimed and swallowed; the callback gets BEGAN, MOVED,
// then ENDED when the touch ends on the widget or CANCELED otherwise. Hidden widgets (or a
// hidden ancestor) and disabled widgets claim nothing. A widget disabled while held reports
// CANCELED at the end. Widgets cascade their opacity and colour to their children.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "stage/scene/node.h"
#include "stage/scene/own_touch_listener.h"

namespace stage {

class EventListenerTouchOneByOne;
class Event;
class Label;
class Scale9Sprite;
class Sprite;
class Touch;

namespace ui {

enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };

struct Margin {
    float left = 0, top = 0, right = 0, bottom = 0;
};

class Widget : public Node {
public:
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    enum class PositionType { ABSOLUTE, PERCENT };
    enum class SizeType { ABSOLUTE, PERCENT };

    static Widget* create();
    bool init() override;
    ~Widget() override;

    void addTouchEventListener(const TouchCallback& callback) { m_touchCallback = callback; }
    virtual void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return m_touchEnabled; }
    virtual void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    void setSwallowTouches(bool on);
    bool isHighlighted() const { return m_highlighted; }

    // Percent positions are fractions (0..1) of the parent widget's content size; they are
    // applied when the widget is added to a parent and whenever the parent's size changes.
    void setPositionType(PositionType t);
    PositionType getPositionType() const { return m_positionType; }
    void setPositionPercent(const Vec2& percent);
    const Vec2& getPositionPercent() const { return m_positionPercent; }
    void setSizeType(SizeType t);
    void setSizePercent(const Vec2& percent);
    void setContentSize(const Size& size) override;
    // On a percent-positioned widget, a new position also updates the percent (so an action
    // that moves the widget is not undone by the next layout pass).
    void setPosition(const Vec2& position) override;
    using Node::setPosition;
    // Child widgets take their percent position / size from this widget when added.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    // Per-slot layout parameter used by lists: the space around the widget.
    void setLayoutMargin(const Margin& m) { m_margin = m; }
    const Margin& getLayoutMargin() const { return m_margin; }

    // Whether a world point lies inside the widget's rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Recursive search by name in this subtree (this widget included), depth first, or null.
    Node* seekByName(const std::string& name) const;

    void onEnter() override;
    void onExit() override;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // Re-applies percent positions / sizes of child widgets.
    void updateChildrenLayout();

protected:
    Widget() = default;
    virtual void onPressStateChanged() {}
    virtual void onSizeChanged() {}
    void dispatch(TouchEventType type);
    bool isAncestorsVisible() const;
    bool isClippedOut(const Vec2& worldPoint) const;
    // Applies percent position / size against the parent's content size.
    void applyLayoutFromParent();
    // Whether a touch at this world point counts as on the widget (hit and not clipped away).
    bool isTouchOn(const Vec2& worldPoint) const;

    TouchCallback m_touchCallback;
    bool m_touchEnabled = false, m_enabled = true, m_highlighted = false, m_swallow = true;
    PositionType m_positionType = PositionType::ABSOLUTE;
    SizeType m_sizeType = SizeType::ABSOLUTE;
    Vec2 m_positionPercent, m_sizePercent;
    Margin m_margin;
    OwnTouchListener m_listener;
    bool m_tracking = false;  // a touch claimed by this widget is down
};

// Finds the first widget (or node) with the name in root's subtree, depth first; null if none.
Node* seekWidgetByName(Node* root, const std::string& name);

// A panel: optional solid colour or picture background, optional clipping of its children.
class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID };
    static Layout* create();
    bool init() override;
    void setBackGroundColorType(BackGroundColorType t) { m_bgType = t; }
    void setBackGroundColor(const Color3B& c) { m_bgColor = c; }
    void setBackGroundColorOpacity(uint8_t o) { m_bgOpacity = o; }
    // A picture stretched over the panel; with cap insets it is nine-sliced.
    void setBackGroundImage(const std::string& file, const Rect& capInsets = Rect::ZERO);
    void setClippingEnabled(bool on) { m_clipping = on; }
    bool isClippingEnabled() const { return m_clipping; }
    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

protected:
    Layout() = default;
    void onSizeChanged() override;
    BackGroundColorType m_bgType = BackGroundColorType::NONE;
    Color3B m_bgColor;
    uint8_t m_bgOpacity = 255;
    Node* m_bgImage = nullptr;  // child at z -1
    bool m_clipping = false;

private:
    void syncBackgroundColor();
    void fitBackgroundImage();
    Node* m_bgColorLayer = nullptr;  // child below the picture, made on first use
    std::string m_bgFile;
    Rect m_bgCapInsets;
};

// A button of up to three pictures (normal, pressed, disabled) with an optional title. With
// pressed feedback on, it grows slightly while held.
class Button : public Widget {
public:
    static Button* create(const std::string& normal = "", const std::string& pressed = "",
                          const std::string& disabled = "");
    bool init() override;
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& font);
    void setTitleFontSize(float size);
    void setTitleColor(const Color3B& color);
    void setPressedActionEnabled(bool on) { m_zoomOnPress = on; }
    void setEnabled(bool on) override;

protected:
    Button() = default;
    void onPressStateChanged() override;
    void onSizeChanged() override;
    void layoutTitle();
    Node* m_face = nullptr;  // centred holder of the pictures and title; the part that grows
    Sprite* m_normal = nullptr;
    Sprite* m_pressed = nullptr;
    Sprite* m_disabled = nullptr;
    Label* m_title = nullptr;
    std::string m_titleFont, m_titleText;
    float m_titleSize = 28;
    Color3B m_titleColor;
    bool m_zoomOnPress = true;
    float m_baseScaleX = 1, m_baseScaleY = 1;
};

// A check box: a background picture and a check mark shown when selected. A tap that ends on it
// flips the state and reports SELECTED or UNSELECTED (setSelected does not report).
class CheckBox : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;
    static CheckBox* create(const std::string& background, const std::string& cross);
    bool init() override;
    void loadTextures(const std::string& background, const std::string& cross);
    void setSelected(bool on);
    bool isSelected() const { return m_selected; }
    void addEventListener(const EventCallback& cb) { m_eventCallback = cb; }
    void onTouchEnded(Touch* touch, Event* event) override;

protected:
    CheckBox() = default;
    void onSizeChanged() override;
    Sprite* m_background = nullptr;
    Sprite* m_cross = nullptr;
    bool m_selected = false;
    EventCallback m_eventCallback;
};

class ImageView : public Widget {
public:
    static ImageView* create(const std::string& file = "");
    bool init() override;
    void loadTexture(const std::string& file);
    // Nine-slice the picture over the widget's size.
    void setScale9Enabled(bool on, const Rect& capInsets = Rect::ZERO);

protected:
    ImageView() = default;
    void onSizeChanged() override;
    Node* m_image = nullptr;
    std::string m_file;
    bool m_scale9 = false;
    Rect m_capInsets;
};

class Text : public Widget {
public:
    static Text* create(const std::string& text = "", const std::string& font = "", float size = 24);
    bool init() override;
    void setString(const std::string& text);
    std::string getString() const;
    void setFontName(const std::string& font);
    void setFontSize(float size);
    void setTextColor(const Color4B& color);
    // Wrap and align inside this area (zero: one line, natural size).
    void setTextAreaSize(const Size& size);
    void setTextHorizontalAlignment(int h);  // 0 left, 1 centre, 2 right
    void setTextVerticalAlignment(int v);    // 0 top, 1 centre, 2 bottom

protected:
    Text() = default;
    void rebuildLabel();
    void syncSize();
    Label* m_label = nullptr;  // made once a font is known

private:
    std::string m_text, m_font;
    float m_fontSize = 24;
    Color4B m_textColor{255, 255, 255, 255};
    Size m_area;
    int m_hAlign = 0, m_vAlign = 0;
};

// A scrolling list of widgets laid out one after the other (top to bottom, or left to right)
// with a margin between items; each item's own layout margin adds space around it, and items
// are centred across the list. The list clips its items and can be dragged (touch is on by
// default). Top and left both mean the start of the list, bottom and right its end, whatever
// the direction.
class ListView : public Layout {
public:
    enum class Direction { VERTICAL, HORIZONTAL };
    static ListView* create();
    bool init() override;
    void setDirection(Direction d);
    Direction getDirection() const { return m_direction; }
    void pushBackCustomItem(Widget* item);
    void removeAllItems();
    const std::vector<Widget*>& getItems() const { return m_items; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return m_itemsMargin; }
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // Scrolls over `time` seconds; attenuated slows down towards the end.
    void scrollToTop(float time, bool attenuated);
    void scrollToBottom(float time, bool attenuated);
    void scrollToLeft(float time, bool attenuated);
    void scrollToRight(float time, bool attenuated);
    // The inner container's position: 0 at the top (vertical) / left (horizontal) end,
    // growing as the list is scrolled towards the other end.
    float getScrollPosition() const;
    float getMaxScrollPosition() const;
    Node* getInnerContainer() const { return m_inner; }
    void doLayout();

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void update(float dt) override;

protected:
    ListView() = default;
    void onSizeChanged() override;
    void setScrollPosition(float p);
    void startAutoScroll(float target, float time, bool attenuated);
    Direction m_direction = Direction::VERTICAL;
    std::vector<Widget*> m_items;             // children of the inner container
    std::vector<RefPtr<Widget>> m_heldItems;  // keeps m_items valid even if one is removed elsewhere
    Node* m_inner = nullptr;
    float m_itemsMargin = 0;
    float m_scroll = 0;
    bool m_autoScrolling = false, m_attenuated = false;
    float m_autoFrom = 0, m_autoTo = 0, m_autoTime = 0, m_autoElapsed = 0;
    Vec2 m_lastTouch;
    bool m_dragging = false;
};

}  // namespace ui
}  // namespace stage
