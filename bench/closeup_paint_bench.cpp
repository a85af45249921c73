// The painting figures through the real close-up: the make screen, finger 1 in close-up, gel
// polish chosen from the category list, at a phone's frame size.
// - BM_PaintStroke/closeup/<size>: a finger stroke of 64 touch points over the nail through the
//   view's touch input (the polish canvas's own listener queues each dab; the frame executes
//   them), then one frame of the close-up and glFinish. Each iteration also draws the same
//   dabs the raw GL way into a twin of the canvas, then the same frame showing the twin in the
//   canvas's place: "raw_p50_ms", the limit, measured alternately with the game's strokes so
//   that a change in the machine's load reaches both alike.
// - BM_PaintStrokeRawGL/closeup/<size>: the same dabs into the nail's canvas with the same
//   shaders, textures and uniform values, in one raw GL draw, then the same frame, on its own.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "Depends/Scribble/Scribble.h"
#include "Depends/Scribble/ScribbleShaders.h"
#include "Depends/Scribble/ScribbleShape.h"
#include "Depends/Scribble/ScrribbleTouchShapeNode.h"
#include "bench_game.h"
#include "bench_suites.h"
#include "frame_stats.h"
#include "layer/GameLayer.h"
#include "layer/NailNode.h"
#include "layer/SingleFingerBase.h"
#include "stage.h"

namespace bench {

namespace {

constexpr int kStrokePoints = 64;

// The dabs the touch path paints for a stroke, in the canvas picture's coordinates: a dab at the
// first point, each move from the new point back towards the previous one a quarter brush
// apart, a dab at the last point; dabs off the canvas are skipped.
std::vector<stage::Vec2> canvasDabs(ScrribbleTouchShapeNode* polish, const std::vector<stage::Vec2>& path) {
    Scribble* painter = polish->getScribble();
    stage::Sprite* brush = painter->getBrush();
    const double width = double(brush->getContentSize().width) * double(brush->getScaleX());
    const float step = float(std::max(1.0, std::floor(width / 4.0)));
    std::vector<stage::Vec2> world{path.front()};
    for (size_t i = 1; i < path.size(); ++i) {
        const std::vector<stage::Vec2> segment = Scribble::interpolate(path[i], path[i - 1], step);
        world.insert(world.end(), segment.begin(), segment.end());
    }
    world.push_back(path.back());
    stage::Sprite* picture = polish->getCanvas()->getSprite();
    const stage::Rect bounds(stage::Vec2::ZERO, picture->getContentSize());
    std::vector<stage::Vec2> dabs;
    for (const stage::Vec2& p : world) {
        const stage::Vec2 q = picture->convertToNodeSpace(p);
        if (bounds.containsPoint(q)) dabs.push_back(q);
    }
    return dabs;
}

// The close-up with gel polish ready to paint, the nail's polish canvas, the stroke's touch
// path and the dabs it paints.
struct CloseUp {
    GameBench game;
    ScrribbleTouchShapeNode* polish = nullptr;
    std::vector<stage::Vec2> path, dabs;

    CloseUp(int width, int height) : game(width, height) {
        GameLayer* layer = game.ok() ? game.showPolishCloseUp() : nullptr;
        if (!layer) return;
        polish = layer->getWorkspace()->getNail(1)->getPolishNode();
        path = game.strokeOnCurrentNail(kStrokePoints);
        if (!path.empty()) dabs = canvasDabs(polish, path);
    }
};

}  // namespace

// What a stroke draws for undo besides its dabs: the copy of the polish the history takes
// before the first dab is a plain GPU copy, no quad, and the step borrows the rectangle the
// dabs touched from that copy until it is read back between frames, no quad either.
constexpr size_t kStrokeCopyQuads = 0;

namespace {

GLuint compile(GLenum kind, const std::string& source) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

struct RawVertex {
    float x, y, u, v;
};

// Copies a float or int uniform's value from the painter's program into ours.
void copyUniform(GLuint from, GLuint to, const char* name, GLenum type) {
    const GLint src = glGetUniformLocation(from, name), dst = glGetUniformLocation(to, name);
    if (src < 0 || dst < 0) return;
    if (type == GL_INT) {
        GLint v = 0;
        glGetUniformiv(from, src, &v);
        glUniform1i(dst, v);
    } else {
        GLfloat v[4] = {0, 0, 0, 0};
        glGetUniformfv(from, src, v);
        if (type == GL_FLOAT) glUniform1f(dst, v[0]);
        if (type == GL_FLOAT_VEC2) glUniform2f(dst, v[0], v[1]);
        if (type == GL_FLOAT_VEC4) glUniform4f(dst, v[0], v[1], v[2], v[3]);
    }
}

// The stroke's dabs in one raw GL draw with the painter's own shaders, textures and uniform
// values, into a canvas the size of the nail's: the limit the game's stroke is held against.
// Made after one real stroke, so the painter's program holds the values a stroke uses.
class RawStroke {
public:
    RawStroke(ScrribbleTouchShapeNode* polish, const std::vector<stage::Vec2>& dabs) {
        auto* painter = static_cast<ScribbleShape*>(polish->getScribble());
        stage::Sprite* brush = painter->getBrush();
        if (!brush->getGLProgram() || !painter->Scribble::getTarget() || !painter->getShape()) {
            m_error = "the painter has no program or pictures";
            return;
        }
        m_program = glCreateProgram();
        GLuint vs = compile(GL_VERTEX_SHADER, ScribbleShaders::kPainterVertex);
        GLuint fs = compile(GL_FRAGMENT_SHADER, ScribbleShaders::kShapeFragment);
        glAttachShader(m_program, vs);
        glAttachShader(m_program, fs);
        glBindAttribLocation(m_program, 0, "a_position");
        glBindAttribLocation(m_program, 1, "a_color");
        glBindAttribLocation(m_program, 2, "a_texCoord");
        glLinkProgram(m_program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint linked = 0;
        glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
        if (!linked) {
            m_error = "the raw dab program did not link";
            return;
        }
        const GLuint real = brush->getGLProgram()->getProgram();
        stage::RenderTexture* canvas = polish->getCanvas();
        m_width = canvas->getPixelsWide();
        m_height = canvas->getPixelsHigh();
        glUseProgram(m_program);
        const float projection[16] = {
            2.0f / float(m_width), 0, 0, 0, 0, 2.0f / float(m_height), 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
        glUniformMatrix4fv(glGetUniformLocation(m_program, "u_PMatrix"), 1, GL_FALSE, projection);
        glUniform1i(glGetUniformLocation(m_program, "s_texture_brush"), 1);
        glUniform1i(glGetUniformLocation(m_program, "s_texture_target"), 2);
        glUniform1i(glGetUniformLocation(m_program, "s_texture_shape"), 3);
        copyUniform(real, m_program, "v_texSize_brush", GL_FLOAT_VEC2);
        copyUniform(real, m_program, "f_alpha_value_brush", GL_FLOAT);
        copyUniform(real, m_program, "v_texSize_target", GL_FLOAT_VEC2);
        copyUniform(real, m_program, "f_alpha_value_target", GL_FLOAT);
        copyUniform(real, m_program, "v_solid_brush", GL_INT);
        copyUniform(real, m_program, "v_texSize_shape", GL_FLOAT_VEC2);
        copyUniform(real, m_program, "v_color_target", GL_FLOAT_VEC4);
        copyUniform(real, m_program, "v_taret_type_color", GL_INT);
        copyUniform(real, m_program, "v_targetOrigin", GL_FLOAT_VEC2);
        m_brushTexture = brush->getTexture()->getName();
        m_targetTexture = painter->Scribble::getTarget()->getTexture()->getName();
        m_shapeTexture = painter->getShape()->getTexture()->getName();
        m_blend = brush->getBlendFunc();
        glGenBuffers(1, &m_vbo);
        // The brush quad of each dab, as the painter lays it.
        const float bw = brush->getContentSize().width, bh = brush->getContentSize().height;
        m_halfW = bw * std::fabs(brush->getScaleX()) / 2;
        m_halfH = bh * std::fabs(brush->getScaleY()) / 2;
        m_dabs = dabs;
        m_vertices.reserve(dabs.size() * 6);
    }
    ~RawStroke() {
        if (m_vbo) glDeleteBuffers(1, &m_vbo);
        if (m_program) glDeleteProgram(m_program);
    }
    RawStroke(const RawStroke&) = delete;
    RawStroke& operator=(const RawStroke&) = delete;

    const char* error() const { return m_error; }

    // Lays the vertices of every dab and draws them into the canvas's framebuffer.
    void draw(stage::RenderTexture* canvas) {
        m_vertices.clear();
        for (const stage::Vec2& q : m_dabs) {
            const float x0 = q.x - m_halfW, x1 = q.x + m_halfW, y0 = q.y - m_halfH, y1 = q.y + m_halfH;
            const RawVertex tl{x0, y1, 0, 0}, bl{x0, y0, 0, 1};
            const RawVertex tr{x1, y1, 1, 0}, br{x1, y0, 1, 1};
            for (const RawVertex& v : {tl, bl, tr, br, tr, bl}) m_vertices.push_back(v);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, canvas->getFramebuffer());
        glViewport(0, 0, m_width, m_height);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(m_blend.src, m_blend.dst);
        glUseProgram(m_program);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, m_brushTexture);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, m_targetTexture);
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, m_shapeTexture);
        glActiveTexture(GL_TEXTURE0);
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_vertices.size() * sizeof(RawVertex)), m_vertices.data(),
                     GL_STREAM_DRAW);
        const GLsizei stride = sizeof(RawVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(RawVertex, x)));
        glDisableVertexAttribArray(1);
        glVertexAttrib4f(1, 1, 1, 1, 1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(RawVertex, u)));
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(m_vertices.size()));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

private:
    const char* m_error = nullptr;
    GLuint m_program = 0, m_vbo = 0;
    GLuint m_brushTexture = 0, m_targetTexture = 0, m_shapeTexture = 0;
    stage::BlendFunc m_blend;
    int m_width = 0, m_height = 0;
    float m_halfW = 0, m_halfH = 0;
    std::vector<stage::Vec2> m_dabs;
    std::vector<RawVertex> m_vertices;
};

}  // namespace

void paintStrokeCloseUp(benchmark::State& state, int width, int height) {
    CloseUp closeUp(width, height);
    if (!closeUp.polish) {
        state.SkipWithError("the close-up could not be built");
        return;
    }
    GameBench& game = closeUp.game;
    const std::vector<stage::Vec2>& path = closeUp.path;
    const std::vector<stage::Vec2>& dabs = closeUp.dabs;
    stage::Renderer* renderer = game.director()->getRenderer();

    // One stroke outside the timing to check that every dab really draws.
    renderer->render();
    renderer->resetCounters();
    game.stroke(path);
    renderer->render();
    // Besides the copies it takes for undo (kStrokeCopyQuads quads), a stroke is a quad per dab.
    const size_t quads = renderer->getQuadCount();
    if (quads < dabs.size() || quads > dabs.size() + kStrokeCopyQuads) {
        state.SkipWithError("the stroke did not paint a quad per dab");
        return;
    }
    game.frame();

    // The raw stroke goes into a twin of the nail's canvas, holding the same pixels, so neither
    // stroke's dabs land in the other's canvas (the history would see the raw dabs as changes
    // from outside and copy the whole canvas again). The raw side's frame shows the twin in the
    // canvas's place: a frame that shows a canvas painted just before waits for that painting
    // on software GL, and the raw side pays that as the game's stroke does.
    stage::RenderTexture* canvas = closeUp.polish->getCanvas();
    stage::RefPtr<stage::RenderTexture> twin =
        stage::RenderTexture::create(canvas->getPixelsWide(), canvas->getPixelsHigh());
    if (!twin || !twin->copyFrom(canvas)) {
        state.SkipWithError("no twin of the nail's canvas");
        return;
    }
    twin->setPosition(canvas->getPosition());
    twin->getSprite()->setBlendFunc(canvas->getSprite()->getBlendFunc());
    twin->setVisible(false);
    closeUp.polish->addChild(twin.get(), canvas->getLocalZOrder());
    const auto show = [&](stage::RenderTexture* shown) {
        canvas->setVisible(shown == canvas);
        twin->setVisible(shown == twin.get());
    };
    renderer->render();
    RawStroke raw(closeUp.polish, dabs);
    if (raw.error()) {
        state.SkipWithError(raw.error());
        return;
    }

    // Each iteration is a game stroke and its frame, then the raw stroke and the same frame:
    // both sides see the same load on the machine, so their ratio holds while it changes. Two
    // frames between them, untimed, take the history's packing of the stroke (it reads the
    // stroke's copy back once drawn, then packs it, a step per frame), which the raw side's
    // frame would otherwise be charged with.
    std::vector<double> ms, rawMs;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        game.stroke(path);
        game.frame();
        glFinish();
        ms.push_back(millisecondsSince(start));
        state.SetIterationTime(ms.back() / 1000);
        game.frames(2);
        glFinish();

        show(twin.get());
        start = Clock::now();
        raw.draw(twin.get());
        game.frame();
        glFinish();
        rawMs.push_back(millisecondsSince(start));
        show(canvas);
    }
    twin->removeFromParent();
    state.counters["dabs"] = double(dabs.size());
    state.counters["p50_ms"] = percentile(ms, 50);
    state.counters["raw_p50_ms"] = percentile(rawMs, 50);
}

void paintStrokeRawGLCloseUp(benchmark::State& state, int width, int height) {
    CloseUp closeUp(width, height);
    if (!closeUp.polish) {
        state.SkipWithError("the close-up could not be built");
        return;
    }
    GameBench& game = closeUp.game;
    const std::vector<stage::Vec2>& path = closeUp.path;
    const std::vector<stage::Vec2>& dabs = closeUp.dabs;
    game.stroke(path);
    game.frame();
    RawStroke raw(closeUp.polish, dabs);
    if (raw.error()) {
        state.SkipWithError(raw.error());
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        raw.draw(closeUp.polish->getCanvas());
        game.frame();
        glFinish();
        ms.push_back(millisecondsSince(start));
        state.SetIterationTime(ms.back() / 1000);
    }
    state.counters["dabs"] = double(dabs.size());
    state.counters["p50_ms"] = percentile(ms, 50);
}

}  // namespace bench
