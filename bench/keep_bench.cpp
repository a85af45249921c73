// The figures of undo and resume, on the real make screen:
// - BM_StrokeSnapshot/<size>: what recording a stroke adds to its end: the touch-up of a
//   64-point stroke over the nail with the history listening, minus the same touch-up with the
//   history's stroke listener taken off (p50 of each).
// - BM_UndoRedo/<size>: an undo or redo of a stroke that covered the nail, through the make
//   screen (the press queues its GPU work), and the frame that shows it, with glFinish.
// - BM_SaveFrames/<size>: frames of the hand view while the makeover (every nail painted) is
//   saved again and again: the frame that reads the canvases back and the ones while the
//   worker encodes and writes; the worst of them must stay under 33 ms.
// - BM_HistoryMemory/<size>: the whole history after 30 nail-covering strokes on every nail
//   and 30 apply-to-all steps, packed: the counter "mib" (limit 48 MiB).
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "Depends/Scribble/ScrribbleTouchShapeNode.h"
#include "bench_game.h"
#include "bench_suites.h"
#include "frame_stats.h"
#include "layer/GameLayer.h"
#include "layer/MakeoverHistory.h"
#include "layer/MakeoverStore.h"
#include "layer/NailNode.h"
#include "layer/PalmLayer.h"
#include "layer/SingleFingerBase.h"
#include "stage.h"

namespace bench {

namespace {

// A stroke through touches without its last touch, and the touch-up timed alone.
double timedStrokeEnd(GameBench& game, const std::vector<stage::Vec2>& path) {
    game.down(path.front());
    for (size_t i = 1; i < path.size(); ++i) game.move(path[i]);
    const Clock::time_point start = Clock::now();
    game.up(path.back());
    const double ms = millisecondsSince(start);
    game.frame();
    return ms;
}

// Paints the whole of the current nail with a colour: rows 6 units apart.
void coverNail(GameBench& game, int colour) {
    SingleFingerBase* ws = game.game()->getWorkspace();
    ws->PanRotateChangeCallback(nullptr, colour);
    NailNode* nail = ws->getNail(ws->getCurrentFinger());
    const stage::Size s = nail->getContentSize();
    std::vector<stage::Vec2> path;
    for (float y = 10; y < s.height - 10; y += 24) {
        path.push_back(nail->convertToWorldSpace(stage::Vec2(10, y)));
        path.push_back(nail->convertToWorldSpace(stage::Vec2(s.width - 10, y)));
        path.push_back(nail->convertToWorldSpace(stage::Vec2(s.width - 10, y + 12)));
        path.push_back(nail->convertToWorldSpace(stage::Vec2(10, y + 12)));
    }
    game.stroke(path);
    game.frame();
}

bool openFinger(GameBench& game, int finger, bool flash) {
    GameLayer* layer = game.game();
    if (!layer->isCloseUp()) {
        layer->onFingerSelect(finger);
        game.wait(0.7f);
    }
    SingleFingerBase* ws = layer->getWorkspace();
    return game.tapNode(ws->getUIChildByName(flash ? "nail_polish2" : "nail_polish1"));
}

bool backToHand(GameBench& game) {
    if (!game.tapNode(game.game()->getWorkspace()->getUIChildByName("public_btn_hand"))) return false;
    game.wait(0.6f);
    return true;
}

}  // namespace

void strokeSnapshot(benchmark::State& state, int width, int height) {
    GameBench game(width, height);
    GameLayer* layer = game.ok() ? game.showPolishCloseUp() : nullptr;
    if (!layer) {
        state.SkipWithError("the close-up could not be built");
        return;
    }
    ScrribbleTouchShapeNode* polish = layer->getWorkspace()->getNail(1)->getPolishNode();
    const std::vector<stage::Vec2> path = game.strokeOnCurrentNail(64);
    std::vector<double> with, without;
    const size_t before = layer->getHistory()->nailStack(1).doneCount();
    for (auto _ : state) {
        with.push_back(timedStrokeEnd(game, path));
        state.SetIterationTime(with.back() / 1000);
    }
    if (layer->getHistory()->nailStack(1).doneCount() == before) {
        state.SkipWithError("the strokes were not recorded");
        return;
    }
    // The same strokes unrecorded.
    polish->setStrokeListener(nullptr);
    for (size_t i = 0; i < with.size(); ++i) without.push_back(timedStrokeEnd(game, path));
    state.counters["with_p50_ms"] = percentile(with, 50);
    state.counters["without_p50_ms"] = percentile(without, 50);
    state.counters["added_p50_ms"] = percentile(with, 50) - percentile(without, 50);
}

void undoRedo(benchmark::State& state, int width, int height) {
    GameBench game(width, height);
    GameLayer* layer = game.ok() ? game.showPolishCloseUp() : nullptr;
    if (!layer) {
        state.SkipWithError("the close-up could not be built");
        return;
    }
    coverNail(game, 3);
    coverNail(game, 17);
    game.frames(4);  // packed
    // The press itself only queues GPU copies and draws; the frame after it shows the result.
    // Both are timed: the press must leave the frame it happens in room to be drawn in time.
    std::vector<double> press, shown;
    bool undo = true;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        if (undo) {
            layer->undo();
        } else {
            layer->redo();
        }
        press.push_back(millisecondsSince(start));
        start = Clock::now();
        game.frame();
        glFinish();
        shown.push_back(millisecondsSince(start));
        state.SetIterationTime((press.back() + shown.back()) / 1000);
        undo = !undo;
        game.frames(2);  // the swapped pixels are read back and packed between presses
    }
    if (!layer->getHistory()->canUndo(1)) state.SkipWithError("nothing was undone and redone");
    state.counters["press_p50_ms"] = percentile(press, 50);
    state.counters["press_p99_ms"] = percentile(press, 99);
    state.counters["frame_p50_ms"] = percentile(shown, 50);
}

void saveFrames(benchmark::State& state, int width, int height) {
    GameBench game(width, height);
    GameLayer* layer = game.ok() ? game.showPolishCloseUp() : nullptr;
    if (!layer) {
        state.SkipWithError("the close-up could not be built");
        return;
    }
    // Every nail painted, glitter on top, so the pictures are as large as a real save's.
    for (int f = 1; f <= 5; ++f) {
        if (!openFinger(game, f, false)) break;
        coverNail(game, 4 * f);
        openFinger(game, f, true);
        coverNail(game, 4 * f + 1);
        if (!backToHand(game)) break;
    }
    // The same frames without a save first: what this machine's frames cost anyway.
    std::vector<double> plain;
    for (int i = 0; i < 120; ++i) {
        const Clock::time_point start = Clock::now();
        game.frame();
        glFinish();
        plain.push_back(millisecondsSince(start));
    }
    std::vector<double> ms, saveCall;
    MakeoverStore* store = MakeoverStore::getInstance();
    const int written = store->savesWritten();
    int round = 0;
    for (auto _ : state) {
        // A change (a ring), then the save it causes, then frames until it is written.
        layer->onItemClick("ring", 1 + round++ % 15);
        const int target = store->savesWritten() + 1;
        double worst = 0;
        for (int frame = 0; frame < 120 && store->savesWritten() < target; ++frame) {
            const Clock::time_point start = Clock::now();
            if (frame == 0) {
                layer->saveIfChanged();
                saveCall.push_back(millisecondsSince(start));
            }
            game.frame();
            glFinish();
            worst = std::max(worst, millisecondsSince(start));
        }
        ms.push_back(worst);
        state.SetIterationTime(worst / 1000);
    }
    store->flush();
    if (store->savesWritten() <= written) state.SkipWithError("nothing was saved");
    state.counters["worst_frame_ms"] = *std::max_element(ms.begin(), ms.end());
    state.counters["p50_ms"] = percentile(ms, 50);
    state.counters["plain_worst_ms"] = *std::max_element(plain.begin(), plain.end());
    state.counters["main_thread_p50_ms"] = percentile(saveCall, 50);
}

void historyMemory(benchmark::State& state, int width, int height) {
    GameBench game(width, height);
    GameLayer* layer = game.ok() ? game.showPolishCloseUp() : nullptr;
    if (!layer) {
        state.SkipWithError("the close-up could not be built");
        return;
    }
    MakeoverHistory* history = layer->getHistory();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        // Every nail full of steps that each covered the whole nail, glitter and plain in turn.
        for (int f = 1; f <= 5; ++f) {
            for (int i = 0; i < int(UndoStack::kLimit); ++i) {
                if (!openFinger(game, f, i % 2 == 1)) break;
                coverNail(game, (f * 7 + i) % 33);
            }
            // Apply to all from here: a whole-hand step holding four full nails.
            game.tapNode(layer->getWorkspace()->getUIChildByName("public_btn_apply"));
            game.wait(0.6f);
        }
        game.frames(400);  // everything packed
        state.SetIterationTime(millisecondsSince(start) / 1000);
    }
    state.counters["mib"] = double(history->bytes()) / (1024.0 * 1024.0);
    state.counters["hand_steps"] = double(history->handStack().doneCount());
}

}  // namespace bench
