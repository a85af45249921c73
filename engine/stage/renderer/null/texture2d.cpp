// Textures of the null backend: their size, filtering and opacity, no pixels.
#include "stage/renderer/texture2d.h"

#include "stage/base/change_stamp.h"
#include "stage/os/image.h"

namespace stage {

namespace {

// Names start at 1, which leaves 0 to mean a texture that was never initialised.
unsigned int nextName() {
    static unsigned int name = 0;
    return ++name;
}

}  // namespace

Texture2D::~Texture2D() = default;

void Texture2D::markContentChanged() { m_contentVersion = nextChangeStamp(); }

bool Texture2D::initWithImage(Image* image) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return false;
    return initWithData(image->getData(), image->getWidth(), image->getHeight());
}

// The size ES 2 drivers commonly offer, so pixel-free tests see the limits a device has.
int Texture2D::maxSize() { return 4096; }

bool Texture2D::initWithData(const uint8_t* rgbaPremultiplied, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    // Initialising again keeps the name and replaces the size and everything known about the
    // texels.
    if (!m_name) m_name = nextName();
    m_width = width;
    m_height = height;
    m_opaque = rgbaPremultiplied && allOpaque(rgbaPremultiplied, width, height);
    // Without data nothing is known of the texels, so the whole texture counts as visible and none
    // of it as opaque. A fully opaque picture skips both scans: its visible box is the whole
    // texture, and m_opaque stands in for the empty m_solid.
    m_visible = rgbaPremultiplied && !m_opaque ? visibleBox(rgbaPremultiplied, width, height)
                                               : TexelBox{0, 0, width, height};
    m_solid = rgbaPremultiplied && !m_opaque ? opaqueBox(rgbaPremultiplied, width, height) : TexelBox{};
    markContentChanged();
    return true;
}

bool Texture2D::initEmpty(int width, int height) { return initWithData(nullptr, width, height); }

bool Texture2D::updateWithData(const uint8_t* rgbaPremultiplied, int x, int y, int width, int height) {
    if (!m_name || !rgbaPremultiplied || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > m_width ||
        y + height > m_height)
        return false;
    // Only worth a look while the picture still has opaque texels to lose.
    const bool updateOpaque = (m_opaque || !m_solid.empty()) && allOpaque(rgbaPremultiplied, width, height);
    // An update can only take opacity away: an opaque patch says nothing about the texels around
    // it, so m_opaque is not set back to true here.
    if (!updateOpaque) m_opaque = false;
    // A patch that is not opaque empties the box if they overlap: with a box of 4 x 4 at (0, 0),
    // one starting at x = 4 leaves it, one at (3, 0) discards it.
    m_solid = opaqueBoxAfterUpdate(m_solid, TexelBox{x, y, width, height}, updateOpaque);
    TexelBox updated = visibleBox(rgbaPremultiplied, width, height);
    // The scan counts from the patch's corner, so its box is moved into the texture's coordinates
    // before uniting.
    updated.x += x;
    updated.y += y;
    // The box only grows, even when visible texels are overwritten with clear ones: 4 x 4 at (2,
    // 2) united with 2 x 2 at (8, 8) gives 8 x 8 at (2, 2).
    m_visible = unite(m_visible, updated);
    markContentChanged();
    return true;
}

void Texture2D::setAntiAliasTexParameters() {
    // Setting the filter already in use keeps the content version.
    if (!m_linear) markContentChanged();
    m_linear = true;
}

void Texture2D::setAliasTexParameters() {
    if (m_linear) markContentChanged();
    m_linear = false;
}

}  // namespace stage
