// BM_ScreenOpen/<screen>/<size>: from the touch that asks for a screen (the release of a tap) to
// the end of the first frame that shows it (glFinish included): down, one frame, then the
// release and frames until the screen is there. Each sample starts from a freshly built screen before it.
//   play       the home screen's play button -> the make screen (with the pictures the loading
//              screen decodes ahead)
//   nail       a nail on the hand -> its close-up
//   jewellery  the ring button on the hand -> the ring and bracelet panel
//   next       "next" in the jewellery view -> the show screen
// Counters: p50_ms and p99_ms of the samples, frames until shown.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "bench_game.h"
#include "bench_suites.h"
#include "frame_stats.h"
#include "layer/GameLayer.h"
#include "layer/HomeLayer.h"
#include "layer/PalmLayer.h"
#include "layer/PicturesAhead.h"
#include "layer/ShareLayer.h"
#include "layer/SingleFingerBase.h"
#include "stage.h"

namespace bench {

namespace {

constexpr int kMostFrames = 120;  // a screen that has not shown after two seconds never will

struct Opening {
    const char* name;
    // Builds the screen before and returns what the child taps; null when it could not.
    std::function<stage::Node*(GameBench&)> before;
    std::function<bool(GameBench&)> shown;
};

const std::vector<Opening>& openings() {
    static const std::vector<Opening> list = {
        {"play",
         [](GameBench& g) -> stage::Node* {
             // As after the loading screen, which has the next screens' pictures decoded ahead.
             g.director()->getTextureCache()->addImages(picturesAhead());
             HomeLayer* home = g.showHome() ? runningLayer<HomeLayer>() : nullptr;
             return home ? stage::ui::seekWidgetByName(home->getStudioRoot(), HomeLayer::kPlayButton)
                         : nullptr;
         },
         [](GameBench&) { return runningLayer<GameLayer>() != nullptr; }},
        {"nail",
         [](GameBench& g) -> stage::Node* {
             GameLayer* game = g.showHand();
             return game && game->getPalm() ? game->getPalm()->getNailByType(1) : nullptr;
         },
         [](GameBench& g) {
             SingleFingerBase* ws = g.game() ? g.game()->getWorkspace() : nullptr;
             return ws && ws->isVisible() && ws->getCurrentFinger() == 1;
         }},
        {"jewellery",
         [](GameBench& g) -> stage::Node* {
             GameLayer* game = g.showHand();
             return game ? game->getUIChildByName("public_btn_ring") : nullptr;
         },
         [](GameBench& g) {
             return g.game() && g.game()->getDecorateLayer() && g.game()->getDecorateLayer()->isVisible();
         }},
        {"next",
         [](GameBench& g) -> stage::Node* {
             GameLayer* game = g.showDecorate();
             if (!game) return nullptr;
             g.wait(0.6f);  // the view's buttons take touches again after their debounce
             return stage::ui::seekWidgetByName(game->getDecorateLayer(), "public_btn_next");
         },
         [](GameBench&) { return runningLayer<ShareLayer>() != nullptr; }},
    };
    return list;
}

}  // namespace

const std::vector<std::string>& screenOpenings() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const Opening& o : openings()) list.push_back(o.name);
        return list;
    }();
    return names;
}

void screenOpen(benchmark::State& state, const std::string& screen, int width, int height) {
    const Opening* opening = nullptr;
    for (const Opening& o : openings())
        if (screen == o.name) opening = &o;
    GameBench game(width, height);
    if (!opening || !game.ok()) {
        state.SkipWithError("no such screen, or no GL view");
        return;
    }
    std::vector<double> ms;
    int frames = 0;
    for (auto _ : state) {
        stage::Node* button = opening->before(game);
        if (!button) {
            state.SkipWithError("the screen before could not be built");
            return;
        }
        const stage::Vec2 at = GameBench::centreOf(button);
        game.down(at);
        game.frame();
        glFinish();
        // Buttons answer on release: the release is the touch that asks for the screen.
        const Clock::time_point start = Clock::now();
        game.up(at);
        frames = 0;
        do {
            game.frame();
            ++frames;
        } while (!opening->shown(game) && frames < kMostFrames);
        glFinish();
        ms.push_back(millisecondsSince(start));
        state.SetIterationTime(ms.back() / 1000);
        if (frames >= kMostFrames) {
            state.SkipWithError("the screen never showed");
            return;
        }
    }
    state.counters["p50_ms"] = percentile(ms, 50);
    state.counters["p99_ms"] = percentile(ms, 99);
    state.counters["frames"] = double(frames);
}

}  // namespace bench
