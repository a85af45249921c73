// One finger stroke of polish on a nail, headless, two ways:
// - BM_PaintStroke: through the nail's polish canvas (ScrribbleTouchShapeNode) as real touches
//   arrive, one begin, 62 moves of 8 units and one end with the 32-unit brush: 64 dabs, queued
//   as they arrive and executed with the frame;
// - BM_PaintStrokeRawGL: the same 64 dabs with the same shaders in one raw GL draw: the limit;
// - BM_PaintStrokeRawGLPerDab: the same 64 dabs in raw GL as one draw each, the uniforms set
//   again before each: the driver's own cost of a draw per dab, as painting once drew.
// Both then draw the nail on a 640 x 960 frame and wait for the pixels with glFinish.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Depends/Scribble/ScribbleShaders.h"
#include "layer/NailNode.h"
#include "stage.h"

using namespace stage;

namespace {

constexpr int kFrameW = 640, kFrameH = 960;
constexpr int kNailW = 220, kNailH = 320, kBrush = 32;
const Vec2 kNailCentre(320, 480);
const Vec2 kCanvasOrigin(kNailCentre.x - kNailW / 2.0f, kNailCentre.y - kNailH / 2.0f);

GLView* benchView() {
    Director* director = Director::getInstance();
    if (GLView* existing = director->getOpenGLView()) return existing;
    GLView* view = GLView::create("paint bench", kFrameW, kFrameH, true);
    if (!view) return nullptr;
    view->setDesignResolutionSize(kFrameW, kFrameH, ResolutionPolicy::NO_BORDER);
    director->setOpenGLView(view);
    // Views made later share this one's textures, buffers and programs.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    return view;
}

template <typename Fn>
void writePicture(const std::filesystem::path& path, int w, int h, Fn colour) {
    std::filesystem::create_directories(path.parent_path());
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color4B c = colour(x, y);
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    Image image;
    image.initWithRawData(rgba.data(), w, h, false);
    image.saveToFile(path.string());
}

// 0 outside, 1 inside, a one-pixel soft edge.
float ellipseCover(int x, int y, int w, int h) {
    const float dx = (x + 0.5f - w / 2.0f) / (w / 2.0f), dy = (y + 0.5f - h / 2.0f) / (h / 2.0f);
    const float d = std::sqrt(dx * dx + dy * dy);
    const float edge = 2.0f / float(w);
    return d >= 1 ? 0 : d <= 1 - edge ? 1 : (1 - d) / edge;
}

// The pictures the nail asks for, in a folder of their own that is put first in the search.
class BenchPictures {
public:
    BenchPictures() {
        std::string pattern = (std::filesystem::temp_directory_path() / "paint-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        m_root = pattern;
        const auto nail = [](int x, int y) {
            return Color4B(240, 200, 190, uint8_t(std::lround(255 * ellipseCover(x, y, kNailW, kNailH))));
        };
        const auto disc = [](int x, int y) {
            return Color4B(255, 255, 255, uint8_t(std::lround(255 * ellipseCover(x, y, kBrush, kBrush))));
        };
        writePicture(m_root / "gelnail/nail/0.png", kNailW, kNailH, nail);
        writePicture(m_root / "gelnail/nail/0_1.png", kNailW, kNailH, [](int x, int y) {
            return x > 60 && x < 80 && y > 40 && y < 140 ? Color4B(255, 255, 255, 120) : Color4B(0, 0, 0, 0);
        });
        writePicture(m_root / "pen/solid_32.png", kBrush, kBrush, disc);
        writePicture(m_root / "pen/solid_brush.png", kBrush, kBrush, disc);
        writePicture(m_root / "gelnail/nail_polish1/0.png", kNailW, kNailH, [](int x, int y) {
            return Color4B(uint8_t(200 + x / 8), uint8_t(30 + y / 4), 120, 255);
        });
        FileUtils::getInstance()->addSearchPath(m_root.string(), true);
    }
    ~BenchPictures() {
        std::error_code ec;
        if (!m_root.empty()) std::filesystem::remove_all(m_root, ec);
    }
    bool ok() const { return !m_root.empty(); }

private:
    std::filesystem::path m_root;
};

// The finger's path: a serpentine of 62 moves of 8 units inside the nail. Each move paints one
// dab, so with the begin and the end the stroke has 64.
std::vector<Vec2> fingerPath() {
    std::vector<Vec2> path;
    Vec2 p = kCanvasOrigin + Vec2(50, 60);
    path.push_back(p);
    int dir = 1, along = 0;
    while (path.size() < 63) {
        if (along == 15) {
            p.y += 8;
            along = 0;
            dir = -dir;
        } else {
            p.x += 8.0f * float(dir);
            ++along;
        }
        path.push_back(p);
    }
    return path;
}

// Loading a brush logs a warning each time; the figures should not scroll away under them.
struct QuietLog {
    LogHook previous = setLogHook([](const std::string&) {});
    ~QuietLog() { setLogHook(previous); }
};

// A running scene holding one nail with a polish chosen.
struct NailScene {
    RefPtr<Scene> scene;
    NailNode* nail = nullptr;

    bool build() {
        scene = Scene::create();
        nail = NailNode::create("gelnail/nail/0.png");
        if (!nail) return false;
        nail->setPosition(kNailCentre);
        scene->addChild(nail);
        nail->setPolishTarget("gelnail/nail_polish1/0.png");
        Director* director = Director::getInstance();
        if (director->getRunningScene())
            director->replaceScene(scene.get());
        else
            director->runWithScene(scene.get());
        director->mainLoop(1.0f / 60);  // the scene is running and its listeners registered
        return director->getRunningScene() == scene.get();
    }

    void composite() {
        Renderer* renderer = Director::getInstance()->getRenderer();
        renderer->beginFrame(Color4F(0.2f, 0.2f, 0.2f, 1));
        scene->visit(renderer, AffineTransform::IDENTITY);
        renderer->render();
        glFinish();
    }
};

void strokeThroughTouches(EventDispatcher* dispatcher, const std::vector<Vec2>& path) {
    dispatcher->dispatchTouchesBegan({{0, path.front()}});
    for (size_t i = 1; i < path.size(); ++i) dispatcher->dispatchTouchesMoved({{0, path[i]}});
    dispatcher->dispatchTouchesEnded({{0, path.back()}});
}

// The dab points the touch path produces: the begin, each move from the new point back towards
// the old one, and the end.
std::vector<Vec2> dabPoints(const std::vector<Vec2>& path) {
    std::vector<Vec2> dabs{path.front()};
    for (size_t i = 1; i < path.size(); ++i) {
        const std::vector<Vec2> segment = Scribble::interpolate(path[i], path[i - 1], kBrush / 4.0f);
        dabs.insert(dabs.end(), segment.begin(), segment.end());
    }
    dabs.push_back(path.back());
    return dabs;
}

void BM_PaintStroke(benchmark::State& state) {
    if (!benchView()) {
        state.SkipWithError("no GL view");
        return;
    }
    benchView()->makeCurrent();
    QuietLog quiet;
    BenchPictures pictures;
    NailScene nail;
    if (!pictures.ok() || !nail.build()) {
        state.SkipWithError("the nail could not be built");
        return;
    }
    const std::vector<Vec2> path = fingerPath();
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    Renderer* renderer = Director::getInstance()->getRenderer();

    // One stroke outside the timing to check that the dabs really land.
    renderer->render();
    renderer->resetCounters();
    strokeThroughTouches(dispatcher, path);
    renderer->render();
    const unsigned int dabs = renderer->getQuadCount();
    if (dabs != dabPoints(path).size()) {
        state.SkipWithError("the stroke did not paint a quad per dab");
        return;
    }

    for (auto _ : state) {
        strokeThroughTouches(dispatcher, path);
        nail.composite();
    }
    state.counters["dabs"] = double(dabs);
    Director::getInstance()->reset();
    AutoreleasePool::getInstance()->clear();
}

GLuint compile(GLenum kind, const std::string& source) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

struct RawVertex {
    float x, y;
    float u, v;
};

// perDab: the same dabs as one draw each, the uniforms set again before each draw: the driver's
// own cost of a draw per dab, with no engine in between.
void paintStrokeRawGL(benchmark::State& state, bool perDab) {
    if (!benchView()) {
        state.SkipWithError("no GL view");
        return;
    }
    benchView()->makeCurrent();
    QuietLog quiet;
    BenchPictures pictures;
    NailScene nail;
    if (!pictures.ok() || !nail.build()) {
        state.SkipWithError("the nail could not be built");
        return;
    }

    // The nail's own painter shaders.
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, ScribbleShaders::kPainterVertex));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, ScribbleShaders::kShapeFragment));
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_color");
    glBindAttribLocation(program, 2, "a_texCoord");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        state.SkipWithError("the raw dab program did not link");
        return;
    }

    ScrribbleTouchShapeNode* polish = nail.nail->getPolishNode();
    Texture2D* brush = polish->getScribble()->getBrush()->getTexture();
    Texture2D* shape = polish->getScribble()->getShape()->getTexture();
    Texture2D* target = Director::getInstance()->getTextureCache()->addImage("gelnail/nail_polish1/0.png");
    RenderTexture* canvas = polish->getCanvas();

    glUseProgram(program);
    const float projection[16] = {2.0f / kNailW, 0, 0, 0, 0, 2.0f / kNailH, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(program, "u_PMatrix"), 1, GL_FALSE, projection);
    glUniform1i(glGetUniformLocation(program, "s_texture_brush"), 1);
    glUniform1i(glGetUniformLocation(program, "s_texture_target"), 2);
    glUniform1i(glGetUniformLocation(program, "s_texture_shape"), 3);
    glUniform2f(glGetUniformLocation(program, "v_texSize_brush"), kBrush, kBrush);
    glUniform2f(glGetUniformLocation(program, "v_texSize_target"), kNailW, kNailH);
    glUniform2f(glGetUniformLocation(program, "v_texSize_shape"), kNailW, kNailH);
    glUniform1f(glGetUniformLocation(program, "f_alpha_value_brush"), 0);
    glUniform1i(glGetUniformLocation(program, "v_solid_brush"), 1);
    glUniform1i(glGetUniformLocation(program, "v_taret_type_color"), 0);
    // The shape lies exactly on the canvas: its top-left corner is the canvas's.
    const GLint origin = glGetUniformLocation(program, "v_targetOrigin");
    glUniform2f(origin, 0, float(kNailH));
    GLuint vbo = 0;
    glGenBuffers(1, &vbo);

    const std::vector<Vec2> dabs = dabPoints(fingerPath());
    std::vector<RawVertex> vertices;
    vertices.reserve(dabs.size() * 6);
    for (auto _ : state) {
        // Laid out per stroke, as the touch path computes each dab's place.
        vertices.clear();
        for (const Vec2& point : dabs) {
            const Vec2 q = point - kCanvasOrigin;
            const float x0 = q.x - kBrush / 2.0f, x1 = q.x + kBrush / 2.0f;
            const float y0 = q.y - kBrush / 2.0f, y1 = q.y + kBrush / 2.0f;
            const RawVertex tl{x0, y1, 0, 0}, bl{x0, y0, 0, 1};
            const RawVertex tr{x1, y1, 1, 0}, br{x1, y0, 1, 1};
            for (const RawVertex& v : {tl, bl, tr, br, tr, bl}) vertices.push_back(v);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, canvas->getFramebuffer());
        glViewport(0, 0, kNailW, kNailH);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, brush->getName());
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, target->getName());
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, shape->getName());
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
        if (perDab) {
            for (size_t i = 0; i < dabs.size(); ++i) {
                glUniform2f(origin, 0, float(kNailH));
                glDrawArrays(GL_TRIANGLES, GLint(i * 6), 6);
            }
        } else {
            glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
        }
        nail.composite();
    }
    state.counters["dabs"] = double(dabs.size());
    glDeleteBuffers(1, &vbo);
    glDeleteProgram(program);
    Director::getInstance()->reset();
    AutoreleasePool::getInstance()->clear();
}

void BM_PaintStrokeRawGL(benchmark::State& state) { paintStrokeRawGL(state, false); }
void BM_PaintStrokeRawGLPerDab(benchmark::State& state) { paintStrokeRawGL(state, true); }

}  // namespace

BENCHMARK(BM_PaintStroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintStrokeRawGL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintStrokeRawGLPerDab)->Unit(benchmark::kMillisecond);
