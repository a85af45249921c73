// BM_Frame/<view>/<size>: frames of the real game's screens, headless, at a phone's frame sizes.
// A frame is one Director::mainLoop (events, scheduler, visit, render, present) and glFinish, so
// its time is the time until its pixels exist.
//
// Each benchmark also measures its limit in the same run: raw GL clearing the screen and drawing
// as many full-screen layers as the view's frame fills (the renderer's pixel count divided by
// the screen's pixels), with no engine at all. Blocks of ten limit frames are interleaved with
// the view's frames, so both see the same machine (the figures drift from run to run).
//
// The layers are the fill the scene asks for (every quad whole, as it was queued); the limit
// draws that many. The renderer leaves out the transparent margins of pictures, so what GL
// fills for the view (drawn_layers) is less: the limit stays what the machine needs for the
// scene as it is made.
//
// Counters: p50_ms and p99_ms of the view's frames, limit_p50_ms and limit_p99_ms of the limit's,
// layers, drawn_layers, draws per frame, and the operator-new calls per frame (mean and worst):
// a steady view should make none.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "bench_game.h"
#include "bench_suites.h"
#include "frame_stats.h"
#include "layer/GameLayer.h"
#include "raw_layers.h"
#include "stage.h"
#include "stage/renderer/render_target.h"

namespace bench {

namespace {

constexpr int kLayerProbeFrames = 30;
constexpr int kLimitBlock = 10;

struct ViewSetup {
    const char* name;
    std::function<bool(GameBench&)> build;
    // Views that change over time are built again after this many frames (0: never). The stars
    // of the show screen burst for 2.5 s and fade; the screen is left and entered again.
    int rebuildEvery = 0;
    std::function<bool(GameBench&)> rebuild;
};

const std::vector<ViewSetup>& views() {
    static const std::vector<ViewSetup> list = {
        {"home", [](GameBench& g) { return g.showHome(); }, 0, nullptr},
        // The nail made to reach the hand is saved for resume a moment later; that one save
        // frame (BM_SaveFrames measures it) is let by before the steady frames are counted.
        {"hand",
         [](GameBench& g) {
             return g.showHand() != nullptr && (g.wait(GameLayer::kAutosaveDelay + 0.5f), true);
         },
         0, nullptr},
        {"closeup", [](GameBench& g) { return g.showCloseUp() != nullptr; }, 0, nullptr},
        {"decorate", [](GameBench& g) { return g.showDecorate() != nullptr; }, 0, nullptr},
        {"show", [](GameBench& g) { return g.showShare() != nullptr && (g.wait(0.2f), true); }, 120,
         [](GameBench& g) { return g.reshowShare() != nullptr && (g.wait(0.2f), true); }},
        {"gallery", [](GameBench& g) { return showGallery(g); }, 0, nullptr},
    };
    return list;
}

void runFrames(benchmark::State& state, const ViewSetup& setup, int width, int height) {
    GameBench game(width, height);
    if (!game.ok()) {
        state.SkipWithError("no GL view");
        return;
    }
    if (!setup.build(game)) {
        state.SkipWithError("the view could not be built");
        return;
    }
    RawLayers raw(width, height);
    if (!raw.ok()) {
        state.SkipWithError("the raw GL program did not link");
        return;
    }
    stage::Renderer* renderer = game.director()->getRenderer();

    // How much the view fills, averaged over a few frames.
    renderer->resetCounters();
    game.frames(kLayerProbeFrames);
    const double layers = renderer->getPixelCount() / kLayerProbeFrames / (double(width) * height);
    const double drawnLayers = renderer->getDrawnPixelCount() / kLayerProbeFrames / (double(width) * height);
    const double draws = double(renderer->getDrawCallCount()) / kLayerProbeFrames;
    for (int i = 0; i < kLimitBlock; ++i) raw.frame(layers);
    game.view()->makeCurrent();
    glFinish();

    std::vector<double> frameMs, limitMs;
    const size_t frames = size_t(state.max_iterations);
    frameMs.reserve(frames + 1);
    limitMs.reserve(frames + kLimitBlock);
    uint64_t allocations = 0, worstAllocations = 0;
    // GLIMMERLY_BENCH_TRACE_ALLOCS=1 prints the call stack of every allocation of one frame.
    const bool traceFrame = std::getenv("GLIMMERLY_BENCH_TRACE_ALLOCS") != nullptr;
    int sinceBuild = 0;
    for (auto _ : state) {
        if (setup.rebuildEvery > 0 && sinceBuild >= setup.rebuildEvery) {
            if (!setup.rebuild(game)) {
                state.SkipWithError("the view could not be built again");
                return;
            }
            sinceBuild = 0;
            // Building the view again queued frames of GL work of its own; they are not this
            // frame's.
            game.view()->makeCurrent();
            glFinish();
        }
        const uint64_t before = allocationCount();
        if (traceFrame && frameMs.size() == frames / 2) traceAllocations(true);
        const Clock::time_point start = Clock::now();
        game.frame();
        glFinish();
        const double ms = millisecondsSince(start);
        traceAllocations(false);
        const uint64_t made = allocationCount() - before;
        allocations += made;
        worstAllocations = std::max(worstAllocations, made);
        frameMs.push_back(ms);
        state.SetIterationTime(ms / 1000);
        ++sinceBuild;

        if (frameMs.size() % kLimitBlock == 0) {
            for (int i = 0; i < kLimitBlock; ++i) {
                const Clock::time_point rawStart = Clock::now();
                raw.frame(layers);
                limitMs.push_back(millisecondsSince(rawStart));
            }
        }
    }
    const double n = double(frameMs.size());
    state.counters["p50_ms"] = percentile(frameMs, 50);
    state.counters["p99_ms"] = percentile(frameMs, 99);
    state.counters["limit_p50_ms"] = percentile(limitMs, 50);
    state.counters["limit_p99_ms"] = percentile(limitMs, 99);
    state.counters["layers"] = layers;
    state.counters["drawn_layers"] = drawnLayers;
    state.counters["draws"] = draws;
    state.counters["allocs_per_frame"] = n > 0 ? double(allocations) / n : 0;
    state.counters["allocs_worst"] = double(worstAllocations);
    // What the view keeps in graphics memory: cached pictures and live canvases.
    state.counters["texture_cache_mib"] = double(game.director()->getTextureCache()->getBytes()) / (1 << 20);
    state.counters["canvas_mib"] = double(stage::RenderTarget::getLiveBytes()) / (1 << 20);
}

}  // namespace

const std::vector<std::string>& frameViews() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const ViewSetup& setup : views()) list.push_back(setup.name);
        return list;
    }();
    return names;
}

void frameBenchmark(benchmark::State& state, const std::string& view, int width, int height) {
    for (const ViewSetup& setup : views()) {
        if (view == setup.name) {
            runFrames(state, setup, width, height);
            return;
        }
    }
    state.SkipWithError("no such view");
}

}  // namespace bench
