// The null renderer: the same queue as the GL one (quads of one texture, program and blend
// share a command), executed into the recorder instead of a GPU. Custom commands are recorded,
// not run: they exist to issue GL calls. The null renderer never skips a frame.
#include "stage/renderer/renderer.h"

#include <cstring>

#include "stage/base/ref_ptr.h"
#include "stage/renderer/gl_program.h"
#include "stage/renderer/null/recorder.h"
#include "stage/renderer/render_target.h"
#include "stage/renderer/texture2d.h"
#include "stage/renderer/view.h"

namespace stage {

namespace null_backend {

namespace {
// The log is built on first use and shared by every Renderer in the process, so commands from
// several renderers end up in one sequence. It stores plain pointers and holds no references: a
// reader that follows a command's texture or target must keep that object alive itself.
std::vector<Command>& log() {
    static std::vector<Command> commands;
    return commands;
}
}  // namespace

// Hands out the live log, not a copy: a later render() appends to it, which can move its elements,
// and clearExecuted() empties it.
const std::vector<Command>& executed() { return log(); }
void clearExecuted() { log().clear(); }

}  // namespace null_backend

using null_backend::Command;

// The queue and its holds are filled side by side and emptied together, so a pointer in the queue
// stays valid for as long as it is there.
struct Renderer::Impl {
    std::vector<Command> queue;
    std::vector<RefPtr<Ref>> holds;  // keeps queued textures, programs and targets alive
    View* view = nullptr;
    float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

Renderer::Renderer() : m_impl(new Impl) {}

Renderer::~Renderer() { delete m_impl; }

void Renderer::addQuad(const Quad&, Texture2D* texture, GLProgram* program, const BlendFunc& blend) {
    auto& q = m_impl->queue;
    // Only the last command is a candidate, which keeps the drawing order: quads with textures A,
    // A, B, A become three commands counting 2, 1 and 1. A command of another kind in between also
    // ends the run. A merged quad adds no hold, because the one that opened the run already did.
    if (!q.empty() && q.back().kind == Command::Kind::Quads && q.back().texture == texture &&
        q.back().program == program && q.back().blend.src == blend.src && q.back().blend.dst == blend.dst) {
        ++q.back().quads;
        return;
    }
    Command c;
    c.kind = Command::Kind::Quads;
    c.texture = texture;
    c.program = program;
    c.blend = blend;
    c.quads = 1;
    q.push_back(c);
    if (texture) m_impl->holds.emplace_back(texture);
    if (program) m_impl->holds.emplace_back(program);
}

// The function itself is dropped, so nothing it captured is kept alive by the queue; the command
// only marks its place.
void Renderer::addCustom(const std::function<void()>&) {
    Command c;
    c.kind = Command::Kind::Custom;
    m_impl->queue.push_back(c);
}

// A null target is still queued, so the matching popRenderTarget() keeps its partner in the
// recorded sequence.
void Renderer::pushRenderTarget(RenderTarget* target) {
    Command c;
    c.kind = Command::Kind::PushTarget;
    c.target = target;
    m_impl->queue.push_back(c);
    if (target) m_impl->holds.emplace_back(target);
    // Drawing into a canvas changes what its texture shows.
    if (target && target->getTexture()) target->getTexture()->markContentChanged();
}

void Renderer::popRenderTarget() {
    Command c;
    c.kind = Command::Kind::PopTarget;
    m_impl->queue.push_back(c);
}

void Renderer::addClear(const Color4F& color) {
    Command c;
    c.kind = Command::Kind::Clear;
    c.color = color;
    m_impl->queue.push_back(c);
}

void Renderer::addCopy(RenderTarget* from, RenderTarget* to, int x, int y, int w, int h) {
    // A refused copy leaves no trace: no command, no hold and no new content version.
    if (!from || !to || !to->getTexture() || w <= 0 || h <= 0) return;
    Command c;
    c.kind = Command::Kind::Copy;
    c.source = from;
    c.target = to;
    c.rect = Rect(float(x), float(y), float(w), float(h));
    m_impl->queue.push_back(c);
    m_impl->holds.emplace_back(from);
    m_impl->holds.emplace_back(to);
    // The version changes when the copy is queued, not when it is executed, and clearQueue() does
    // not take it back.
    to->getTexture()->markContentChanged();
}

void Renderer::pushScissor(const Rect& worldRect) {
    Command c;
    c.kind = Command::Kind::PushScissor;
    c.rect = worldRect;
    m_impl->queue.push_back(c);
}

void Renderer::popScissor() {
    Command c;
    c.kind = Command::Kind::PopScissor;
    m_impl->queue.push_back(c);
}

void Renderer::render() {
    auto& out = null_backend::log();
    for (const Command& c : m_impl->queue) {
        // The counters follow the merged commands: a run of three quads and a clear add one draw
        // call and three quads, but two entries to the log.
        if (c.kind == Command::Kind::Quads) {
            ++m_drawCalls;
            m_quads += c.quads;
        }
        out.push_back(c);
    }
    m_impl->queue.clear();
    // The holds go last, since dropping them may destroy objects the queue pointed to.
    m_impl->holds.clear();
}

// Every null queue differs from the last, so the director draws (records) every frame.
uint64_t Renderer::getQueueSignature() const {
    // Counted per call rather than per queue, so asking twice about an unchanged queue gives two
    // values. One counter serves all renderers.
    static uint64_t queues = 0;
    return ++queues;
}

void Renderer::endFrame(bool) {}

void Renderer::releaseRetiredStorage() {}

void Renderer::clearQueue() {
    m_impl->queue.clear();
    m_impl->holds.clear();
}

bool Renderer::isQueueEmpty() const { return m_impl->queue.empty(); }

bool Renderer::queueWritesTo(const RenderTarget* target) const {
    for (const Command& c : m_impl->queue) {
        // What a custom command draws is unknown, so it counts as writing to every target. For a
        // copy only the destination matters, not the source.
        if (c.kind == Command::Kind::Custom) return true;
        if ((c.kind == Command::Kind::PushTarget || c.kind == Command::Kind::Copy) && c.target == target)
            return true;
    }
    return false;
}

const float* Renderer::getCurrentProjection() const { return m_impl->projection; }

void Renderer::beginFrame(const Color4F&) {}

void Renderer::setView(View* view) { m_impl->view = view; }

}  // namespace stage
