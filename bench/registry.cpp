// Registers the benchmarks of bench_suites.h, one frame size after the other (see there why).
#include <string>

#include "bench_suites.h"

namespace bench {

namespace {

constexpr int kFrames = 480;  // eight seconds of play per view
constexpr int kStrokes = 200;
constexpr int kPhotos = 30;
constexpr int kGalleryVisits = 3;
constexpr int kIdleSeconds = 5;
constexpr int kOpenings = 10;

struct FrameSize {
    int width, height;
    bool photo;  // the photo figure is asked for at 1080 x 1920 only
};

const FrameSize kSizes[] = {{720, 1280, false}, {1080, 1920, true}};

// A fixed iteration count switches off the library's own search for one. With manual time the
// result is only what a body passes to SetIterationTime, as screenOpen does, so set-up inside the
// loop is not counted.
template <typename Fn>
void add(const std::string& name, int iterations, Fn fn) {
    benchmark::RegisterBenchmark(name.c_str(), fn)
        ->Iterations(iterations)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// Registered from a static initialiser, as BENCHMARK() does.
const bool registered = [] {
    for (const FrameSize& size : kSizes) {
        const int w = size.width, h = size.height;
        const std::string name = std::to_string(w) + "x" + std::to_string(h);
        // The bodies run long after this loop has ended, so each lambda captures its size, view or
        // screen by value; a reference would dangle.
        add("BM_PaintStroke/closeup/" + name, kStrokes,
            [w, h](benchmark::State& state) { paintStrokeCloseUp(state, w, h); });
        add("BM_PaintStrokeRawGL/closeup/" + name, kStrokes,
            [w, h](benchmark::State& state) { paintStrokeRawGLCloseUp(state, w, h); });
        for (const std::string& view : frameViews()) {
            add("BM_Frame/" + view + "/" + name, kFrames,
                [view, w, h](benchmark::State& state) { frameBenchmark(state, view, w, h); });
        }
        // 720x1280 gets these two, and 1080x1920 gets the two in the else branch.
        if (!size.photo) {
            add("BM_StrokeSnapshot/" + name, 60, [w, h](benchmark::State& s) { strokeSnapshot(s, w, h); });
            add("BM_UndoRedo/" + name, 60, [w, h](benchmark::State& s) { undoRedo(s, w, h); });
        } else {
            add("BM_SaveFrames/" + name, 8, [w, h](benchmark::State& s) { saveFrames(s, w, h); });
            add("BM_HistoryMemory/" + name, 1, [w, h](benchmark::State& s) { historyMemory(s, w, h); });
        }
        if (size.photo) {
            add("BM_PhotoSave/" + name, kPhotos, [w, h](benchmark::State& state) { photoSave(state, w, h); });
            for (bool cold : {true, false}) {
                // The std::string comes first because two char pointers cannot be added. The names
                // read BM_GalleryOpen/cold/1080x1920, then the same with warm.
                add(std::string("BM_GalleryOpen/") + (cold ? "cold/" : "warm/") + name, kGalleryVisits,
                    [cold, w, h](benchmark::State& state) { galleryOpen(state, cold, w, h); });
            }
            // screenOpenings() builds its list on the first call, so it is ready here whatever
            // order the static initialisers run in. Its four screens at kOpenings each make 40
            // timed openings.
            for (const std::string& screen : screenOpenings()) {
                add("BM_ScreenOpen/" + screen + "/" + name, kOpenings,
                    [screen, w, h](benchmark::State& state) { screenOpen(state, screen, w, h); });
            }
            add("BM_IdleSecond/hand/" + name, kIdleSeconds,
                [w, h](benchmark::State& state) { idleSecond(state, w, h); });
        }
    }
    // The value only gives the constant something to be initialised from; the registering is a
    // side effect of running the lambda once.
    return true;
}();

}  // namespace

}  // namespace bench
