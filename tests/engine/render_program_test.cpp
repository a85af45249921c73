// Shader programs: uniform values are read when a queued draw executes, compile failures are
// reported with the program's name, the cache replaces by key, and GL errors are logged.
#include <GLES2/gl2.h>

#include "render_support.h"

using namespace stage;
using namespace render_test;

namespace {

// Draws sprites with small custom fragment shaders and reads single pixels of the captured frame,
// so a wrong uniform shows up as a wrong colour. The tests share one path: set values on a
// program, let visit() queue the draw, let render() execute the queue, then capture. Values live
// on the program, not on the sprite or the queued draw, so the order of setting and rendering
// decides what is seen. The remaining tests check object identity, reference counts, logged lines
// and callbacks run from the queue.
const char* const kTintFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 u_tint;
void main() {
    gl_FragColor = u_tint * v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

// Samples a second texture on its own unit, chosen by an int uniform.
const char* const kTwoTextureFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D s_other;
uniform int u_useOther;
uniform float u_scale;
uniform vec2 u_offset;
void main() {
    vec4 own = texture2D(u_texture, v_texCoord);
    vec4 other = texture2D(s_other, v_texCoord);
    vec4 c = u_useOther != 0 ? other : own;
    gl_FragColor = vec4(c.rgb * u_scale + vec3(u_offset, 0.0), c.a);
}
)";

// Gives null when the fragment source does not compile. The name plays no part in the shader; it
// identifies the program in the log.
GLProgram* makeProgram(const char* fragment, const char* name) {
    return GLProgram::createWithSources(GLProgram::standardVertexShaderNoMVP(), fragment, name);
}

// Runs one drawing sequence with or without a flush between two changes of the same uniform, so
// the two tests differ in nothing else.
class UniformTiming : public RenderTest {
protected:
    // Two white sprites with the tint program, side by side; returns the two centre pixels.
    std::pair<uint32_t, uint32_t> draw(bool renderBetween) {
        GLProgram* program = makeProgram(kTintFragment, "tint");
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
        // return a pair.
        EXPECT_NE(program, nullptr);
        Texture2D* white = solidTexture(40, 40, Color4B(255, 255, 255, 255));
        Sprite* first = Sprite::createWithTexture(white);
        Sprite* second = Sprite::createWithTexture(white);
        // The 40-unit sprites cover x 80..120 and 180..220, so neither centre pixel is touched by
        // the other sprite.
        first->setPosition(100, 100);
        second->setPosition(200, 100);
        first->setGLProgram(program);
        second->setGLProgram(program);
        Renderer* r = renderer();
        r->beginFrame(Color4F(0, 0, 0, 1));
        program->setUniformVec4("u_tint", Color4F(1, 0, 0, 1));
        first->visit(r);
        // Empties the queue while the tint is still red. Without it both draws are still waiting
        // when the tint turns green.
        if (renderBetween) r->render();
        program->setUniformVec4("u_tint", Color4F(0, 1, 0, 1));
        second->visit(r);
        r->render();
        ImageRef image(view()->captureFrame());
        return {worldPixel(image.get(), 100, 100), worldPixel(image.get(), 200, 100)};
    }
};

TEST_F(UniformTiming, RenderBetweenDrawsKeepsTheEarlierValue) {
    auto [first, second] = draw(true);
    EXPECT_TRUE(near(first, {255, 0, 0, 255}));
    EXPECT_TRUE(near(second, {0, 255, 0, 255}));
}

// Two sprites sharing a program cannot have different values in one render(): the red set before
// the first visit() is overwritten before either draw runs.
TEST_F(UniformTiming, WithoutRenderBothDrawsSeeTheLastValue) {
    auto [first, second] = draw(false);
    EXPECT_TRUE(near(first, {0, 255, 0, 255}));
    EXPECT_TRUE(near(second, {0, 255, 0, 255}));
}

TEST_F(RenderTest, IntFloatVec2AndSamplerUniformsReachTheShader) {
    GLProgram* program = makeProgram(kTwoTextureFragment, "two textures");
    ASSERT_NE(program, nullptr);
    // The two textures differ in colour, so the pixel tells which sampler was read.
    Texture2D* red = solidTexture(20, 20, Color4B(255, 0, 0, 255));
    Texture2D* blue = solidTexture(20, 20, Color4B(0, 0, 255, 255));
    Sprite* sprite = Sprite::createWithTexture(red);
    sprite->setPosition(50, 50);
    sprite->setGLProgram(program);
    Renderer* r = renderer();

    program->setUniformTexture("s_other", blue);
    program->setUniformInt("u_useOther", 1);
    program->setUniformFloat("u_scale", 0.5f);
    program->setUniformVec2("u_offset", Vec2(0.0f, 1.0f));
    r->beginFrame(Color4F(0, 0, 0, 1));
    sprite->visit(r);
    r->render();
    ImageRef withOther(view()->captureFrame());
    // Blue (0, 0, 1) times 0.5 is (0, 0, 0.5); adding the offset (0, 1) to red and green gives (0,
    // 1, 0.5), which is 0, 255, 128.
    EXPECT_TRUE(near(worldPixel(withOther.get(), 50, 50), {0, 255, 128, 255}));

    // Values persist between frames, so each one has to be set back. An offset left at (0, 1)
    // would turn the red into yellow. The second texture stays set but is not chosen.
    program->setUniformInt("u_useOther", 0);
    program->setUniformFloat("u_scale", 1.0f);
    program->setUniformVec2("u_offset", Vec2(0, 0));
    r->beginFrame(Color4F(0, 0, 0, 1));
    sprite->visit(r);
    r->render();
    ImageRef own(view()->captureFrame());
    EXPECT_TRUE(near(worldPixel(own.get(), 50, 50), {255, 0, 0, 255}));
}

// Programs of the same sources share one linked GL program but never each other's values: each
// draw shows its own program's tint, in one batch, across frames, and after another one is gone.
TEST_F(RenderTest, ProgramsOfTheSameSourcesKeepTheirOwnUniformValues) {
    RefPtr<GLProgram> red(makeProgram(kTintFragment, "red"));
    RefPtr<GLProgram> green(makeProgram(kTintFragment, "green"));
    ASSERT_TRUE(red && green);
    // One GL program has a single set of uniform values, so each object's own values have to be
    // sent again when drawing switches between them.
    EXPECT_EQ(red->getProgram(), green->getProgram()) << "one linked program for both";
    red->setUniformVec4("u_tint", Color4F(1, 0, 0, 1));
    green->setUniformVec4("u_tint", Color4F(0, 1, 0, 1));
    Texture2D* white = solidTexture(40, 40, Color4B(255, 255, 255, 255));
    // One white texture for all three leaves the program as the only difference between
    // neighbouring draws, and makes each pixel equal its tint.
    Sprite* sprites[3] = {Sprite::createWithTexture(white), Sprite::createWithTexture(white),
                          Sprite::createWithTexture(white)};
    // Red comes back after green: its value was not changed in between, yet the linked program
    // holds green's by then.
    GLProgram* order[3] = {red.get(), green.get(), red.get()};
    for (int i = 0; i < 3; ++i) {
        sprites[i]->setPosition(100.0f + 100.0f * float(i), 100);
        sprites[i]->setGLProgram(order[i]);
    }
    auto drawAll = [&] {
        renderer()->beginFrame(Color4F(0, 0, 0, 1));
        for (Sprite* sprite : sprites) sprite->visit(renderer());
        renderer()->render();
        return ImageRef(view()->captureFrame());
    };
    // The second frame sets no uniforms, so it starts from whatever the first left in the linked
    // program.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        ImageRef image = drawAll();
        EXPECT_TRUE(near(worldPixel(image.get(), 100, 100), {255, 0, 0, 255}));
        EXPECT_TRUE(near(worldPixel(image.get(), 200, 100), {0, 255, 0, 255}));
        EXPECT_TRUE(near(worldPixel(image.get(), 300, 100), {255, 0, 0, 255}));
    }

    // The last to send its values goes; a new program of the same sources starts from its own.
    sprites[1]->setGLProgram(red.get());
    green = nullptr;
    RefPtr<GLProgram> blue(makeProgram(kTintFragment, "blue"));
    ASSERT_TRUE(blue);
    blue->setUniformVec4("u_tint", Color4F(0, 0, 1, 1));
    sprites[2]->setGLProgram(blue.get());
    // The sprites now use red, red and blue, so neither the old green at 200 nor the old red at
    // 300 may show.
    ImageRef image = drawAll();
    EXPECT_TRUE(near(worldPixel(image.get(), 200, 100), {255, 0, 0, 255}));
    EXPECT_TRUE(near(worldPixel(image.get(), 300, 100), {0, 0, 255, 255}));
}

TEST_F(RenderTest, UndeclaredUniformIsIgnored) {
    GLProgram* program = makeProgram(kTintFragment, "tint");
    ASSERT_NE(program, nullptr);
    EXPECT_FALSE(program->hasUniform("v_solid_rate"));
    EXPECT_TRUE(program->hasUniform("u_tint"));
    // Cleared before the setters run, so the empty log at the end covers both the ignored calls
    // and the draw.
    clearLog();
    program->setUniformFloat("v_solid_rate", 2.0f);
    program->setUniformTexture("v_missing", solidTexture(2, 2, Color4B(1, 2, 3, 255)));
    program->setUniformVec4("u_tint", Color4F(1, 1, 1, 1));
    Sprite* sprite = Sprite::createWithTexture(solidTexture(10, 10, Color4B(0, 0, 255, 255)));
    sprite->setGLProgram(program);
    sprite->setPosition(30, 30);
    renderer()->beginFrame(Color4F(0, 0, 0, 1));
    sprite->visit(renderer());
    renderer()->render();
    EXPECT_EQ(checkGLError(__FILE__, "undeclared uniform", __LINE__), 0u);
    ImageRef image(view()->captureFrame());
    // A white tint leaves the blue texel as it is, which shows that the valid uniform set after
    // the two unknown ones still arrived.
    EXPECT_TRUE(near(worldPixel(image.get(), 30, 30), {0, 0, 255, 255}));
    EXPECT_TRUE(logLines().empty());
}

TEST_F(RenderTest, CompileFailureIsLoggedWithTheProgramName) {
    clearLog();
    GLProgram* broken = makeProgram("void main() { gl_FragColor = undefined_thing; }", "brokenBrush");
    EXPECT_EQ(broken, nullptr);
    // Exactly one line: a failure must be neither silent nor reported twice under the name.
    EXPECT_EQ(countLogged("brokenBrush"), 1);
}

TEST_F(RenderTest, ProgramCacheReplacesUnderTheSameKey) {
    GLProgramCache* cache = GLProgramCache::getInstance();
    // Held by a RefPtr so that its count can still be read after the cache has dropped it.
    RefPtr<GLProgram> first = makeProgram(kTintFragment, "first");
    GLProgram* second = makeProgram(kTintFragment, "second");
    cache->addGLProgram(first.get(), "brushKey");
    // Taken after the first add, so it includes the cache's own reference.
    const unsigned held = first->getReferenceCount();
    cache->addGLProgram(second, "brushKey");
    EXPECT_EQ(cache->getGLProgram("brushKey"), second);
    EXPECT_EQ(first->getReferenceCount(), held - 1);  // the cache let go of the old one
    EXPECT_NE(cache->getStandardProgram(), nullptr);
    EXPECT_EQ(cache->getStandardProgram(), cache->getGLProgram(GLProgramCache::kPositionTextureColorNoMVP));
    // Adding null under a key leaves nothing to be found there, so the lookup gives null.
    cache->addGLProgram(nullptr, "brushKey");
    EXPECT_EQ(cache->getGLProgram("brushKey"), nullptr);
}

TEST_F(RenderTest, CheckGLErrorLogsTheCodeAndWhere) {
    clearLog();
    // Shows that no earlier error is pending, so the one found later comes from the glEnable
    // below.
    EXPECT_EQ(checkGLError("painter.cpp", "loadShader", 12), 0u);
    EXPECT_TRUE(logLines().empty());
    // An invalid enum provokes GL_INVALID_ENUM (0x0500).
    renderer()->addCustom([] { glEnable(0xFFFF); });
    renderer()->render();
    EXPECT_EQ(checkGLError("painter.cpp", "loadShader", 12), 0x0500u);
    ASSERT_EQ(logLines().size(), 1u);
    // The code is padded to four hex digits, followed by the three arguments in the order file,
    // function, line.
    EXPECT_EQ(logLines()[0], "OpenGL error 0x0500 in painter.cpp loadShader 12");
}

TEST_F(RenderTest, CustomCommandRunsInQueueOrderWithTheTargetsProjection) {
    Renderer* r = renderer();
    std::vector<int> order;
    float projectionX = 0;
    // The callbacks capture locals by reference, so these must outlive render().
    r->addCustom([&] { order.push_back(1); });
    Sprite* s = Sprite::createWithTexture(solidTexture(4, 4, Color4B(255, 255, 255, 255)));
    s->visit(r);
    r->addCustom([&] {
        order.push_back(2);
        projectionX = r->getCurrentProjection()[0];
    });
    EXPECT_TRUE(order.empty());  // nothing runs before render()
    r->render();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // The first matrix element is the x scale: kWidth units map onto clip space from -1 to 1, a
    // length of 2. The variable starts at 0, so a callback that did not run would fail here too.
    EXPECT_FLOAT_EQ(projectionX, 2.0f / kWidth);
    EXPECT_TRUE(r->isQueueEmpty());
}

}  // namespace
