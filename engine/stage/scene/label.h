// A text label drawn from a TrueType font (SDL2_ttf). The text is rendered into a texture when
// it changes; with dimensions set it wraps inside them and aligns both ways. A missing font
// file logs one line and the label draws nothing.
#pragma once

#include <string>

#include "stage/scene/node.h"

namespace stage {

class Texture2D;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setTextColor(const Color4B& color);
    void setDimensions(float width, float height);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    ~Label() override;

protected:
    Label() = default;
    void updateTexture();
    std::string m_text, m_fontFile;
    float m_fontSize = 24;
    Size m_dimensions;
    TextHAlignment m_hAlign = TextHAlignment::LEFT;
    TextVAlignment m_vAlign = TextVAlignment::TOP;
    Color4B m_textColor{255, 255, 255, 255};
    RefPtr<Texture2D> m_texture;
    bool m_dirty = true;
};

}  // namespace stage
