// The draw queue. Nodes add commands while the scene is visited; render() executes the queue
// now, in order. The GL backend (gl/) issues the GL calls and returns, never calling glFlush or
// glFinish (GL keeps the order of draws and uniform changes; only read-backs wait for pixels);
// the null backend (null/) records the commands instead.
// Consecutive quads with the same texture, program and blend function are drawn in one call.
// A quad of a picture with transparent margins is drawn only over the part that can show, and
// the opaque middle of a picture without blending (see quad_trim.h).
// Render targets (canvases) and scissor rectangles are pushed and popped as commands, so they
// take effect in queue order. Inside a render target, world coordinates map 1:1 onto the
// target's pixels with (0,0) at its bottom-left.
// It does NOT own the window or the GL context: the director hands the view in (setView).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "stage/base/types.h"

namespace stage {

class GLProgram;
class RenderTarget;
class Texture2D;
class View;

struct V3F_C4B_T2F {
    float x, y, z;
    uint8_t r, g, b, a;
    float u, v;
};

struct Quad {
    V3F_C4B_T2F tl, bl, tr, br;
};

class Renderer {
public:
    Renderer();
    ~Renderer();

    // texture may be null (a flat-colour quad: the renderer uses a 1x1 white texture).
    // program null means the standard sprite program.
    void addQuad(const Quad& quad, Texture2D* texture, GLProgram* program, const BlendFunc& blend);
    // Runs fn at its place in the queue with the current target bound; fn may issue GL calls
    // and read getCurrentProjection().
    void addCustom(const std::function<void()>& fn);
    void pushRenderTarget(RenderTarget* target);
    void popRenderTarget();
    // Clears the current target (queued).
    void addClear(const Color4F& color);
    // Copies the w x h rectangle at (x, y) (pixels from the bottom-left) of `from` to the same
    // place in `to` (queued): a plain copy of the pixels on the GPU, no drawing, no blending, so
    // `to` then holds exactly what `from` holds there once the drawing queued before it landed.
    // The caller keeps the rectangle inside both targets (RenderTexture::copyFrom checks it).
    void addCopy(RenderTarget* from, RenderTarget* to, int x, int y, int w, int h);
    // world-space rectangle; nested scissors intersect.
    void pushScissor(const Rect& worldRect);
    void popScissor();

    void render();
    // Ends a presented frame: keeps the GL driver at most two frames behind, waiting for the
    // frame before last when needed (a fence on GL ES 3; without fences, a full wait when
    // waitWithoutFences, for views whose presenting does not pace them). Software GL keeps all
    // the work of every queued frame in memory, so a loop that never waits would pile up
    // hundreds of MiB. render() itself never waits.
    void endFrame(bool waitWithoutFences);
    // Called once a frame is drawn and before it is presented: where the GL driver keeps the
    // storage of deleted textures alive in its own batches of work (software GL does, see
    // gl/retired_storage.h), and enough was deleted since the last time, makes it let go, a
    // few drawn frames later.
    // Nothing drawn changes.
    void releaseRetiredStorage();
    // Drops queued commands without drawing.
    void clearQueue();
    bool isQueueEmpty() const;
    // Whether a queued command may change `target`'s pixels: drawing or a copy into it, or a
    // custom command (which may draw anything). A read-back of a target nothing queued writes
    // need not run the queue first, so the queued work stays batched with the frame.
    bool queueWritesTo(const RenderTarget* target) const;
    // A digest of what the queued commands would draw: the commands, their quads, the target
    // and the content versions of every texture, program and canvas they use. Two queues with
    // the same signature draw the same pixels (a queue with a custom command matches none).
    uint64_t getQueueSignature() const;

    // Projection of the target being drawn into (column-major 4x4), valid during render().
    const float* getCurrentProjection() const;

    // Counters since the last resetCounters().
    unsigned int getDrawCallCount() const { return m_drawCalls; }
    unsigned int getQuadCount() const { return m_quads; }
    // The fill the scene asks for: the area of every quad drawn, as it was queued, in pixels of
    // the target it went to, clipped to the viewport (or scissor) by its bounding box. Software
    // GL pays per pixel, so this divided by the frame's pixels is the frame's number of
    // full-screen layers.
    double getPixelCount() const { return m_pixels; }
    // The same for what GL is actually asked to fill: the quads trimmed to the part of their
    // picture that can show (see quad_trim.h).
    double getDrawnPixelCount() const { return m_drawnPixels; }
    void resetCounters() {
        m_drawCalls = 0;
        m_quads = 0;
        m_pixels = 0;
        m_drawnPixels = 0;
    }

    // Sets the screen target (framebuffer 0, viewport and design projection) for this frame.
    void beginFrame(const Color4F& clearColor);
    // The screen drawn to, handed in by the director (not owned). Without one the screen is the
    // current GL viewport, one unit a pixel.
    void setView(View* view);

private:
    struct Impl;
    Impl* m_impl;
    unsigned int m_drawCalls = 0, m_quads = 0;
    double m_pixels = 0, m_drawnPixels = 0;
};

}  // namespace stage
