// Text. The font rasteriser (os/font.h) draws it white into a texture whenever it or its layout
// changes (so the content size is right as soon as a setter returns); the text colour and the
// node's colour and opacity are applied as the vertex colour, which costs nothing per frame.
#include "stage/scene/label.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "stage/base/log.h"
#include "stage/os/font.h"
#include "stage/renderer/renderer.h"
#include "stage/renderer/texture2d.h"
#include "stage/scene/quad_builder.h"

namespace stage {

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    Label* label = new Label();
    // The new label holds one reference, so release() frees it when init fails; on success
    // autorelease() takes over that reference.
    if (!label->init()) {
        label->release();
        return nullptr;
    }
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    label->m_text = text;
    label->m_fontFile = fontFile;
    label->m_fontSize = fontSize;
    label->m_dimensions = dimensions;
    label->m_hAlign = hAlign;
    label->m_vAlign = vAlign;
    // Runs once all the fields above are set, because it reads the text, font, size, box and
    // alignment together. If rasterising fails, the label is still returned, but without a
    // texture.
    label->updateTexture();
    label->autorelease();
    return label;
}

Label::~Label() = default;

void Label::setString(const std::string& text) {
    // Setting the same text again, say a score that did not change, skips a full rasterise and
    // upload.
    if (text == m_text) return;
    m_text = text;
    updateTexture();
}

void Label::setTextColor(const Color4B& color) {
    m_textColor = color;  // applied per vertex; no new texture needed
}

void Label::setDimensions(float width, float height) {
    // A negative size becomes 0, and 0 means that side follows the size of the text.
    m_dimensions = Size(std::max(width, 0.0f), std::max(height, 0.0f));
    updateTexture();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    m_hAlign = h;
    m_vAlign = v;
    updateTexture();
}

void Label::setFontSize(float size) {
    m_fontSize = size;
    updateTexture();
}

// Drops the old texture first and sets the content size from the box alone. Each early return
// below therefore leaves a label that draws nothing, not one that shows outdated text.
void Label::updateTexture() {
    m_dirty = false;
    m_texture = nullptr;
    // Rounds up to whole pixels, so a box 100.2 wide becomes 101.
    const int dimW = int(std::ceil(m_dimensions.width));
    const int dimH = int(std::ceil(m_dimensions.height));
    setContentSize(Size(float(dimW), float(dimH)));
    // Rounds to the nearest whole size and keeps it in range: 24.5 gives 25, 0 gives 1 and 900
    // gives 512.
    const int pointSize = std::clamp(int(std::lround(m_fontSize)), 1, 512);
    RasterText text;
    const TextLineAlign lines = m_hAlign == TextHAlignment::CENTER  ? TextLineAlign::Center
                                : m_hAlign == TextHAlignment::RIGHT ? TextLineAlign::Right
                                                                    : TextLineAlign::Left;
    if (!rasteriseText(m_fontFile, pointSize, m_text, dimW, lines, text)) return;

    const int sw = text.width, sh = text.height;
    // A side without a set dimension is exactly as large as the text.
    const int cw = dimW > 0 ? dimW : sw;
    const int ch = dimH > 0 ? dimH : sh;
    int ox = 0, oy = 0;  // where the text surface's top-left lands in the label's picture
    // In a box 200 wide, text 120 wide starts at 40 when centred and at 80 when right-aligned. The
    // offsets go negative if the text is larger than the box: 80 rows in a box of 50 aligned to
    // the bottom give oy = -30.
    if (m_hAlign == TextHAlignment::CENTER) ox = (cw - sw) / 2;
    if (m_hAlign == TextHAlignment::RIGHT) ox = cw - sw;
    if (m_vAlign == TextVAlignment::CENTER) oy = (ch - sh) / 2;
    if (m_vAlign == TextVAlignment::BOTTOM) oy = ch - sh;

    std::vector<uint8_t> pixels(size_t(cw) * size_t(ch) * 4, 0);
    for (int y = 0; y < sh; ++y) {
        const int dy = y + oy;
        // Crops rows outside the box; with oy = -30 the first 30 rows are skipped. The test on dx
        // does the same for columns.
        if (dy < 0 || dy >= ch) continue;
        const uint8_t* src = &text.pixels[size_t(y) * size_t(sw) * 4];
        for (int x = 0; x < sw; ++x) {
            const int dx = x + ox;
            if (dx < 0 || dx >= cw) continue;
            const uint8_t* s = src + size_t(x) * 4;
            uint8_t* d = &pixels[(size_t(dy) * size_t(cw) + size_t(dx)) * 4];
            const unsigned a = s[3];
            // Multiplies the colour by alpha, rounded to nearest, to suit the premultiplied
            // blending in draw(): 200 at alpha 128 gives 25727 / 255 = 100.
            d[0] = uint8_t((s[0] * a + 127) / 255);
            d[1] = uint8_t((s[1] * a + 127) / 255);
            d[2] = uint8_t((s[2] * a + 127) / 255);
            d[3] = uint8_t(a);
        }
    }

    RefPtr<Texture2D> texture;
    texture = new Texture2D();
    // The RefPtr has taken its own reference, so this gives up the one from new and leaves the
    // RefPtr as sole owner.
    texture->release();
    if (!texture->initWithData(pixels.data(), cw, ch)) return;
    m_texture = texture;
    setContentSize(Size(float(cw), float(ch)));
}

void Label::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (m_dirty) updateTexture();
    if (!m_texture) return;
    // Multiplies text colour and node colour with rounding: 200 and 128 give 100. White leaves the
    // other factor unchanged, and the same holds for an opacity of 255 below.
    const Color3B tint((m_textColor.r * m_displayedColor.r + 127) / 255,
                       (m_textColor.g * m_displayedColor.g + 127) / 255,
                       (m_textColor.b * m_displayedColor.b + 127) / 255);
    const uint8_t alpha = uint8_t((m_textColor.a * m_displayedOpacity + 127) / 255);
    uint8_t color[4];
    premultipliedColor(tint, alpha, color);
    Quad quad;
    makeQuad(quad, nodeToWorld, Rect(Vec2::ZERO, m_contentSize), 0, 0, 1, 1, color);
    renderer->addQuad(quad, m_texture.get(), m_glProgram.get(), BlendFunc::ALPHA_PREMULTIPLIED);
}

}  // namespace stage
