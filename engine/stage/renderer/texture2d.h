// A GL texture holding premultiplied RGBA8888 pixels. Texture coordinates run from (0,0) at the
// picture's top-left to (1,1) at its bottom-right (rows are uploaded top row first). Canvas
// textures are the exception: GL fills them bottom row first, so canvases show them flipped.
#pragma once

#include <cstdint>
#include <string>

#include "stage/base/ref.h"
#include "stage/base/types.h"
#include "stage/renderer/texel_box.h"

namespace stage {

class Image;

class Texture2D : public Ref {
public:
    Texture2D() = default;
    ~Texture2D() override;
    bool initWithImage(Image* image);  // premultiplies if the image is not yet
    bool initWithData(const uint8_t* rgbaPremultiplied, int width, int height);
    // An empty texture (canvas storage).
    bool initEmpty(int width, int height);
    // The largest side the current GL context takes for a texture (2048, what every GL ES 2
    // device has, when it does not say).
    static int maxSize();
    bool updateWithData(const uint8_t* rgbaPremultiplied, int x, int y, int width, int height);
    unsigned int getName() const { return m_name; }
    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return Size(float(m_width), float(m_height)); }
    bool hasPremultipliedAlpha() const { return true; }
    // Every pixel has full alpha, as far as the pixels handed to initWithData tell (updates can
    // only take it away; canvases, drawn into by GL, never have it). The renderer draws such a
    // picture at full opacity without blending: the same pixels, at a fraction of the cost.
    bool isOpaque() const { return m_opaque; }
    // The box of texels that are not fully transparent, as far as the pixels handed to
    // initWithData and updateWithData tell (updates only widen it); the whole texture for one
    // made without pixels, until a canvas that keeps its pixels in it is cleared and drawn
    // into (see markDrawnOver). Nothing outside it can show, so the renderer draws only the
    // part of a quad that samples it.
    const TexelBox& getVisibleBox() const { return m_visible; }
    // A box of texels that all have full alpha (see opaqueBox), as far as the pixels handed to
    // initWithData tell; an update that brings transparency into it empties it, and so does
    // drawing into the texture. Empty for a picture that is all opaque (isOpaque says so) or
    // made without pixels. The renderer draws the part of a quad inside it without blending.
    const TexelBox& getOpaqueBox() const { return m_solid; }
    // GL draws into the texture from now on (a canvas keeps its pixels in it): what its pixels
    // are is no longer known here.
    void markDrawnInto() {
        m_opaque = false;
        m_solid = TexelBox{};
        m_visible = TexelBox{0, 0, m_width, m_height};
    }
    // What the renderer queues for a canvas keeps its visible box: drawing widens it by the
    // box drawn over, clearing the whole canvas to transparent black empties it.
    void markDrawnOver(const TexelBox& box) { m_visible = unite(m_visible, clip(box, m_width, m_height)); }
    void markClearedTransparent() { m_visible = TexelBox{}; }
    void setAntiAliasTexParameters();  // linear
    void setAliasTexParameters();      // nearest
    bool isAntiAliased() const { return m_linear; }
    // Counts every change of what sampling the texture gives (pixels, filtering, canvas drawing),
    // so the renderer can tell an unchanged frame from a changed one.
    uint64_t getContentVersion() const { return m_contentVersion; }
    void markContentChanged();
    const std::string& getPath() const { return m_path; }
    void setPath(const std::string& p) { m_path = p; }

private:
    unsigned int m_name = 0;
    int m_width = 0, m_height = 0;
    bool m_linear = true;
    bool m_opaque = false;
    TexelBox m_visible;
    TexelBox m_solid;
    uint64_t m_contentVersion = 0;
    std::string m_path;
};

}  // namespace stage
