/*
 * The setters store text, colour, box, alignment and font size and do nothing more: none calls
 * updateTexture. createWithTTF returns null.
 */
#include "scene/label.h"
#include "renderer/texture2d.h"
namespace stage {
Label* Label::createWithTTF(const std::string&, const std::string&, float, const Size&, TextHAlignment, TextVAlignment) { return nullptr; }
void Label::setString(const std::string& text) { m_text = text; }
void Label::setTextColor(const Color4B& color) { m_textColor = color; }
void Label::setDimensions(float w, float h) { m_dimensions = Size(w, h); }
// Both axes are replaced together, so changing one means passing the other's current value again.
void Label::setAlignment(TextHAlignment h, TextVAlignment v) { m_hAlign = h; m_vAlign = v; }
void Label::setFontSize(float size) { m_fontSize = size; }
void Label::draw(Renderer*, const AffineTransform&) {}
void Label::updateTexture() {}
Label::~Label() {}
}  // namespace stage
