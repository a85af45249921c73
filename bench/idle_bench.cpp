// BM_IdleSecond/hand/<size>: what a second of the hand view costs when nothing on it changes,
// against a second in which every frame is drawn. The CPU time is the whole process's (the GL
// driver's rasterizer threads included), after glFinish, so work left to the driver counts.
// Counters: idle_cpu_ms and drawn_cpu_ms per second of frames, and the share of idle frames
// that were left standing (1 when the view is truly still).
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <ctime>

#include "bench_game.h"
#include "bench_suites.h"
#include "stage.h"

namespace bench {

namespace {

constexpr int kFramesPerSecond = 60;

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The CPU time of one second of frames, drawn or left standing as the director decides.
double secondOfFrames(GameBench& game, bool skipUnchanged) {
    game.director()->setSkipUnchangedFrames(skipUnchanged);
    glFinish();
    const double start = processCpuMs();
    game.frames(kFramesPerSecond);
    glFinish();
    return processCpuMs() - start;
}

}  // namespace

void idleSecond(benchmark::State& state, int width, int height) {
    GameBench game(width, height);
    if (!game.ok() || !game.showDecorate()) {  // a nail made: no hints left moving
        state.SkipWithError("the hand view could not be built");
        return;
    }
    game.wait(3);  // the view's entrance animations are over
    double idle = 0, drawn = 0, seconds = 0;
    unsigned skipped = 0;
    for (auto _ : state) {
        const unsigned skippedBefore = game.director()->getSkippedFrames();
        const double idleMs = secondOfFrames(game, true);
        skipped += game.director()->getSkippedFrames() - skippedBefore;
        const double drawnMs = secondOfFrames(game, false);
        idle += idleMs;
        drawn += drawnMs;
        seconds += 1;
        state.SetIterationTime((idleMs + drawnMs) / 1000);
    }
    game.director()->setSkipUnchangedFrames(false);
    if (seconds > 0) {
        state.counters["idle_cpu_ms"] = idle / seconds;
        state.counters["drawn_cpu_ms"] = drawn / seconds;
        state.counters["skipped_share"] = double(skipped) / (seconds * kFramesPerSecond);
    }
}

}  // namespace bench
