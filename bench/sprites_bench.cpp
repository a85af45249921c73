// One frame of 1000 alpha-blended 64x64 sprites from one texture at 640x960, headless, drawn
// three ways: through our nodes and renderer, through SDL's own SDL_Renderer (the peer a
// developer would reach for), and as one prebuilt vertex buffer with one raw GL draw (the
// limit). Each frame clears, draws and waits for the pixels with glFinish.
//
// All three sample the texture with nearest filtering: the sprites sit 1:1 on whole pixels, so
// the picture is the same under either filter, nearest is SDL_Renderer's default, and software
// GL's cost differs a lot between the two filters, which would compare filters, not renderers.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "stage.h"

using namespace stage;

namespace {

constexpr int kFrameW = 640, kFrameH = 960, kSpriteSize = 64;

// A soft disc, straight alpha: every sprite really blends.
std::vector<uint8_t> discPixels() {
    std::vector<uint8_t> px(kSpriteSize * kSpriteSize * 4);
    for (int y = 0; y < kSpriteSize; ++y)
        for (int x = 0; x < kSpriteSize; ++x) {
            const float dx = x + 0.5f - kSpriteSize / 2.0f, dy = y + 0.5f - kSpriteSize / 2.0f;
            const float d = std::sqrt(dx * dx + dy * dy) / (kSpriteSize / 2.0f);
            const float a = d >= 1 ? 0 : 1 - d * d;
            uint8_t* p = &px[size_t(y * kSpriteSize + x) * 4];
            p[0] = uint8_t(255 - x * 2);
            p[1] = uint8_t(80 + y * 2);
            p[2] = 200;
            p[3] = uint8_t(std::lround(a * 255));
        }
    return px;
}

// Sprite centres spread over the frame the same way for every variant.
Vec2 spriteCentre(int i) {
    return Vec2(float(32 + (i * 97) % (kFrameW - 64)), float(32 + (i * 61) % (kFrameH - 64)));
}

GLView* ourView() {
    static GLView* view = [] {
        Director* director = Director::getInstance();
        GLView* existing = director->getOpenGLView();
        if (existing && existing->getFrameSize() == Size(kFrameW, kFrameH)) return existing;
        if (existing) SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
        GLView* v = GLView::create("bench", kFrameW, kFrameH, true);
        if (!v) return v;
        v->setDesignResolutionSize(kFrameW, kFrameH, ResolutionPolicy::NO_BORDER);
        Director::getInstance()->setOpenGLView(v);
        return v;
    }();
    return view;
}

void BM_SpritesBatched(benchmark::State& state) {
    GLView* view = ourView();
    if (!view) {
        state.SkipWithError("no GL view");
        return;
    }
    view->makeCurrent();
    const int n = int(state.range(0));
    std::vector<uint8_t> px = discPixels();
    Image image;
    image.initWithRawData(px.data(), kSpriteSize, kSpriteSize, false);
    RefPtr<Texture2D> texture;
    texture = new Texture2D();
    texture->release();
    texture->initWithImage(&image);
    texture->setAliasTexParameters();
    RefPtr<Scene> scene = Scene::create();
    for (int i = 0; i < n; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture.get());
        sprite->setPosition(spriteCentre(i));
        scene->addChild(sprite);
    }
    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->resetCounters();
    for (auto _ : state) {
        renderer->beginFrame(Color4F(0.1f, 0.1f, 0.1f, 1));
        scene->visit(renderer, AffineTransform::IDENTITY);
        renderer->render();
        glFinish();
    }
    state.counters["draws/frame"] =
        benchmark::Counter(double(renderer->getDrawCallCount()) / double(state.iterations()));
    AutoreleasePool::getInstance()->clear();
}

void BM_SpritesSdlRenderer(benchmark::State& state) {
    if (!ourView()) {  // starts SDL video on the same (offscreen) driver
        state.SkipWithError("no GL view");
        return;
    }
    static SDL_Window* window = nullptr;
    static SDL_Renderer* sdl = nullptr;
    if (!sdl) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        window = SDL_CreateWindow("sdl bench", 0, 0, kFrameW, kFrameH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!sdl) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        SDL_RendererInfo info;
        SDL_GetRendererInfo(sdl, &info);
        std::fprintf(stderr, "SDL_Renderer driver: %s\n", info.name);
    }
    const int n = int(state.range(0));
    std::vector<uint8_t> px = discPixels();
    SDL_Texture* texture =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSpriteSize, kSpriteSize);
    SDL_UpdateTexture(texture, nullptr, px.data(), kSpriteSize * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    std::vector<SDL_Rect> rects(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const Vec2 c = spriteCentre(i);
        // SDL counts rows from the top.
        rects[size_t(i)] = SDL_Rect{int(c.x) - 32, kFrameH - int(c.y) - 32, kSpriteSize, kSpriteSize};
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, 26, 26, 26, 255);
        SDL_RenderClear(sdl);
        for (const SDL_Rect& r : rects) SDL_RenderCopy(sdl, texture, nullptr, &r);
        SDL_RenderFlush(sdl);  // SDL's context is current now
        glFinish();
    }
    SDL_DestroyTexture(texture);
    ourView()->makeCurrent();
}

const char* const kRawVertex = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
varying vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position / vec2(320.0, 480.0) - 1.0, 0.0, 1.0);
    v_texCoord = a_texCoord;
}
)";

const char* const kRawFragment = R"(
precision mediump float;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord); }
)";

GLuint compileRaw(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

void BM_SpritesRawGL(benchmark::State& state) {
    GLView* view = ourView();
    if (!view) {
        state.SkipWithError("no GL view");
        return;
    }
    view->makeCurrent();
    const int n = int(state.range(0));
    GLuint program = glCreateProgram();
    GLuint vs = compileRaw(GL_VERTEX_SHADER, kRawVertex), fs = compileRaw(GL_FRAGMENT_SHADER, kRawFragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_texCoord");
    glLinkProgram(program);

    // Premultiplied texture, as ours.
    std::vector<uint8_t> px = discPixels();
    for (size_t i = 0; i < px.size(); i += 4)
        for (int c = 0; c < 3; ++c) px[i + c] = uint8_t((px[i + c] * px[i + 3] + 127) / 255);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSpriteSize, kSpriteSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 px.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    for (int i = 0; i < n; ++i) {
        const Vec2 c = spriteCentre(i);
        const float x0 = c.x - 32, x1 = c.x + 32, y0 = c.y - 32, y1 = c.y + 32;
        const float quad[16] = {x0, y1, 0, 0, x0, y0, 0, 1, x1, y1, 1, 0, x1, y0, 1, 1};
        vertices.insert(vertices.end(), quad, quad + 16);
        const uint16_t v = uint16_t(i * 4);
        const uint16_t idx[6] = {
            v, uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 3), uint16_t(v + 2), uint16_t(v + 1)};
        indices.insert(indices.end(), idx, idx + 6);
    }
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kFrameW, kFrameH);
    glDisable(GL_SCISSOR_TEST);
    for (auto _ : state) {
        glClearColor(0.1f, 0.1f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glDisableVertexAttribArray(2);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
        glDrawElements(GL_TRIANGLES, GLsizei(n * 6), GL_UNSIGNED_SHORT, nullptr);
        glFinish();
    }
    glDeleteBuffers(2, buffers);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
}

}  // namespace

// Software GL shares the machine's cores with everything else running; with repetitions, the
// minimum is the figure least disturbed by other load. The CPU column is the whole process,
// GL's rasteriser threads included: the work a frame costs, whatever else the machine does.
double minimum(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_SpritesBatched)
    ->Arg(1000)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", minimum);
BENCHMARK(BM_SpritesSdlRenderer)
    ->Arg(1000)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", minimum);
BENCHMARK(BM_SpritesRawGL)
    ->Arg(1000)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", minimum);
