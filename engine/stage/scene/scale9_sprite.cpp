// Nine quads from one texture. Cap insets give the centre rectangle in texture pixels
// (y down from the top); the four corners keep their size, the edges stretch along their
// length and the centre both ways. When the node is smaller than its corners, the corners
// shrink proportionally rather than overlap.
#include "stage/scene/scale9_sprite.h"

#include <algorithm>

#include "stage/renderer/renderer.h"
#include "stage/renderer/texture2d.h"
#include "stage/renderer/texture_cache.h"
#include "stage/scene/director.h"
#include "stage/scene/quad_builder.h"

namespace stage {

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    Scale9Sprite* sprite = new Scale9Sprite();
    return finishCreate(sprite, sprite->initWithFile(file, capInsets));
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& capInsets) {
    if (!Node::init()) return false;
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(file);
    if (!texture) return false;  // the cache has logged the picture's name
    m_texture = texture;
    const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    Rect insets = capInsets;
    // No insets (or insets outside the picture) mean "the middle third stretches".
    if (insets.size.width <= 0 || insets.size.height <= 0 || insets.getMaxX() > tw || insets.getMaxY() > th ||
        insets.origin.x < 0 || insets.origin.y < 0)
        insets = Rect(tw / 3, th / 3, tw / 3, th / 3);
    m_capInsets = insets;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(texture->getContentSize());
    return true;
}

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!m_texture || m_contentSize.width <= 0 || m_contentSize.height <= 0) return;
    const float tw = float(m_texture->getPixelsWide()), th = float(m_texture->getPixelsHigh());
    // Texture columns and rows (pixels, rows from the top).
    const float tx[4] = {0, m_capInsets.getMinX(), m_capInsets.getMaxX(), tw};
    const float ty[4] = {0, m_capInsets.getMinY(), m_capInsets.getMaxY(), th};
    float left = tx[1], right = tw - tx[2], top = ty[1], bottom = th - ty[2];
    const float w = m_contentSize.width, h = m_contentSize.height;
    if (left + right > w) {
        const float k = w / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > h) {
        const float k = h / (top + bottom);
        top *= k;
        bottom *= k;
    }
    // Node columns left to right, rows top to bottom (node y runs up).
    const float nx[4] = {0, left, w - right, w};
    const float ny[4] = {h, h - top, bottom, 0};
    uint8_t color[4];
    premultipliedColor(m_displayedColor, m_displayedOpacity, color);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const float x0 = nx[col], x1 = nx[col + 1];
            const float yTop = ny[row], yBottom = ny[row + 1];
            if (x1 <= x0 || yTop <= yBottom) continue;
            if (row == 1 && col == 1 && !m_centreDrawn) continue;
            Quad quad;
            makeQuad(quad, nodeToWorld, Rect(x0, yBottom, x1 - x0, yTop - yBottom), tx[col] / tw,
                     ty[row] / th, tx[col + 1] / tw, ty[row + 1] / th, color);
            renderer->addQuad(quad, m_texture.get(), m_glProgram.get(), BlendFunc::ALPHA_PREMULTIPLIED);
        }
    }
}

}  // namespace stage
