// The painting figures through the real close-up: the make screen, finger 1 in close-up, gel
// polish chosen from the category list, at a phone's frame size.
// - BM_PaintStroke/closeup/<size>: a finger stroke of 64 touch points over the nail through the
//   view's touch input (the polish canvas's own listener queues each dab; the frame executes
//   them), then one frame of the close-up and glFinish.
// - BM_PaintStrokeRawGL/closeup/<size>: the same dabs into the same canvas with the same
//   shaders, textures and uniform values, in one raw GL draw, then the same frame: the limit.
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

// The close-up with gel polish ready to paint, and the nail's polish canvas.
struct CloseUp {
    GameBench game;
    ScrribbleTouchShapeNode* polish = nullptr;

    CloseUp(int width, int height) : game(width, height) {
        GameLayer* layer = game.ok() ? game.showPolishCloseUp() : nullptr;
        if (layer) polish = layer->getWorkspace()->getNail(1)->getPolishNode();
    }
};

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

}  // namespace

// What a stroke draws for undo besides its dabs: the copy of the polish the history takes
// before the first dab is a plain GPU copy, no quad; at the end the rectangle the dabs touched
// is copied out of it by drawing it into a small canvas, one quad.
constexpr size_t kStrokeCopyQuads = 1;

void paintStrokeCloseUp(benchmark::State& state, int width, int height) {
    CloseUp closeUp(width, height);
    if (!closeUp.polish) {
        state.SkipWithError("the close-up could not be built");
        return;
    }
    GameBench& game = closeUp.game;
    const std::vector<stage::Vec2> path = game.strokeOnCurrentNail(kStrokePoints);
    const size_t dabs = canvasDabs(closeUp.polish, path).size();
    stage::Renderer* renderer = game.director()->getRenderer();

    // One stroke outside the timing to check that every dab really draws.
    renderer->render();
    renderer->resetCounters();
    game.stroke(path);
    renderer->render();
    // Besides the copies it takes for undo (kStrokeCopyQuads quads), a stroke is a quad per dab.
    const size_t quads = renderer->getQuadCount();
    if (quads < dabs || quads > dabs + kStrokeCopyQuads) {
        state.SkipWithError("the stroke did not paint a quad per dab");
        return;
    }
    game.frame();

    std::vector<double> ms;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        game.stroke(path);
        game.frame();
        glFinish();
        ms.push_back(millisecondsSince(start));
        state.SetIterationTime(ms.back() / 1000);
    }
    state.counters["dabs"] = double(dabs);
    state.counters["p50_ms"] = percentile(ms, 50);
}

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

}  // namespace

void paintStrokeRawGLCloseUp(benchmark::State& state, int width, int height) {
    CloseUp closeUp(width, height);
    if (!closeUp.polish) {
        state.SkipWithError("the close-up could not be built");
        return;
    }
    GameBench& game = closeUp.game;
    ScrribbleTouchShapeNode* polish = closeUp.polish;
    auto* painter = static_cast<ScribbleShape*>(polish->getScribble());
    stage::Sprite* brush = painter->getBrush();
    stage::RenderTexture* canvas = polish->getCanvas();
    const std::vector<stage::Vec2> path = game.strokeOnCurrentNail(kStrokePoints);
    const std::vector<stage::Vec2> dabs = canvasDabs(polish, path);
    // One real stroke first, so the painter's program holds the values a stroke uses.
    game.stroke(path);
    game.frame();
    if (!brush->getGLProgram() || !painter->Scribble::getTarget() || !painter->getShape()) {
        state.SkipWithError("the painter has no program or pictures");
        return;
    }

    // The painter's own shaders.
    GLuint program = glCreateProgram();
    GLuint vs = compile(GL_VERTEX_SHADER, ScribbleShaders::kPainterVertex);
    GLuint fs = compile(GL_FRAGMENT_SHADER, ScribbleShaders::kShapeFragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_color");
    glBindAttribLocation(program, 2, "a_texCoord");
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        state.SkipWithError("the raw dab program did not link");
        return;
    }
    const GLuint real = brush->getGLProgram()->getProgram();
    const int cw = canvas->getPixelsWide(), ch = canvas->getPixelsHigh();
    glUseProgram(program);
    const float projection[16] = {
        2.0f / float(cw), 0, 0, 0, 0, 2.0f / float(ch), 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(program, "u_PMatrix"), 1, GL_FALSE, projection);
    glUniform1i(glGetUniformLocation(program, "s_texture_brush"), 1);
    glUniform1i(glGetUniformLocation(program, "s_texture_target"), 2);
    glUniform1i(glGetUniformLocation(program, "s_texture_shape"), 3);
    copyUniform(real, program, "v_texSize_brush", GL_FLOAT_VEC2);
    copyUniform(real, program, "f_alpha_value_brush", GL_FLOAT);
    copyUniform(real, program, "v_texSize_target", GL_FLOAT_VEC2);
    copyUniform(real, program, "f_alpha_value_target", GL_FLOAT);
    copyUniform(real, program, "v_solid_brush", GL_INT);
    copyUniform(real, program, "v_texSize_shape", GL_FLOAT_VEC2);
    copyUniform(real, program, "v_color_target", GL_FLOAT_VEC4);
    copyUniform(real, program, "v_taret_type_color", GL_INT);
    copyUniform(real, program, "v_targetOrigin", GL_FLOAT_VEC2);
    const GLuint brushTexture = brush->getTexture()->getName();
    const GLuint targetTexture = painter->Scribble::getTarget()->getTexture()->getName();
    const GLuint shapeTexture = painter->getShape()->getTexture()->getName();
    const stage::BlendFunc blend = brush->getBlendFunc();
    GLuint vbo = 0;
    glGenBuffers(1, &vbo);

    // The brush quad of each dab, as the painter lays it.
    const float bw = brush->getContentSize().width, bh = brush->getContentSize().height;
    const float hw = bw * std::fabs(brush->getScaleX()) / 2, hh = bh * std::fabs(brush->getScaleY()) / 2;
    std::vector<RawVertex> vertices;
    vertices.reserve(dabs.size() * 6);
    std::vector<double> ms;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        vertices.clear();
        for (const stage::Vec2& q : dabs) {
            const float x0 = q.x - hw, x1 = q.x + hw, y0 = q.y - hh, y1 = q.y + hh;
            const RawVertex tl{x0, y1, 0, 0}, bl{x0, y0, 0, 1};
            const RawVertex tr{x1, y1, 1, 0}, br{x1, y0, 1, 1};
            for (const RawVertex& v : {tl, bl, tr, br, tr, bl}) vertices.push_back(v);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, canvas->getFramebuffer());
        glViewport(0, 0, cw, ch);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(blend.src, blend.dst);
        glUseProgram(program);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, brushTexture);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, targetTexture);
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, shapeTexture);
        glActiveTexture(GL_TEXTURE0);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(RawVertex)), vertices.data(),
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
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        game.frame();
        glFinish();
        ms.push_back(millisecondsSince(start));
        state.SetIterationTime(ms.back() / 1000);
    }
    state.counters["dabs"] = double(dabs.size());
    state.counters["p50_ms"] = percentile(ms, 50);
    glDeleteBuffers(1, &vbo);
    glDeleteProgram(program);
}

}  // namespace bench
