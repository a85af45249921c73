// GL texture objects. Pixels arrive top row first, so texture coordinate v = 0 is the top of
// the picture; canvases are the exception (see render_texture.cpp).
#include "stage/renderer/texture2d.h"

#include <GLES2/gl2.h>

#include <vector>

#include "stage/base/change_stamp.h"
#include "stage/base/log.h"
#include "stage/os/image.h"
#include "stage/renderer/gl/retired_storage.h"

namespace stage {

// Uploads RGBA pixels to GL textures and keeps beside each its size, boxes of visible and fully
// opaque texels and a content stamp. Images and empty textures both pass through initWithData,
// which makes the GL name on first use; updateWithData then patches a part and adjusts the boxes.
// Uploads and real filter changes take a new stamp, which getContentVersion users compare.
// Deletion adds four bytes per texel to a running total that take() reads and resets.
Texture2D::~Texture2D() {
    if (m_name) {
        GLuint name = m_name;
        glDeleteTextures(1, &name);
        retired_storage::add(size_t(m_width) * size_t(m_height) * 4);
    }
}

namespace retired_storage {
namespace {
size_t bytes = 0;
}
void add(size_t deleted) { bytes += deleted; }
size_t take() {
    const size_t taken = bytes;
    bytes = 0;
    return taken;
}
size_t pending() { return bytes; }
}  // namespace retired_storage

void Texture2D::markContentChanged() { m_contentVersion = nextChangeStamp(); }

bool Texture2D::initWithImage(Image* image) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return false;
    if (image->hasPremultipliedAlpha())
        return initWithData(image->getData(), image->getWidth(), image->getHeight());
    // initWithData takes premultiplied colour, so straight alpha is multiplied in on a local
    // Image, which lives until the upload has returned.
    Image copy;
    copy.initWithRawData(image->getData(), image->getWidth(), image->getHeight(), false);
    copy.premultiplyAlpha();
    return initWithData(copy.getData(), copy.getWidth(), copy.getHeight());
}

int Texture2D::maxSize() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    // size stays 0 when the query writes nothing, as without a current context; 2048 is then the
    // limit.
    return size > 0 ? int(size) : 2048;
}

bool Texture2D::initWithData(const uint8_t* rgbaPremultiplied, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    const int limit = maxSize();
    // Checked before any member changes, so a refused call leaves an earlier picture and its size
    // in place.
    if (width > limit || height > limit) {
        log("Texture2D: %dx%d is larger than the GL limit of %d", width, height, limit);
        return false;
    }
    if (!m_name) {
        GLuint name = 0;
        glGenTextures(1, &name);
        m_name = name;
    }
    m_width = width;
    m_height = height;
    // Null pixels leave the texels undefined, so the texture counts as not opaque, visible all
    // over and with an empty m_solid. An opaque picture also skips both box scans: its visible box
    // is the whole picture and m_opaque stands in for m_solid.
    m_opaque = rgbaPremultiplied && allOpaque(rgbaPremultiplied, width, height);
    m_visible = rgbaPremultiplied && !m_opaque ? visibleBox(rgbaPremultiplied, width, height)
                                               : TexelBox{0, 0, width, height};
    m_solid = rgbaPremultiplied && !m_opaque ? opaqueBox(rgbaPremultiplied, width, height) : TexelBox{};
    markContentChanged();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgbaPremultiplied);
    // Pictures are rarely powers of two; GL ES 2 only samples those with edge clamping and
    // without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The setters record m_linear even before a GL name exists, so a filter chosen early takes
    // effect here.
    const GLint filter = m_linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    return true;
}

bool Texture2D::initEmpty(int width, int height) { return initWithData(nullptr, width, height); }

bool Texture2D::updateWithData(const uint8_t* rgbaPremultiplied, int x, int y, int width, int height) {
    if (!m_name || !rgbaPremultiplied || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > m_width ||
        y + height > m_height)
        return false;
    // Only worth a look while the picture still has opaque texels to lose.
    const bool updateOpaque = (m_opaque || !m_solid.empty()) && allOpaque(rgbaPremultiplied, width, height);
    // An opaque patch never sets m_opaque back; only initWithData does.
    if (!updateOpaque) m_opaque = false;
    m_solid = opaqueBoxAfterUpdate(m_solid, TexelBox{x, y, width, height}, updateOpaque);
    TexelBox updated = visibleBox(rgbaPremultiplied, width, height);
    // visibleBox counts from the patch's corner: a box starting at 2,1 in a patch at 8,4 starts at
    // 10,5 in the texture.
    updated.x += x;
    updated.y += y;
    // The old box is kept whole, so texels that a patch makes transparent still count as visible.
    m_visible = unite(m_visible, updated);
    markContentChanged();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgbaPremultiplied);
    return true;
}

void Texture2D::setAntiAliasTexParameters() {
    if (!m_linear) markContentChanged();
    m_linear = true;
    if (!m_name) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void Texture2D::setAliasTexParameters() {
    if (m_linear) markContentChanged();
    m_linear = false;
    if (!m_name) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

}  // namespace stage
