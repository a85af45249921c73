// Button and CheckBox: picture widgets that take touches by default.
#include "stage/base/log.h"
#include "stage/scene/actions.h"
#include "stage/scene/label.h"
#include "stage/scene/sprite.h"
#include "stage/scene/touch.h"
#include "stage/ui/widget.h"

namespace stage {
namespace ui {

namespace {
// Lets the zoom be found and stopped on m_face without touching other actions; nothing else run on
// m_face may use this tag.
constexpr int kZoomActionTag = 0x5a00;
constexpr float kPressedScale = 1.1f;
constexpr float kZoomTime = 0.05f;

// A picture for one state; an empty name means the state has no picture of its own.
Sprite* pictureOrNull(const std::string& file) { return file.empty() ? nullptr : Sprite::create(file); }
}  // namespace

// --- Button ----------------------------------------------------------------------------------

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    auto* b = new Button();
    // The button is not autoreleased yet, so a failed one is deleted directly. The pictures are
    // loaded after init because they go into m_face.
    if (!b->init()) {
        delete b;
        return nullptr;
    }
    b->loadTextures(normal, pressed, disabled);
    b->autorelease();
    return b;
}

bool Button::init() {
    if (!Widget::init()) return false;
    // The press zoom scales this holder and not the widget, so the touch area and a scale set by
    // the caller stay as they are. It must cascade too, or a fade of the button would stop here.
    m_face = Node::create();
    m_face->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_face->setCascadeOpacityEnabled(true);
    m_face->setCascadeColorEnabled(true);
    Node::addChild(m_face);
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    for (Sprite** s : {&m_normal, &m_pressed, &m_disabled}) {
        if (*s) m_face->removeChild(*s, true);
        *s = nullptr;
    }
    m_normal = pictureOrNull(normal);
    m_pressed = pictureOrNull(pressed);
    m_disabled = pictureOrNull(disabled);
    // The first picture present in the order normal, pressed, disabled gives the button its size.
    Sprite* sizer = m_normal ? m_normal : m_pressed ? m_pressed : m_disabled;
    for (Sprite* s : {m_normal, m_pressed, m_disabled}) {
        if (!s) continue;
        s->setAnchorPoint(Vec2(0.5f, 0.5f));
        m_face->addChild(s);
    }
    if (sizer) setContentSize(sizer->getContentSize());
    // setContentSize already runs this hook, but that call is skipped when no picture was loaded.
    onSizeChanged();
    onPressStateChanged();
}

void Button::onSizeChanged() {
    if (!m_face) return;
    m_face->setContentSize(m_contentSize);
    // Anchored at its centre, the face grows evenly: a 200 by 80 button at scale 1.1 covers 220 by
    // 88, 10 more at left and right and 4 more at top and bottom.
    m_face->setPosition(Vec2(m_contentSize.width / 2, m_contentSize.height / 2));
    for (Sprite* s : {m_normal, m_pressed, m_disabled})
        if (s) s->setPosition(Vec2(m_contentSize.width / 2, m_contentSize.height / 2));
    layoutTitle();
}

void Button::onPressStateChanged() {
    if (!m_face) return;
    // Disabled wins over pressed, and a state without its own picture falls back to the normal
    // one.
    Sprite* shown = m_normal;
    if (!m_enabled) {
        if (m_disabled) shown = m_disabled;
    } else if (m_highlighted && m_pressed) {
        shown = m_pressed;
    }
    for (Sprite* s : {m_normal, m_pressed, m_disabled})
        if (s) s->setVisible(s == shown);
    if (!m_zoomOnPress) return;
    float target = (m_enabled && m_highlighted) ? kPressedScale : 1.0f;
    // The scale alone does not settle it: a press released before the zoom has advanced still
    // reads 1.0, the release target, and returning then would let the running zoom carry the face
    // to 1.1.
    if (m_face->getScaleX() == target && !m_face->getActionByTag(kZoomActionTag)) return;
    m_face->stopActionByTag(kZoomActionTag);
    Action* zoom = ScaleTo::create(kZoomTime, target);
    zoom->setTag(kZoomActionTag);
    m_face->runAction(zoom);
}

void Button::setEnabled(bool on) { Widget::setEnabled(on); }

void Button::setTitleText(const std::string& text) {
    m_titleText = text;
    layoutTitle();
}

std::string Button::getTitleText() const { return m_titleText; }

void Button::setTitleFontName(const std::string& font) {
    if (font == m_titleFont) return;
    m_titleFont = font;
    // A label keeps its font for life; a new font needs a new label.
    if (m_title) {
        m_face->removeChild(m_title, true);
        m_title = nullptr;
    }
    layoutTitle();
}

void Button::setTitleFontSize(float size) {
    m_titleSize = size;
    if (m_title) m_title->setFontSize(size);
    layoutTitle();
}

void Button::setTitleColor(const Color3B& color) {
    m_titleColor = color;
    if (m_title) m_title->setTextColor(Color4B(color.r, color.g, color.b, 255));
}

void Button::layoutTitle() {
    if (!m_face) return;
    // Text, font and size may be set in any order: their setters end here, and the label is made
    // once both text and font are known. If creation fails, m_title stays null and the next call
    // tries again.
    if (!m_title) {
        // Without a font there is nothing to draw the title with; the text is kept for later.
        if (m_titleText.empty() || m_titleFont.empty()) return;
        m_title = Label::createWithTTF(m_titleText, m_titleFont, m_titleSize, Size::ZERO,
                                       TextHAlignment::CENTER, TextVAlignment::CENTER);
        if (!m_title) return;
        m_title->setTextColor(Color4B(m_titleColor.r, m_titleColor.g, m_titleColor.b, 255));
        m_title->setAnchorPoint(Vec2(0.5f, 0.5f));
        m_face->addChild(m_title, 1);
    }
    if (m_title->getString() != m_titleText) m_title->setString(m_titleText);
    m_title->setPosition(Vec2(m_contentSize.width / 2, m_contentSize.height / 2));
}

// --- CheckBox --------------------------------------------------------------------------------

CheckBox* CheckBox::create(const std::string& background, const std::string& cross) {
    auto* c = new CheckBox();
    if (!c->init()) {
        delete c;
        return nullptr;
    }
    c->loadTextures(background, cross);
    c->autorelease();
    return c;
}

bool CheckBox::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& cross) {
    for (Sprite** s : {&m_background, &m_cross}) {
        if (*s) removeChild(*s, true);
        *s = nullptr;
    }
    m_background = pictureOrNull(background);
    m_cross = pictureOrNull(cross);
    int z = 0;
    for (Sprite* s : {m_background, m_cross}) {
        if (!s) continue;
        s->setAnchorPoint(Vec2(0.5f, 0.5f));
        Node::addChild(s, z++);
    }
    Sprite* sizer = m_background ? m_background : m_cross;
    if (sizer) setContentSize(sizer->getContentSize());
    onSizeChanged();
    // A freshly made mark would show by default, so the kept state is applied to it.
    if (m_cross) m_cross->setVisible(m_selected);
}

void CheckBox::onSizeChanged() {
    for (Sprite* s : {m_background, m_cross})
        if (s) s->setPosition(Vec2(m_contentSize.width / 2, m_contentSize.height / 2));
}

void CheckBox::setSelected(bool on) {
    m_selected = on;
    if (m_cross) m_cross->setVisible(on);
}

void CheckBox::onTouchEnded(Touch* touch, Event* event) {
    // Decided first, because Widget::onTouchEnded clears m_tracking and its callback may move or
    // disable the box.
    bool flips = m_tracking && touch && m_enabled && isTouchOn(touch->getLocation());
    RefPtr<CheckBox> self(this);
    // The touch callback gets ENDED while isSelected still gives the old state; the flip and the
    // event callback follow. The reference taken above keeps the box alive if that callback
    // removes it.
    Widget::onTouchEnded(touch, event);
    if (!flips) return;
    setSelected(!m_selected);
    if (m_eventCallback) {
        EventCallback cb = m_eventCallback;
        cb(this, m_selected ? EventType::SELECTED : EventType::UNSELECTED);
    }
}

}  // namespace ui
}  // namespace stage
