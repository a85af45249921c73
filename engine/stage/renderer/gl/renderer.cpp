// The draw queue and its executor.
//
// Quads are appended to one array while the scene is visited; consecutive quads with the same
// texture, program and blend function share one command, so batching costs nothing at render
// time. render() uploads the whole array in one buffer call and walks the commands, keeping a
// small cache of GL state so unchanged bindings are not re-issued. Nothing here waits for the
// GPU: no glFlush, no glFinish, no glGet* inside the loop. Only endFrame, called once a frame
// has been presented, may wait: for the frame before last.
#include "stage/renderer/renderer.h"

#include <GLES2/gl2.h>
// Fences only, used when the context is GL ES 3 (see endFrame).
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "stage/base/log.h"
#include "stage/base/ref_ptr.h"
#include "stage/renderer/gl/retired_storage.h"
#include "stage/renderer/gl_program.h"
#include "stage/renderer/gl_program_cache.h"
#include "stage/renderer/quad_trim.h"
#include "stage/renderer/render_target.h"
#include "stage/renderer/texture2d.h"
#include "stage/renderer/view.h"

namespace stage {

namespace {

// Frames the GL driver may run behind the frame loop (see endFrame), and how long a wait for
// one may take before the loop goes on regardless.
constexpr int kFramesInFlight = 2;
constexpr GLuint64 kFenceTimeoutNs = 2000000000ull;
// Software GL (llvmpipe) closes its batch of work (a scene) at every change of framebuffer and
// at every present, and hands it to its rasterizer threads. It takes the first idle scene of
// its pool for the next batch, makes another one when all are still queued, and keeps every
// scene it ever made until the context goes. A scene holds what it last drew until it is used
// again: references to its pictures and canvases, and a copy of the whole draw state (tens of
// KiB) for every change of picture, program or blend, so a frame of a hundred draws is MiBs.
// Every scene in flight is one more holding that much: a burst of canvases drawn in a row grew
// the pool for good and left deleted canvases held where no walk (releaseRetiredStorage)
// reached, and long games kept several close-up frames' worth. So software GL runs one frame
// and one change of framebuffer behind: the next waits for it. Its threads still rasterize one
// batch while the next is being built, and a fence per change costs the stroke nothing
// measurable next to its draws.
constexpr int kSoftwareFramesInFlight = 1;
// releaseRetiredStorage: how much deleted texture storage is worth a walk through software
// GL's scenes (a screen change frees tens of MiB, one background 4.2 MiB, a nail's canvas half
// a MiB; at most this much is kept for nothing), and how many scenes the walk visits: each clear
// takes the next idle scene, and clears beyond the pool only add scenes to it (16 cost 0.2 ms a
// walk in a soak, 32 cost 13).
constexpr size_t kRetiredBytesBeforeRelease = size_t(4) << 20;
constexpr int kScenesWalked = 16;
// Drawn frames from there to the walk: the first frames of a new screen, which a child waits
// for, do not pay for it.
constexpr int kFramesBeforeRelease = 3;

// The opaque middle of a picture is drawn without blending only when it is at least this many
// world units wide and high: a smaller one saves less than its draw of its own costs.
constexpr float kMinOpaqueSide = 64;

// Indices are 16-bit, so one draw addresses at most 65536 vertices.
constexpr uint32_t kMaxQuadsPerDraw = 65536 / 4;

// The standard program for quads whose vertex colour is opaque white: the same picture without
// the per-pixel colour multiply, which software GL pays for on every pixel.
const char* const kUntintedFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

bool isOpaqueWhite(const V3F_C4B_T2F& v) { return (v.r & v.g & v.b & v.a) == 255; }

// The pixels of a canvas a quad drawn into it may touch: inside a canvas world units are its
// pixels, so its corners' bounding box with a pixel to spare. A quad drawn as a point touches
// none.
TexelBox pixelBox(const Quad& q) {
    const float x0 = std::min({q.tl.x, q.bl.x, q.tr.x, q.br.x}),
                x1 = std::max({q.tl.x, q.bl.x, q.tr.x, q.br.x});
    const float y0 = std::min({q.tl.y, q.bl.y, q.tr.y, q.br.y}),
                y1 = std::max({q.tl.y, q.bl.y, q.tr.y, q.br.y});
    if (x0 == x1 || y0 == y1) return TexelBox{};
    // Far outside any canvas: clipped to it later, but kept clear of integer overflow here.
    const auto pixel = [](float v) { return int(std::clamp(std::floor(v), -1e8f, 1e8f)); };
    const int left = pixel(x0) - 1, bottom = pixel(y0) - 1;
    return TexelBox{left, bottom, pixel(x1) + 2 - left, pixel(y1) + 2 - bottom};
}

// Blend functions that draw a fully opaque source as the source itself.
bool drawsOpaqueSourceOver(const BlendFunc& b) {
    return b.dst == GL_ONE_MINUS_SRC_ALPHA && (b.src == GL_ONE || b.src == GL_SRC_ALPHA);
}

void ortho(float* m, float left, float right, float bottom, float top) {
    std::memset(m, 0, sizeof(float) * 16);
    const float nearZ = -1024, farZ = 1024;
    m[0] = 2 / (right - left);
    m[5] = 2 / (top - bottom);
    m[10] = -2 / (farZ - nearZ);
    m[12] = -(right + left) / (right - left);
    m[13] = -(top + bottom) / (top - bottom);
    m[14] = -(farZ + nearZ) / (farZ - nearZ);
    m[15] = 1;
}

struct ScissorBox {
    int x, y, w, h;
};

struct Target {
    GLuint fbo = 0;
    int vx = 0, vy = 0, vw = 1, vh = 1;  // viewport in pixels
    float projection[16];
    bool depthStencil = false;  // clears touch only the buffers the target has
    std::vector<ScissorBox> scissors;
};

// ClearWindow clears the whole window, bars and frame, whatever the clips: it runs first in a
// frame whose frame does not fill the window.
enum class Kind : uint8_t {
    Quads,
    Custom,
    PushTarget,
    PopTarget,
    Clear,
    PushScissor,
    PopScissor,
    ClearWindow,
    Copy
};

struct Command {
    Kind kind;
    bool untinted = false;  // every vertex colour is opaque white
    bool opaque = false;    // the standard program draws every pixel at full alpha: no blending
    bool solid = false;     // the opaque middles of pictures split at their opaque box
    BlendFunc blend{1, 0};
    Texture2D* texture = nullptr;
    GLProgram* program = nullptr;
    RenderTarget* target = nullptr;  // PushTarget, PopTarget; Copy: the target copied to
    RenderTarget* source = nullptr;  // Copy: the target copied from
    uint32_t first = 0, count = 0;   // quads; for Custom, `first` indexes the callbacks
    Color4F color;
    Rect rect;  // Copy: the rectangle in whole pixels
};

// How a quad is drawn: what decides which command it joins.
struct QuadStyle {
    Texture2D* texture;
    GLProgram* program;
    BlendFunc blend;
    bool untinted, opaque, solid;
};

// A quad drawn as a point: it fills nothing, so as a quad asked for it adds nothing to the
// fill counters (the parts of a split quad count the quad once).
Quad pointOf(const Quad& q) {
    Quad p = q;
    p.bl = p.tr = p.br = p.tl;
    return p;
}

struct Queue {
    std::vector<Command> commands;
    std::vector<Quad> quads;  // as drawn: trimmed to what can show
    std::vector<Quad> asked;  // the same quads as they were queued, for the fill counters (a point
                              // for all but one part of a split quad)
    std::vector<std::function<void()>> customs;
    std::vector<RefPtr<Ref>> holds;  // keeps queued textures, programs and canvases alive

    void clear() {
        commands.clear();
        quads.clear();
        asked.clear();
        customs.clear();
        holds.clear();
    }
    bool empty() const { return commands.empty(); }
};

}  // namespace

struct Renderer::Impl {
    Queue queue;
    Queue executing;  // the queue being run; commands added meanwhile wait for the next render
    bool rendering = false;

    Target screen;
    bool screenSet = false;
    View* view = nullptr;
    std::vector<Target> targets;  // pushed canvases, persisting across render() calls
    // The canvases pushed by the queued commands so far, so that a pop knows what it closes,
    // and the clips pushed inside each.
    std::vector<RefPtr<RenderTarget>> queuedTargets;
    std::vector<int> queuedScissors;
    uint64_t customQueues = 0;  // queues with custom commands signed so far

    // GL objects, made on first use (the renderer exists before any GL context).
    GLuint vbo = 0, ibo = 0;
    RefPtr<Texture2D> white;
    RefPtr<GLProgram> standard;
    RefPtr<GLProgram> untinted;
    bool untintedTried = false;

    // Cached GL state, valid during one render() until a custom command runs.
    // The framebuffer, viewport and scissor of the current target are set lazily, just before
    // something draws or clears: switching framebuffers makes software GL close its batch of
    // work for the old one, so a canvas painted dab by dab (a push, one draw, a pop and a
    // render() each) must not see the screen bound between two dabs.
    static constexpr GLuint kUnknownFbo = ~GLuint(0);
    GLuint boundFbo = kUnknownFbo;
    bool targetBound = false;
    // What the driver is, read from GL once: software GL (llvmpipe), and whether it has fences
    // (GL ES 3; GL ES 2 has none).
    bool driverRead = false;
    bool llvmpipe = false;
    bool fences = false;
    void readDriver() {
        if (driverRead) return;
        driverRead = true;
        const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        llvmpipe = name && std::strstr(name, "llvmpipe");
        fences = version && std::strstr(version, "OpenGL ES 3");
    }

    // The fence of the last framebuffer change on software GL (see kSoftwareFramesInFlight).
    GLsync changeInFlight = nullptr;
    GLuint boundProgram = 0;
    GLuint boundTexture = 0;
    BlendFunc boundBlend{0xFFFF, 0xFFFF};
    bool blending = true;
    size_t attribBase = SIZE_MAX;  // first quad the attribute pointers point at

    Target& current() { return targets.empty() ? screen : targets.back(); }

    // The picture of the canvas the next queued command draws into, if any. Its visible box
    // follows what is queued for it, so a quad queued later that shows the canvas is trimmed
    // to what the canvas will hold by then.
    Texture2D* queuedCanvas() const {
        return queuedTargets.empty() ? nullptr : queuedTargets.back()->getTexture();
    }
    void openQueuedTarget(RenderTarget* target) {
        queuedTargets.emplace_back(target);
        queuedScissors.push_back(0);
    }

    // releaseRetiredStorage: -1 not yet known, 0 a driver that frees deleted textures itself
    // (or spare canvases that could not be made), 1 software GL; and the two 1x1 canvases it
    // clears.
    int softwareScenes = -1;
    int framesRetired = 0;  // drawn frames since enough was deleted
    GLuint spareTextures[2] = {};
    GLuint spareFbos[2] = {};

    bool makeSpareTargets() {
        glGenTextures(2, spareTextures);
        glGenFramebuffers(2, spareFbos);
        const uint8_t pixel[4] = {0, 0, 0, 0};
        for (int i = 0; i < 2; ++i) {
            glBindTexture(GL_TEXTURE_2D, spareTextures[i]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            glBindFramebuffer(GL_FRAMEBUFFER, spareFbos[i]);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, spareTextures[i], 0);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
        }
        return true;
    }

    // Frame pacing (endFrame).
    GLsync inFlight[kFramesInFlight] = {};
    int nextFence = 0;

    void computeScreenTarget() {
        screen.fbo = 0;
        if (view) {
            const Rect vp = view->getViewportInPixels();
            glViewport(GLint(std::lround(vp.origin.x)), GLint(std::lround(vp.origin.y)),
                       GLsizei(std::lround(vp.size.width)), GLsizei(std::lround(vp.size.height)));
            Size design = view->getDesignResolutionSize();
            if (design.width <= 0 || design.height <= 0) design = view->getFrameSize();
            ortho(screen.projection, 0, design.width, 0, design.height);
        }
        GLint vp[4] = {0, 0, 1, 1};
        glGetIntegerv(GL_VIEWPORT, vp);
        screen.vx = vp[0];
        screen.vy = vp[1];
        screen.vw = std::max(vp[2], 1);
        screen.vh = std::max(vp[3], 1);
        if (!view) ortho(screen.projection, 0, float(screen.vw), 0, float(screen.vh));
        screenSet = true;
    }

    // When the frame does not fill the window, the bars around it are cleared to the view's bar
    // colour as the frame is drawn, and everything drawn to the screen this frame (the frame's
    // own clear included) is clipped to the frame, so nothing of the game lands on a bar. A
    // frame that is not drawn (nothing changed) clears nothing either.
    void queueBars(Queue& q) {
        if (!view || view->frameFillsWindow()) return;
        const Rect frame = view->getFrameRectInPixels();
        Command c;
        c.kind = Kind::ClearWindow;
        c.color = view->getBarColor();
        c.rect = frame;
        q.commands.push_back(c);
        screen.scissors.push_back(ScissorBox{int(frame.origin.x), int(frame.origin.y), int(frame.size.width),
                                             int(frame.size.height)});
    }

    void clearWindow(const Color4F& color) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        boundFbo = 0;
        glDisable(GL_SCISSOR_TEST);
        glClearColor(color.r, color.g, color.b, color.a);
        glClear(GL_COLOR_BUFFER_BIT);
        targetChanged();  // the next draw sets the target's viewport and clip again
    }

    void ensureObjects() {
        if (!vbo) {
            GLuint buffers[2];
            glGenBuffers(2, buffers);
            vbo = buffers[0];
            ibo = buffers[1];
            std::vector<uint16_t> indices(kMaxQuadsPerDraw * 6);
            for (uint32_t q = 0; q < kMaxQuadsPerDraw; ++q) {
                // Vertex order tl, bl, tr, br: two triangles sharing the bl-tr diagonal.
                const uint16_t v = uint16_t(q * 4);
                uint16_t* i = &indices[q * 6];
                i[0] = v;
                i[1] = uint16_t(v + 1);
                i[2] = uint16_t(v + 2);
                i[3] = uint16_t(v + 3);
                i[4] = uint16_t(v + 2);
                i[5] = uint16_t(v + 1);
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)),
                         indices.data(), GL_STATIC_DRAW);
        }
        if (!white) {
            const uint8_t pixel[4] = {255, 255, 255, 255};
            white = new Texture2D();
            white->release();
            white->initWithData(pixel, 1, 1);
        }
    }

    // The programs are compiled when a quad first needs them, not all at the first frame:
    // software GL compiles each with LLVM, and a first frame of untinted pictures needs one.
    GLProgram* standardProgram() {
        if (!standard) standard = GLProgramCache::getInstance()->getStandardProgram();
        return standard.get();
    }
    GLProgram* untintedProgram() {
        if (!untintedTried) {
            untintedTried = true;
            untinted = GLProgram::createWithSources(GLProgram::standardVertexShaderNoMVP(), kUntintedFragment,
                                                    "untinted sprites");
        }
        return untinted ? untinted.get() : standardProgram();
    }

    void invalidateState() {
        boundProgram = 0;
        boundTexture = 0;
        boundBlend = BlendFunc{0xFFFF, 0xFFFF};
        blending = true;  // callers enable GL_BLEND along with this
        attribBase = SIZE_MAX;
    }

    void bindBuffers() {
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        attribBase = SIZE_MAX;
    }

    void resetGLState() {
        invalidateState();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);  // flipped sprites turn their triangles around
        glEnable(GL_BLEND);
        glActiveTexture(GL_TEXTURE0);
        bindBuffers();
    }

    // The current target changed (or GL's state is unknown): bind it before the next draw.
    void targetChanged() { targetBound = false; }

    void bindTarget() {
        if (targetBound) return;
        const Target& t = current();
        if (t.fbo != boundFbo) bindFramebuffer(t.fbo);
        glViewport(t.vx, t.vy, t.vw, t.vh);
        applyScissor(t);
        targetBound = true;
    }

    void bindFramebuffer(GLuint fbo) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        boundFbo = fbo;
        readDriver();
        if (!llvmpipe || !fences) return;
        if (changeInFlight) {
            glClientWaitSync(changeInFlight, 0, kFenceTimeoutNs);
            glDeleteSync(changeInFlight);
        }
        // The fence closes the old framebuffer's scene (the next draw would) and stands for it.
        changeInFlight = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    }

    // What GL has bound now; read once per render() because read-backs and canvas set-up bind
    // framebuffers of their own between renders.
    void readBoundFbo() {
        GLint fbo = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
        boundFbo = GLuint(fbo);
        targetBound = false;
    }

    static void applyScissor(const Target& t) {
        if (t.scissors.empty()) {
            glDisable(GL_SCISSOR_TEST);
        } else {
            const ScissorBox& b = t.scissors.back();
            glEnable(GL_SCISSOR_TEST);
            glScissor(b.x, b.y, b.w, b.h);
        }
    }

    // World rectangle -> pixel box of the current target, through its projection.
    static ScissorBox toPixels(const Target& t, const Rect& r) {
        auto px = [&](float x, float y) {
            const float* m = t.projection;
            const float nx = m[0] * x + m[4] * y + m[12];
            const float ny = m[1] * x + m[5] * y + m[13];
            return Vec2(t.vx + (nx + 1) * 0.5f * t.vw, t.vy + (ny + 1) * 0.5f * t.vh);
        };
        const Vec2 a = px(r.getMinX(), r.getMinY());
        const Vec2 b = px(r.getMaxX(), r.getMaxY());
        const int x0 = int(std::floor(std::min(a.x, b.x) + 0.5f));
        const int y0 = int(std::floor(std::min(a.y, b.y) + 0.5f));
        const int x1 = int(std::floor(std::max(a.x, b.x) + 0.5f));
        const int y1 = int(std::floor(std::max(a.y, b.y) + 0.5f));
        return ScissorBox{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }

    void pushTarget(RenderTarget* rt) {
        Target t;
        t.fbo = rt->getFramebuffer();
        t.vw = std::max(rt->getWidth(), 1);
        t.vh = std::max(rt->getHeight(), 1);
        t.depthStencil = rt->hasDepthStencil();
        // Inside a canvas, world units are its pixels, origin at the bottom-left.
        ortho(t.projection, 0, float(t.vw), 0, float(t.vh));
        targets.push_back(std::move(t));
        targetChanged();
    }

    void popTarget() {
        if (targets.empty()) {
            log("Renderer: popRenderTarget without a matching push");
            return;
        }
        targets.pop_back();
        targetChanged();
    }

    void pushScissor(const Rect& rect) {
        Target& t = current();
        ScissorBox box = toPixels(t, rect);
        if (!t.scissors.empty()) {  // nested clips intersect
            const ScissorBox& outer = t.scissors.back();
            const int x0 = std::max(box.x, outer.x), y0 = std::max(box.y, outer.y);
            const int x1 = std::min(box.x + box.w, outer.x + outer.w);
            const int y1 = std::min(box.y + box.h, outer.y + outer.h);
            box = ScissorBox{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        }
        t.scissors.push_back(box);
        targetChanged();
    }

    void popScissor() {
        Target& t = current();
        if (t.scissors.empty()) {
            log("Renderer: popScissor without a matching push");
            return;
        }
        t.scissors.pop_back();
        targetChanged();
    }

    // Pixels the quads cover in the current target: each quad's area (its two triangles) through
    // the target's projection, scaled by how much of its bounding box lies inside the viewport
    // or scissor box (exact for the axis-aligned quads that make up nearly every frame).
    double coveredPixels(const Quad* quads, uint32_t count) {
        const Target& t = current();
        const float* m = t.projection;
        const float sx = m[0] * 0.5f * float(t.vw), sy = m[5] * 0.5f * float(t.vh);
        const float ox = float(t.vx) + (m[12] + 1) * 0.5f * float(t.vw);
        const float oy = float(t.vy) + (m[13] + 1) * 0.5f * float(t.vh);
        float cx0 = float(t.vx), cy0 = float(t.vy);
        float cx1 = float(t.vx + t.vw), cy1 = float(t.vy + t.vh);
        if (!t.scissors.empty()) {
            const ScissorBox& b = t.scissors.back();
            cx0 = std::max(cx0, float(b.x));
            cy0 = std::max(cy0, float(b.y));
            cx1 = std::min(cx1, float(b.x + b.w));
            cy1 = std::min(cy1, float(b.y + b.h));
        }
        double sum = 0;
        for (uint32_t i = 0; i < count; ++i) {
            const Quad& q = quads[i];
            const float x[4] = {q.tl.x, q.bl.x, q.tr.x, q.br.x};
            const float y[4] = {q.tl.y, q.bl.y, q.tr.y, q.br.y};
            // Triangles (tl, bl, tr) and (br, tr, bl), in world units.
            const float a1 = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
            const float a2 = (x[2] - x[3]) * (y[1] - y[3]) - (x[1] - x[3]) * (y[2] - y[3]);
            const float area = 0.5f * (std::fabs(a1) + std::fabs(a2)) * std::fabs(sx * sy);
            if (area <= 0) continue;
            float bx0 = ox + sx * x[0], bx1 = bx0, by0 = oy + sy * y[0], by1 = by0;
            for (int k = 1; k < 4; ++k) {
                const float px = ox + sx * x[k], py = oy + sy * y[k];
                bx0 = std::min(bx0, px);
                bx1 = std::max(bx1, px);
                by0 = std::min(by0, py);
                by1 = std::max(by1, py);
            }
            const float box = (bx1 - bx0) * (by1 - by0);
            const float inside = std::max(0.0f, std::min(bx1, cx1) - std::max(bx0, cx0)) *
                                 std::max(0.0f, std::min(by1, cy1) - std::max(by0, cy0));
            sum += box > 0 ? double(area) * double(inside / box) : 0.0;
        }
        return sum;
    }

    // Whether a quad, on target t, is an axis-aligned rectangle covering all of t's viewport.
    static bool coversViewport(const Target& t, const Quad& q) {
        const float* m = t.projection;
        const float sx = m[0] * 0.5f * float(t.vw), sy = m[5] * 0.5f * float(t.vh);
        const float ox = float(t.vx) + (m[12] + 1) * 0.5f * float(t.vw);
        const float oy = float(t.vy) + (m[13] + 1) * 0.5f * float(t.vh);
        const float left = ox + sx * q.tl.x, right = ox + sx * q.tr.x;
        const float top = oy + sy * q.tl.y, bottom = oy + sy * q.bl.y;
        const float eps = 0.01f;
        const bool aligned = std::fabs(q.bl.x - q.tl.x) * std::fabs(sx) < eps &&
                             std::fabs(q.br.x - q.tr.x) * std::fabs(sx) < eps &&
                             std::fabs(q.tr.y - q.tl.y) * std::fabs(sy) < eps &&
                             std::fabs(q.br.y - q.bl.y) * std::fabs(sy) < eps;
        return aligned && std::min(left, right) <= float(t.vx) &&
               std::max(left, right) >= float(t.vx + t.vw) && std::min(top, bottom) <= float(t.vy) &&
               std::max(top, bottom) >= float(t.vy + t.vh);
    }

    // Commands [begin, end) of the target current at the start of the queue that cannot show:
    // `end` is the last command painting every pixel of that target with an opaque picture, and
    // the clears and quads queued for the target before it are hidden (a hidden screen's
    // full-screen background under the next one's costs a whole layer of fill). Drawing into
    // canvases in between is kept, and nothing before a custom command (which may read
    // anything) or a copy (which reads its source) is skipped.
    struct Hidden {
        size_t begin = 0, end = 0;
    };
    Hidden hiddenByOpaqueCover(const Queue& q) {
        const Target& base = current();
        Hidden hidden;
        size_t afterBarrier = 0;
        // Clips already set when the queue starts (the frame's own clip when bars show) apply
        // to every command alike; only clips pushed on the way keep a cover from counting.
        const int baseScissors = int(base.scissors.size());
        int depth = 0, scissors = baseScissors;
        for (size_t i = 0; i < q.commands.size(); ++i) {
            const Command& c = q.commands[i];
            switch (c.kind) {
            case Kind::PushTarget:
                ++depth;
                break;
            case Kind::PopTarget:
                if (--depth < 0) return hidden;  // leaves the base target: stop looking
                break;
            case Kind::PushScissor:
                if (depth == 0) ++scissors;
                break;
            case Kind::PopScissor:
                if (depth == 0) --scissors;
                break;
            case Kind::Custom:
                afterBarrier = i + 1;
                break;
            case Kind::ClearWindow:
                afterBarrier = i + 1;
                break;  // the bars must be cleared
            case Kind::Copy:
                // It reads its source as drawn so far, and the source may be the base target.
                afterBarrier = i + 1;
                break;
            case Kind::Clear:
                break;
            case Kind::Quads:
                if (depth != 0 || scissors != baseScissors || !c.opaque || c.program) break;
                for (uint32_t k = 0; k < c.count; ++k) {
                    if (coversViewport(base, q.quads[c.first + k])) {
                        hidden = Hidden{afterBarrier, i};
                        break;
                    }
                }
                break;
            }
        }
        return hidden;
    }

    void drawQuads(const Command& c, const Queue& q, unsigned int& drawCalls, unsigned int& quadCount,
                   double& pixels, double& drawnPixels) {
        const std::vector<Quad>& quads = q.quads;
        GLProgram* program = c.program ? c.program : c.untinted ? untintedProgram() : standardProgram();
        if (!program) return;
        bindTarget();
        if (program->getProgram() != boundProgram) {
            program->use();
            boundProgram = program->getProgram();
        }
        program->setProjection(current().projection);
        program->applyUniforms();
        const GLuint texture = c.texture ? c.texture->getName() : white->getName();
        if (texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, texture);
            boundTexture = texture;
        }
        // A fully opaque picture over anything is the picture: skipping the blend saves
        // software GL reading back every pixel it covers.
        const bool blend = !(c.opaque && !c.program);
        if (blend != blending) {
            if (blend)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            blending = blend;
        }
        if (blend && c.blend != boundBlend) {
            glBlendFunc(c.blend.src, c.blend.dst);
            boundBlend = c.blend;
        }
        pixels += coveredPixels(q.asked.data() + c.first, c.count);
        drawnPixels += coveredPixels(quads.data() + c.first, c.count);
        for (uint32_t done = 0; done < c.count;) {
            const uint32_t n = std::min(kMaxQuadsPerDraw, c.count - done);
            const size_t base = size_t(c.first) + done;
            if (base != attribBase) {
                const size_t stride = sizeof(V3F_C4B_T2F);
                const char* origin = reinterpret_cast<const char*>(base * sizeof(Quad));
                glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, GLsizei(stride),
                                      origin + offsetof(V3F_C4B_T2F, x));
                glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(stride),
                                      origin + offsetof(V3F_C4B_T2F, r));
                glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, GLsizei(stride),
                                      origin + offsetof(V3F_C4B_T2F, u));
                attribBase = base;
            }
            glDrawElements(GL_TRIANGLES, GLsizei(n * 6), GL_UNSIGNED_SHORT, nullptr);
            ++drawCalls;
            quadCount += n;
            done += n;
        }
    }

    // Appends a quad (as queued and as drawn) to the last command when it draws alike, else to
    // a new one.
    void queueQuad(const Quad& asked, const Quad& drawn, const QuadStyle& style) {
        Queue& q = queue;
        q.asked.push_back(asked);
        q.quads.push_back(drawn);
        if (!q.commands.empty()) {
            Command& last = q.commands.back();
            if (last.kind == Kind::Quads && last.texture == style.texture && last.program == style.program &&
                last.blend == style.blend && last.solid == style.solid) {
                ++last.count;
                last.untinted = last.untinted && style.untinted;
                last.opaque = last.opaque && style.opaque;
                return;
            }
        }
        Command c;
        c.kind = Kind::Quads;
        c.untinted = style.untinted;
        c.opaque = style.opaque;
        c.solid = style.solid;
        c.texture = style.texture;
        c.program = style.program;
        c.blend = style.blend;
        c.first = uint32_t(q.quads.size() - 1);
        c.count = 1;
        q.commands.push_back(c);
        if (style.texture) q.holds.emplace_back(style.texture);
        if (style.program) q.holds.emplace_back(style.program);
    }

    // The source's pixels straight into the destination's texture: GL reads them from the bound
    // framebuffer, so the source is bound (and stays bound: the next draw rebinds its target
    // only when it is another one). Neither the scissor nor the blend function applies.
    // Software GL makes the copy on this thread, at once, after waiting for any drawing still
    // in flight that writes the source or reads the destination; a GPU blits it in order.
    void copyPixels(const Command& c) {
        const GLuint fbo = c.source->getFramebuffer();
        if (fbo != boundFbo) bindFramebuffer(fbo);
        targetChanged();
        const GLuint texture = c.target->getTexture()->getName();
        if (texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, texture);
            boundTexture = texture;
        }
        const GLint x = GLint(c.rect.origin.x), y = GLint(c.rect.origin.y);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x, y, x, y, GLsizei(c.rect.size.width),
                            GLsizei(c.rect.size.height));
    }
};

Renderer::Renderer() : m_impl(new Impl) { ortho(m_impl->screen.projection, 0, 1, 0, 1); }

void Renderer::setView(View* view) {
    m_impl->view = view;
    m_impl->screenSet = false;
}

Renderer::~Renderer() {
    // GL names are freed with the context; deleting them here could hit a context that is gone.
    delete m_impl;
}

void Renderer::addQuad(const Quad& quad, Texture2D* texture, GLProgram* program, const BlendFunc& blend) {
    Quad drawn = quad;
    // Only the standard program is known to draw a transparent texel as nothing at all.
    if (texture && !program && zeroSourceKeepsTarget(blend)) {
        if (trimToVisibleTexels(drawn, *texture) == QuadTrim::Invisible) {
            // Kept as a point, so the batches stay as they are and the quad still counts as asked.
            drawn = pointOf(drawn);
        }
    }
    if (Texture2D* canvas = m_impl->queuedCanvas()) canvas->markDrawnOver(pixelBox(drawn));
    const bool untinted =
        isOpaqueWhite(quad.tl) && isOpaqueWhite(quad.bl) && isOpaqueWhite(quad.tr) && isOpaqueWhite(quad.br);
    const bool fullAlpha = (quad.tl.a & quad.bl.a & quad.tr.a & quad.br.a) == 255;
    const bool overBlend = fullAlpha && !program && drawsOpaqueSourceOver(blend);
    const bool opaque = overBlend && (!texture || texture->isOpaque());
    QuadStyle style{texture, program, blend, untinted, opaque, false};

    // A picture with an opaque middle: the middle without blending, the rest as before. The
    // parts share no pixel, so only the middle must keep its place after the quads queued
    // before it: it gets a draw of its own.
    OpaqueSplit split;
    if (overBlend && texture && !opaque && splitAtOpaqueTexels(drawn, *texture, kMinOpaqueSide, split)) {
        for (int i = 0; i < split.aroundCount; ++i)
            m_impl->queueQuad(i == 0 ? quad : pointOf(quad), split.around[i], style);
        style.opaque = style.solid = true;
        m_impl->queueQuad(split.aroundCount == 0 ? quad : pointOf(quad), split.middle, style);
        return;
    }
    m_impl->queueQuad(quad, drawn, style);
}

void Renderer::addCustom(const std::function<void()>& fn) {
    if (!fn) return;
    if (Texture2D* canvas = m_impl->queuedCanvas()) canvas->markDrawnInto();  // it may draw anything
    Queue& q = m_impl->queue;
    Command c;
    c.kind = Kind::Custom;
    c.first = uint32_t(q.customs.size());
    q.customs.push_back(fn);
    q.commands.push_back(c);
}

void Renderer::pushRenderTarget(RenderTarget* target) {
    if (!target) return;
    Queue& q = m_impl->queue;
    // Drawing into the canvas that was just closed reopens it instead: the dabs of a stroke,
    // each drawn between its own begin and end, then batch into one draw.
    if (!q.commands.empty() && q.commands.back().kind == Kind::PopTarget &&
        q.commands.back().target == target) {
        q.commands.pop_back();
        m_impl->openQueuedTarget(target);
        if (Texture2D* texture = target->getTexture()) texture->markContentChanged();
        return;
    }
    m_impl->openQueuedTarget(target);
    // Whatever is drawn into the canvas changes its picture for anything that shows it.
    if (Texture2D* texture = target->getTexture()) texture->markContentChanged();
    Command c;
    c.kind = Kind::PushTarget;
    c.target = target;
    m_impl->queue.commands.push_back(c);
    m_impl->queue.holds.emplace_back(target);
}

void Renderer::popRenderTarget() {
    Command c;
    c.kind = Kind::PopTarget;
    // Only compared with the next push, never drawn into: the pop's own canvas, when known.
    if (!m_impl->queuedTargets.empty()) {
        c.target = m_impl->queuedTargets.back().get();
        m_impl->queue.holds.emplace_back(c.target);
        m_impl->queuedTargets.pop_back();
        m_impl->queuedScissors.pop_back();
    }
    m_impl->queue.commands.push_back(c);
}

void Renderer::addClear(const Color4F& color) {
    if (Texture2D* canvas = m_impl->queuedCanvas()) {
        if (color.r != 0 || color.g != 0 || color.b != 0 || color.a != 0)
            canvas->markDrawnInto();
        else if (m_impl->queuedScissors.back() == 0)  // a clipped clear leaves the rest as it was
            canvas->markClearedTransparent();
    }
    Command c;
    c.kind = Kind::Clear;
    c.color = color;
    m_impl->queue.commands.push_back(c);
}

void Renderer::addCopy(RenderTarget* from, RenderTarget* to, int x, int y, int w, int h) {
    if (!from || !to || !to->getTexture() || w <= 0 || h <= 0) return;
    Queue& q = m_impl->queue;
    Command c;
    c.kind = Kind::Copy;
    c.source = from;
    c.target = to;
    c.rect = Rect(float(x), float(y), float(w), float(h));
    q.commands.push_back(c);
    q.holds.emplace_back(from);
    q.holds.emplace_back(to);
    to->getTexture()->markContentChanged();
    to->getTexture()->markDrawnOver(TexelBox{x, y, w, h});  // the canvas's rows count from its bottom
}

void Renderer::pushScissor(const Rect& worldRect) {
    if (!m_impl->queuedScissors.empty()) ++m_impl->queuedScissors.back();
    Command c;
    c.kind = Kind::PushScissor;
    c.rect = worldRect;
    m_impl->queue.commands.push_back(c);
}

void Renderer::popScissor() {
    if (!m_impl->queuedScissors.empty() && m_impl->queuedScissors.back() > 0) --m_impl->queuedScissors.back();
    Command c;
    c.kind = Kind::PopScissor;
    m_impl->queue.commands.push_back(c);
}

void Renderer::render() {
    Impl& s = *m_impl;
    if (s.rendering || s.queue.empty()) return;
    s.rendering = true;
    std::swap(s.executing, s.queue);
    Queue& q = s.executing;

    if (!s.screenSet) s.computeScreenTarget();
    s.ensureObjects();
    s.resetGLState();
    if (!q.quads.empty()) {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(q.quads.size() * sizeof(Quad)), q.quads.data(),
                     GL_STREAM_DRAW);
    }
    s.readBoundFbo();

    const Impl::Hidden cover = s.hiddenByOpaqueCover(q);
    int depth = 0;
    for (size_t i = 0; i < q.commands.size(); ++i) {
        const Command& c = q.commands[i];
        // Under the opaque cover: nothing of these would show.
        const bool hidden = depth == 0 && i >= cover.begin && i < cover.end;
        switch (c.kind) {
        case Kind::Quads:
            if (!hidden) s.drawQuads(c, q, m_drawCalls, m_quads, m_pixels, m_drawnPixels);
            break;
        case Kind::Custom:
            s.bindTarget();
            q.customs[c.first]();
            // The callback may have changed any GL state; start the cache over.
            s.invalidateState();
            glActiveTexture(GL_TEXTURE0);
            glEnable(GL_BLEND);
            s.bindBuffers();
            s.boundFbo = Impl::kUnknownFbo;
            s.targetChanged();
            break;
        case Kind::PushTarget:
            ++depth;
            s.pushTarget(c.target);
            break;
        case Kind::PopTarget:
            --depth;
            s.popTarget();
            break;
        case Kind::Clear:
            if (hidden) break;
            s.bindTarget();
            glClearColor(c.color.r, c.color.g, c.color.b, c.color.a);
            glClear(s.current().depthStencil
                        ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT
                        : GL_COLOR_BUFFER_BIT);
            break;
        case Kind::PushScissor:
            s.pushScissor(c.rect);
            break;
        case Kind::PopScissor:
            s.popScissor();
            break;
        case Kind::ClearWindow:
            s.clearWindow(c.color);
            break;
        case Kind::Copy:
            s.copyPixels(c);
            break;
        }
    }
    q.clear();
    s.rendering = false;
}

void Renderer::releaseRetiredStorage() {
    Impl& s = *m_impl;
    if (retired_storage::pending() < kRetiredBytesBeforeRelease) return;
    if (++s.framesRetired < kFramesBeforeRelease) return;
    s.framesRetired = 0;
    retired_storage::take();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    if (s.softwareScenes < 0) {
        s.readDriver();
        s.softwareScenes = s.llvmpipe && s.makeSpareTargets() ? 1 : 0;
        s.boundTexture = 0;  // the spare canvases were bound to make them
        if (!s.softwareScenes) glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    }
    if (!s.softwareScenes) return;
    // The scenes of the pool still holding work are skipped, so the frame just drawn, being
    // rasterized behind these clears, keeps the first busy while the clears walk the rest:
    // each clear into the other canvas closes a scene and takes the next idle one, which lets
    // go of what it held. More clears than the pool has scenes only add a few small ones.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    for (int i = 0; i < kScenesWalked; ++i) {
        glBindFramebuffer(GL_FRAMEBUFFER, s.spareFbos[i % 2]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    s.boundFbo = Impl::kUnknownFbo;
    s.boundTexture = 0;
    s.targetChanged();
}

void Renderer::endFrame(bool waitWithoutFences) {
    Impl& s = *m_impl;
    s.readDriver();
    if (!s.fences) {
        if (waitWithoutFences) glFinish();
        return;
    }
    // A ring of the last frames' fences; the oldest is waited for once it falls out.
    GLsync& slot = s.inFlight[s.nextFence];
    if (slot) {
        glClientWaitSync(static_cast<GLsync>(slot), GL_SYNC_FLUSH_COMMANDS_BIT, kFenceTimeoutNs);
        glDeleteSync(static_cast<GLsync>(slot));
    }
    slot = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    s.nextFence = (s.nextFence + 1) % (s.llvmpipe ? kSoftwareFramesInFlight : kFramesInFlight);
}

void Renderer::clearQueue() {
    // The canvases' visible boxes already count what the dropped commands would have done,
    // clears too, while their pixels stay as they are: no longer known.
    for (const Command& c : m_impl->queue.commands) {
        if (c.kind == Kind::PushTarget && c.target && c.target->getTexture())
            c.target->getTexture()->markDrawnInto();
    }
    for (const RefPtr<RenderTarget>& target : m_impl->queuedTargets) {
        if (target->getTexture()) target->getTexture()->markDrawnInto();
    }
    m_impl->queue.clear();
    m_impl->queuedTargets.clear();
    m_impl->queuedScissors.clear();
}

bool Renderer::isQueueEmpty() const { return m_impl->queue.empty(); }

bool Renderer::queueWritesTo(const RenderTarget* target) const {
    for (const Command& c : m_impl->queue.commands) {
        if (c.kind == Kind::Custom) return true;
        if ((c.kind == Kind::PushTarget || c.kind == Kind::Copy) && c.target == target) return true;
    }
    return false;
}

namespace {

// FNV-1a over the bytes of each value: cheap, and a frame's queue is a few tens of KiB at most.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    template <typename T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
};

}  // namespace

uint64_t Renderer::getQueueSignature() const {
    const Queue& q = m_impl->queue;
    Hasher hash;
    // A custom command may draw anything: such a queue never matches another.
    if (!q.customs.empty()) {
        hash.value(++m_impl->customQueues);
        return hash.h;
    }
    const Target& screen = m_impl->screen;
    hash.value(screen.vx);
    hash.value(screen.vy);
    hash.value(screen.vw);
    hash.value(screen.vh);
    hash.bytes(screen.projection, sizeof screen.projection);
    for (const Command& c : q.commands) {
        hash.value(c.kind);
        switch (c.kind) {
        case Kind::Quads:
            hash.value(c.texture);
            hash.value(c.texture ? c.texture->getContentVersion() : uint64_t(0));
            hash.value(c.program);
            hash.value(c.program ? c.program->getDrawVersion() : 0ull);
            hash.value(c.blend.src);
            hash.value(c.blend.dst);
            hash.bytes(&q.quads[c.first], sizeof(Quad) * c.count);
            break;
        case Kind::PushTarget:
            hash.value(c.target);
            hash.value(c.target && c.target->getTexture() ? c.target->getTexture()->getContentVersion()
                                                          : uint64_t(0));
            break;
        case Kind::Clear:
            hash.value(c.color);
            break;
        case Kind::ClearWindow:
            hash.value(c.color);
            hash.value(c.rect);
            break;
        case Kind::PushScissor:
            hash.value(c.rect);
            break;
        case Kind::Copy:
            for (const RenderTarget* t : {c.source, c.target}) {
                hash.value(t);
                hash.value(t->getTexture() ? t->getTexture()->getContentVersion() : uint64_t(0));
            }
            hash.value(c.rect);
            break;
        case Kind::PopTarget:
        case Kind::PopScissor:
        case Kind::Custom:
            break;
        }
    }
    return hash.h;
}

const float* Renderer::getCurrentProjection() const { return m_impl->current().projection; }

void Renderer::beginFrame(const Color4F& clearColor) {
    m_impl->computeScreenTarget();
    // A frame starts on the screen; canvases left pushed by a broken begin/end are dropped.
    if (!m_impl->targets.empty()) {
        log("Renderer: %zu render targets were still pushed at the start of a frame", m_impl->targets.size());
        m_impl->targets.clear();
    }
    m_impl->screen.scissors.clear();
    m_impl->queueBars(m_impl->queue);
    addClear(clearColor);
}

}  // namespace stage
