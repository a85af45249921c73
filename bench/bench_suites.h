// The benchmarks that play the real game, registered together by registry.cpp so that all of
// one frame size run before the next size starts. Each size has its own GL context (they share
// textures); going back to a context after another one has deleted textures it sampled has
// crashed Mesa's software GL, so no context is used again once the next size has begun.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace bench {

// BM_Frame/<view>/<size>: "home", "hand", "closeup", "decorate", "show", "gallery".
const std::vector<std::string>& frameViews();
void frameBenchmark(benchmark::State& state, const std::string& view, int width, int height);

// BM_PaintStroke/closeup/<size> and BM_PaintStrokeRawGL/closeup/<size>.
void paintStrokeCloseUp(benchmark::State& state, int width, int height);
void paintStrokeRawGLCloseUp(benchmark::State& state, int width, int height);

// BM_ScreenOpen/<screen>/<size>: "play", "nail", "jewellery", "next".
const std::vector<std::string>& screenOpenings();
void screenOpen(benchmark::State& state, const std::string& screen, int width, int height);

// BM_IdleSecond/hand/<size>.
void idleSecond(benchmark::State& state, int width, int height);

// BM_PhotoSave/<size>.
void photoSave(benchmark::State& state, int width, int height);

// Undo and resume: BM_StrokeSnapshot, BM_UndoRedo, BM_SaveFrames, BM_HistoryMemory /<size>.
void strokeSnapshot(benchmark::State& state, int width, int height);
void undoRedo(benchmark::State& state, int width, int height);
void saveFrames(benchmark::State& state, int width, int height);
void historyMemory(benchmark::State& state, int width, int height);
// BM_GalleryOpen/<cold|warm>/<size>: 200 photos.
class GameBench;
// The gallery of 200 photos of the frame's size, opened from the home screen, thumbnails shown.
bool showGallery(GameBench& game);
void galleryOpen(benchmark::State& state, bool cold, int width, int height);

}  // namespace bench
