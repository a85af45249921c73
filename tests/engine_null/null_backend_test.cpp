// The null backend: a frame of the running scene is recorded command by command, and the
// process that runs these tests has no GL library and no window.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "stage.h"
#include "stage/renderer/null/recorder.h"
#include "support/headless.h"

using namespace stage;
using null_backend::Command;

namespace {

// Checks rendering by its command list rather than by pixels: a test clears the list, draws, then
// reads executed() for the kind, target, texture or quad count of the entries. Without the clear,
// earlier drawing could be counted too. drawNow shows up in the list at once, nodes in the scene
// after step(). Other tests look up a program's uniforms and search the process's mapped files.
class NullBackend : public test_support::HeadlessTest {};

TEST_F(NullBackend, AFrameRecordsTheSceneInDrawingOrder) {
    RenderTexture* canvas = RenderTexture::create(64, 32);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->getPixelsWide(), 64);
    scene()->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 100, 100));
    scene()->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 50, 50));
    scene()->addChild(canvas);
    scene()->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 20, 20));

    null_backend::clearExecuted();
    // Needs no step(): one quad draw between a push and a pop of the canvas's target makes the 3
    // commands.
    canvas->drawNow({LayerColor::create(Color4B(0, 255, 0, 255), 10, 10)});
    const auto& painted = null_backend::executed();
    ASSERT_EQ(painted.size(), 3u);
    EXPECT_EQ(painted[0].kind, Command::Kind::PushTarget);
    EXPECT_EQ(painted[0].target, canvas->getRenderTarget());
    EXPECT_EQ(painted[1].kind, Command::Kind::Quads);
    EXPECT_EQ(painted[2].kind, Command::Kind::PopTarget);

    null_backend::clearExecuted();
    step();
    const auto& frame = null_backend::executed();
    // The two flat layers share a draw; the canvas's picture is a draw of its own texture,
    // between them and the last layer.
    ASSERT_EQ(frame.size(), 3u);
    EXPECT_EQ(frame[0].kind, Command::Kind::Quads);
    EXPECT_EQ(frame[0].quads, 2u);
    EXPECT_EQ(frame[1].texture, canvas->getTexture());
    EXPECT_EQ(frame[1].quads, 1u);
    // Same texture as the first draw, yet a separate command: joining the two would paint the last
    // layer beneath the canvas's picture.
    EXPECT_EQ(frame[2].texture, frame[0].texture);
    EXPECT_TRUE(director()->getRenderer()->isQueueEmpty());
}

TEST_F(NullBackend, ACanvasCopyIsOneCommandInQueueOrderAndChangesOnlyItsDestination) {
    RenderTexture* source = RenderTexture::create(40, 30);
    RenderTexture* copy = RenderTexture::create(40, 30);
    ASSERT_TRUE(source && copy);
    const uint64_t sourceVersion = source->getTexture()->getContentVersion();
    const uint64_t copyVersion = copy->getTexture()->getContentVersion();
    null_backend::clearExecuted();
    // The rectangle ends at x 24 and y 13, inside the 40 x 30 canvases, so the copy is accepted.
    ASSERT_TRUE(copy->copyFrom(source, 4, 3, 20, 10));
    EXPECT_NE(copy->getTexture()->getContentVersion(), copyVersion);  // what shows the copy redraws
    EXPECT_EQ(source->getTexture()->getContentVersion(), sourceVersion);
    source->drawNow({LayerColor::create(Color4B(0, 255, 0, 255), 10, 10)});
    const auto& run = null_backend::executed();
    ASSERT_EQ(run.size(), 4u);
    EXPECT_EQ(run[0].kind, Command::Kind::Copy);
    EXPECT_EQ(run[0].source, source->getRenderTarget());
    EXPECT_EQ(run[0].target, copy->getRenderTarget());
    EXPECT_EQ(run[0].rect.origin, Vec2(4, 3));
    EXPECT_EQ(run[0].rect.size, Size(20, 10));
    EXPECT_EQ(run[1].kind, Command::Kind::PushTarget);  // the drawing after it comes after it
    // A refused copy queues nothing.
    null_backend::clearExecuted();
    // 30 + 20 = 50 runs past the width of 40, so this is refused although the height fits.
    EXPECT_FALSE(copy->copyFrom(source, 30, 0, 20, 10));
    // Flushes the queue, so an empty list means nothing was queued, not merely that nothing had
    // run yet.
    director()->getRenderer()->render();
    EXPECT_TRUE(null_backend::executed().empty());
}

TEST_F(NullBackend, ProgramsKnowTheUniformsTheirSourcesDeclare) {
    GLProgram* program = GLProgram::createWithSources(
        GLProgram::standardVertexShaderNoMVP(),
        "precision mediump float; uniform sampler2D u_texture; uniform vec2 u_offset;\n"
        "uniform lowp float u_alpha[4];\nvoid main() {}\n",
        "test");
    ASSERT_NE(program, nullptr);
    // The fragment source does not declare this one, so it has to come from the vertex shader.
    EXPECT_TRUE(program->hasUniform("u_PMatrix"));
    EXPECT_TRUE(program->hasUniform("u_offset"));
    // Found by its bare name, despite the lowp before its type and the [4] after it.
    EXPECT_TRUE(program->hasUniform("u_alpha"));
    EXPECT_FALSE(program->hasUniform("u_missing"));
    program->setUniformVec2("u_missing", Vec2(1, 2));  // a no-op, as on GL
}

TEST(NullBackendProcess, LoadsNoGLLibrary) {
    std::ifstream maps("/proc/self/maps");
    ASSERT_TRUE(maps.good());
    std::string line;
    while (std::getline(maps, line)) {
        // The dot in "libGL." lets it match libGL.so but not longer names such as
        // libGLdispatch.so.
        for (const char* library : {"libGLES", "libGL.", "libGLX", "libEGL", "libgallium", "_dri.so"}) {
            EXPECT_EQ(line.find(library), std::string::npos) << line;
        }
    }
}

}  // namespace
