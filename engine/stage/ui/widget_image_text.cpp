// ImageView and Text: widgets that show one picture or one label.
#include "stage/scene/label.h"
#include "stage/scene/scale9_sprite.h"
#include "stage/scene/sprite.h"
#include "stage/ui/widget.h"

namespace stage {
namespace ui {

// --- ImageView -------------------------------------------------------------------------------

ImageView* ImageView::create(const std::string& file) {
    // Only a failed init gives null, and the object is then deleted by hand because autorelease
    // has not yet taken it over. A picture that fails to load still gives a view.
    auto* v = new ImageView();
    if (!v->init()) {
        delete v;
        return nullptr;
    }
    if (!file.empty()) v->loadTexture(file);
    v->autorelease();
    return v;
}

bool ImageView::init() { return Widget::init(); }

// Removes the old picture first and stores m_file before loading, so a failed load leaves no
// picture but keeps the name for setScale9Enabled to try again. An empty name just clears the
// view, and its size stays as it was.
void ImageView::loadTexture(const std::string& file) {
    if (m_image) {
        removeChild(m_image, true);
        m_image = nullptr;
    }
    m_file = file;
    if (file.empty()) return;
    if (m_scale9) {
        Scale9Sprite* nine = Scale9Sprite::create(file, m_capInsets);
        if (!nine) return;
        m_image = nine;
        // A nine-slice picture stretches over the widget's size; with none yet it takes its own.
        if (m_contentSize.width <= 0 || m_contentSize.height <= 0)
            Node::setContentSize(nine->getContentSize());
    } else {
        Sprite* sprite = Sprite::create(file);
        if (!sprite) return;  // the sprite has logged the missing picture
        m_image = sprite;
        Node::setContentSize(sprite->getContentSize());
    }
    m_image->setAnchorPoint(Vec2(0.5f, 0.5f));
    Node::addChild(m_image, -1);
    setContentSize(m_contentSize);  // places the picture and lays out children
}

// Reloads from m_file because the two modes use different node classes. Switching on puts back the
// size from before the reload; switching off lets the plain picture's own size stand.
void ImageView::setScale9Enabled(bool on, const Rect& capInsets) {
    if (on == m_scale9 && capInsets.equals(m_capInsets)) return;
    m_scale9 = on;
    m_capInsets = capInsets;
    Size keep = m_contentSize;
    if (!m_file.empty()) loadTexture(m_file);
    if (on) setContentSize(keep);
}

void ImageView::onSizeChanged() {
    if (!m_image) return;
    m_image->setPosition(Vec2(m_contentSize.width / 2, m_contentSize.height / 2));
    if (auto* nine = dynamic_cast<Scale9Sprite*>(m_image)) {
        nine->setPreferredSize(m_contentSize);
        return;
    }
    // A plain picture given a size other than its own is stretched to fill it.
    const Size& s = m_image->getContentSize();
    // A 50 by 20 picture in a 100 by 60 widget gets scales 2 and 3. The test keeps a picture
    // without width or height from causing a division by zero.
    if (s.width > 0 && s.height > 0)
        m_image->setScale(m_contentSize.width / s.width, m_contentSize.height / s.height);
}

// --- Text ------------------------------------------------------------------------------------

Text* Text::create(const std::string& text, const std::string& font, float size) {
    auto* t = new Text();
    if (!t->init()) {
        delete t;
        return nullptr;
    }
    // Text and size are stored before setFontName, because that call builds the label from them.
    t->m_text = text;
    t->m_fontSize = size;
    t->setFontName(font);
    t->autorelease();
    return t;
}

bool Text::init() { return Widget::init(); }

void Text::rebuildLabel() {
    if (m_label) {
        removeChild(m_label, true);
        m_label = nullptr;
    }
    // Without a font there is nothing to draw with; the settings are kept until one comes.
    if (m_font.empty()) {
        syncSize();
        return;
    }
    m_label = Label::createWithTTF(m_text, m_font, m_fontSize, m_area, static_cast<TextHAlignment>(m_hAlign),
                                   static_cast<TextVAlignment>(m_vAlign));
    if (m_label) {
        m_label->setTextColor(m_textColor);
        m_label->setAnchorPoint(Vec2::ZERO);
        m_label->setPosition(Vec2::ZERO);
        Node::addChild(m_label);
    }
    syncSize();
}

// The text area sets the widget's size only when both its sides are positive. With an area of 200
// by 0 the label's measured size is used instead, or, with no label, the widget becomes 200 by 0.
void Text::syncSize() {
    Size s = m_area;
    if ((s.width <= 0 || s.height <= 0) && m_label) s = m_label->getContentSize();
    if (s != m_contentSize) setContentSize(s);
}

void Text::setString(const std::string& text) {
    // There may be no label yet, so m_text is the copy that getString returns and rebuildLabel
    // draws from.
    m_text = text;
    if (m_label) m_label->setString(text);
    syncSize();
}

std::string Text::getString() const { return m_text; }

void Text::setFontName(const std::string& font) {
    // The same font is skipped only while a label exists, so repeating the call retries a label
    // that could not be made.
    if (font == m_font && m_label) return;
    m_font = font;
    rebuildLabel();
}

void Text::setFontSize(float size) {
    m_fontSize = size;
    if (m_label) m_label->setFontSize(size);
    syncSize();
}

void Text::setTextColor(const Color4B& color) {
    m_textColor = color;
    if (m_label) m_label->setTextColor(color);
}

void Text::setTextAreaSize(const Size& size) {
    m_area = size;
    if (m_label) m_label->setDimensions(size.width, size.height);
    syncSize();
}

void Text::setTextHorizontalAlignment(int h) {
    // Clamped so that the casts see only 0, 1 or 2: -1 becomes 0 and 7 becomes 2.
    m_hAlign = h < 0 ? 0 : h > 2 ? 2 : h;
    if (m_label)
        m_label->setAlignment(static_cast<TextHAlignment>(m_hAlign), static_cast<TextVAlignment>(m_vAlign));
}

void Text::setTextVerticalAlignment(int v) {
    m_vAlign = v < 0 ? 0 : v > 2 ? 2 : v;
    if (m_label)
        m_label->setAlignment(static_cast<TextHAlignment>(m_hAlign), static_cast<TextVAlignment>(m_vAlign));
}

}  // namespace ui
}  // namespace stage
