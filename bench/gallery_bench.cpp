// BM_GalleryOpen/<cold|warm>/<size>: opening the gallery on an album of 200 photos of the
// frame's size, from the home screen, as the home button does it. first_row_ms runs from the
// tap's work (listing the album, building the screen) until the three thumbnails of the first
// row are on screen (the tap's own frame included); cold starts without kept thumbnails, warm with them.
// Then, in the same iteration, the grid is flung from top to bottom at 120 design units a frame and one photo
// is opened big; max_frame_ms and p99_ms are the frames of the whole iteration (each one Director::mainLoop
// and glFinish, so a frame is done when its pixels are).
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CFSystemFunction.h"
#include "bench_game.h"
#include "bench_suites.h"
#include "frame_stats.h"
#include "layer/GalleryLayer.h"
#include "layer/PhotoLoader.h"
#include "stage.h"

namespace bench {

namespace {

constexpr int kPhotos = 200;
constexpr float kFlingStep = 120;
constexpr int kMaxWaitFrames = 600;

namespace fs = std::filesystem;

// A photo like the game's: the frame's size, a gradient with some detail, as JPEG.
std::vector<uint8_t> photoBytes(int w, int h) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(180 + (x * 70) / w);
            p[1] = uint8_t(120 + ((x ^ y) & 31));
            p[2] = uint8_t(200 - (y * 90) / h);
            p[3] = 255;
        }
    stage::Image image;
    std::vector<uint8_t> jpeg;
    if (image.initWithRawData(rgba.data(), w, h, true)) image.encodeJpeg(jpeg);
    return jpeg;
}

bool fillAlbum(const std::string& folder, int w, int h) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    const std::vector<uint8_t> bytes = photoBytes(w, h);
    if (bytes.empty()) return false;
    for (int i = 0; i < kPhotos; ++i) {
        std::ofstream out(folder + "/" + std::to_string(1767000000000LL + i * 1000) + ".jpg",
                          std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) return false;
    }
    return true;
}

}  // namespace

bool showGallery(GameBench& game) {
    if (!game.showHome()) return false;
    const std::string album = CFSystemFunction().getAlbumFolder(GalleryLayer::kAlbumName);
    const stage::Size frame = game.view()->getFrameSize();
    if (album.empty() || !fillAlbum(album, int(frame.width), int(frame.height))) return false;
    PhotoLoader::setCacheFolder(fs::path(album).parent_path().string() + "/thumbs");
    if (!game.tapNode(stage::ui::seekWidgetByName(stage::Director::getInstance()->getRunningScene(),
                                                  "home_btn_gallery")))
        return false;
    game.frame();
    GalleryLayer* gallery = runningLayer<GalleryLayer>();
    for (int i = 0; gallery && i < kMaxWaitFrames && !gallery->getLoader()->isIdle(); ++i) game.frame();
    game.frames(2);
    return gallery != nullptr && gallery->isThumbnailShown(0);
}

void galleryOpen(benchmark::State& state, bool cold, int width, int height) {
    GameBench game(width, height);
    if (!game.ok() || !game.showHome()) {
        state.SkipWithError("the home screen could not be built");
        return;
    }
    const std::string album = CFSystemFunction().getAlbumFolder(GalleryLayer::kAlbumName);
    const std::string cache = fs::path(album).parent_path().string() + "/thumbs";
    if (album.empty() || !fillAlbum(album, width, height)) {
        state.SkipWithError("the album could not be filled");
        return;
    }
    PhotoLoader::setCacheFolder(cache);
    std::vector<double> firstRow, frameMs;
    // The worst frame of each part: opening, flinging, the photo big.
    double worst[3] = {0, 0, 0};
    int part = 0;
    bool complete = true;
    auto timedFrame = [&] {
        const Clock::time_point start = Clock::now();
        game.frame();
        glFinish();
        frameMs.push_back(millisecondsSince(start));
        worst[part] = std::max(worst[part], frameMs.back());
    };

    if (!cold) {
        // One visit to make the thumbnails of the first screens.
        GalleryLayer* warmUp = GalleryLayer::create();
        stage::Director::getInstance()->pushScene(warmUp->createScene());
        for (int i = 0; i < kMaxWaitFrames && !warmUp->getLoader()->isIdle(); ++i) game.frame();
        stage::Director::getInstance()->popScene();
        game.frames(2);
    }

    for (auto _ : state) {
        if (cold) {
            std::error_code ec;
            fs::remove_all(cache, ec);
        }
        part = 0;
        // The home button, as a finger presses it: the gallery is built in the frame the
        // finger leaves, and that frame counts.
        stage::Node* button = stage::ui::seekWidgetByName(stage::Director::getInstance()->getRunningScene(),
                                                          "home_btn_gallery");
        if (!button) {
            state.SkipWithError("no gallery button on the home screen");
            return;
        }
        const stage::Vec2 at = GameBench::centreOf(button);
        game.down(at);
        game.frame();
        const Clock::time_point start = Clock::now();
        game.up(at);
        timedFrame();
        timedFrame();  // the pushed scene enters at the start of this one
        GalleryLayer* gallery = runningLayer<GalleryLayer>();
        if (!gallery) {
            state.SkipWithError("the gallery did not open");
            return;
        }
        int waited = 0;
        auto firstRowShown = [gallery] {
            return gallery->isThumbnailShown(0) && gallery->isThumbnailShown(1) &&
                   gallery->isThumbnailShown(2);
        };
        while (!firstRowShown() && waited++ < kMaxWaitFrames) timedFrame();

        const double ms = millisecondsSince(start);
        complete = complete && firstRowShown();
        firstRow.push_back(ms);
        state.SetIterationTime(ms / 1000);

        // The rest of the first screen, then a fling to the end and one photo big.
        for (int i = 0; i < kMaxWaitFrames && !gallery->getLoader()->isIdle(); ++i) timedFrame();
        part = 1;
        stage::ScrollView* grid = gallery->getScrollView();
        for (float y = grid->minContainerOffset().y; y < grid->maxContainerOffset().y; y += kFlingStep) {
            grid->setContentOffset(stage::Vec2(0, y));
            timedFrame();
        }
        grid->setContentOffset(stage::Vec2(0, grid->maxContainerOffset().y));
        part = 2;
        gallery->openPhoto(kPhotos - 1);
        for (int i = 0; i < kMaxWaitFrames && !gallery->isFullPhotoShown(); ++i) timedFrame();
        complete = complete && gallery->isFullPhotoShown();
        stage::Director::getInstance()->popScene();
        game.frames(2);
    }
    PhotoLoader::setCacheFolder("");
    if (!complete) state.SkipWithError("the gallery did not show its photos");
    state.counters["first_row_ms"] = percentile(firstRow, 50);
    state.counters["first_row_worst_ms"] = percentile(firstRow, 100);
    state.counters["max_frame_ms"] = percentile(frameMs, 100);
    state.counters["p99_ms"] = percentile(frameMs, 99);
    state.counters["frames"] = double(frameMs.size());
    state.counters["frames_over_33ms"] =
        double(std::count_if(frameMs.begin(), frameMs.end(), [](double ms) { return ms > 33; }));
    state.counters["open_max_ms"] = worst[0];
    state.counters["fling_max_ms"] = worst[1];
    state.counters["big_max_ms"] = worst[2];
}

}  // namespace bench
