// BM_PhotoSave/<size>: saving the show screen's photo as the screen does it, after its picture
// is drawn into a frame-sized canvas: read the canvas back, flip it into image orientation,
// encode the JPEG and write it into the album folder. The drawing itself is timed apart
// (draw_ms), as it is part of the frame the button is pressed in, not of the saving.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "CFSystemFunction.h"
#include "bench_game.h"
#include "bench_suites.h"
#include "frame_stats.h"
#include "framework/DisplayMetrics.h"
#include "layer/ShareLayer.h"
#include "stage.h"

namespace bench {

namespace {

// What the show screen draws into its photo: itself without its buttons, scaled so that a
// design unit is a photo pixel of the frame.
void drawPhoto(ShareLayer* share, stage::RenderTexture* canvas) {
    const int fw = canvas->getPixelsWide(), fh = canvas->getPixelsHigh();
    const stage::Vec2 position = share->getPosition(), anchor = share->getAnchorPoint();
    const bool ignore = share->isIgnoreAnchorPointForPosition();
    share->getStudioRoot()->setVisible(false);
    share->setScale(fw / pavoFramework::SCREEN_SIZE.width);
    share->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
    share->setIgnoreAnchorPointForPosition(false);
    share->setPosition(stage::Vec2(fw / 2.0f, fh / 2.0f));
    stage::Renderer* renderer = stage::Director::getInstance()->getRenderer();
    canvas->begin();
    share->visit(renderer);
    canvas->end();
    renderer->render();
    share->setScale(1);
    share->getStudioRoot()->setVisible(true);
    share->setAnchorPoint(anchor);
    share->setIgnoreAnchorPointForPosition(ignore);
    share->setPosition(position);
}

}  // namespace

void photoSave(benchmark::State& state, int width, int height) {
    GameBench game(width, height);
    ShareLayer* share = game.ok() ? game.showShare() : nullptr;
    if (!share) {
        state.SkipWithError("the show screen could not be built");
        return;
    }
    game.wait(1.0f);  // stars in the picture
    stage::RefPtr<stage::RenderTexture> canvas = stage::RenderTexture::create(width, height);
    if (!canvas) {
        state.SkipWithError("no canvas");
        return;
    }
    std::vector<double> drawMs, saveMs;
    bool saved = true;
    for (auto _ : state) {
        const Clock::time_point drawStart = Clock::now();
        drawPhoto(share, canvas.get());
        glFinish();
        drawMs.push_back(millisecondsSince(drawStart));

        const Clock::time_point start = Clock::now();
        stage::Image* picture = canvas->newImage(true);
        bool ok = false;
        if (picture) {
            CFSystemFunction().saveToAlbum(
                picture, [&ok](bool success) { ok = success; }, ShareLayer::kAlbumName);
            picture->release();
        }
        const double ms = millisecondsSince(start);
        saved = saved && ok;
        saveMs.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    if (!saved) state.SkipWithError("a photo was not saved");
    state.counters["p50_ms"] = percentile(saveMs, 50);
    state.counters["p99_ms"] = percentile(saveMs, 99);
    state.counters["draw_ms"] = percentile(drawMs, 50);
}

}  // namespace bench
