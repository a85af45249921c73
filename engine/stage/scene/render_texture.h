// A canvas: an RGBA8 texture (optionally with depth and stencil) that nodes can be drawn into.
// begin(); node->visit(); end(); queue the drawing; the pixels are there once the renderer has
// executed the queue (the next render(), or newImage(), which executes it first).
// The canvas shows itself through a child sprite centred on the node's origin, flipped in y
// because GL stores canvases bottom row first. Its pixels survive the
// "event_come_to_background" / "event_come_to_foreground" notifications (they are read back
// on the first and restored on the second).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "stage/scene/node.h"

namespace stage {

class Image;
class RenderTarget;
class Sprite;
class Texture2D;

class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height, bool depthStencil = false);
    bool initWithSize(int width, int height, bool depthStencil);
    ~RenderTexture() override;

    // Draws the nodes (null ones are skipped), in order, each where its own transform puts it,
    // into this canvas and runs the renderer's queue, so the pixels are there on return. The
    // way to paint or bake into a canvas; begin / visit / end only queue the drawing.
    void drawNow(std::initializer_list<Node*> nodes);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    void clear(float r, float g, float b, float a);

    Sprite* getSprite() const { return m_sprite.get(); }
    Texture2D* getTexture() const;
    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    unsigned int getFramebuffer() const;
    bool hasDepthStencil() const;
    RenderTarget* getRenderTarget() const { return m_target.get(); }

    // Executes the renderer's queue, then reads the pixels back. A new image (reference count
    // one, the caller releases it), in image orientation when flipImage is true.
    Image* newImage(bool flipImage = true);
    bool saveToFile(const std::string& path);
    // A rectangle of the canvas in GL's order (x, y from the bottom-left, bottom row first),
    // w * h * 4 premultiplied bytes; queued drawing lands first. False outside the canvas.
    bool readPixels(int x, int y, int w, int h, uint8_t* out);
    // Puts such a rectangle back, after the queued drawing has landed.
    bool writePixels(int x, int y, int w, int h, const uint8_t* pixels);

    // Copies another canvas's pixels into this one on the GPU: no drawing, no blending, so
    // this canvas then holds exactly the source's bytes. Queued like drawing, so it copies what
    // the source holds once the drawing queued before it has landed, and drawing queued after
    // it does not reach the copy. The first form copies the whole canvas and wants two canvases
    // of one size; the second copies the w x h rectangle at (x, y) (GL's order, from the
    // bottom-left) to the same place and wants it inside both. Anything else (other sizes, a
    // rectangle reaching outside either canvas, the canvas itself as source) is refused with a
    // log line and false, leaving this canvas as it was.
    bool copyFrom(RenderTexture* source);
    bool copyFrom(RenderTexture* source, int x, int y, int w, int h);

    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;

private:
    RenderTexture() = default;
    void saveForBackground();
    void restoreFromBackground();
    RefPtr<Sprite> m_sprite;
    RefPtr<RenderTarget> m_target;
    int m_width = 0, m_height = 0;
    std::vector<uint8_t> m_savedPixels;
};

}  // namespace stage
