// A whole makeover, as a child plays it: the real program is started headless with the demo
// script, from the loading animation to a saved photo, at a phone and a tablet frame size.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "stage.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status = -1;
    fs::path photos;
    fs::path screenshot;
};

fs::path makeScratch() {
    std::string pattern = (fs::temp_directory_path() / "glimmerly-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

RunResult playDemo(const fs::path& scratch, int width, int height) {
    RunResult r;
    r.photos = scratch / "photos";
    r.screenshot = scratch / "shot.png";
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                                quoted(GLIMMERLY_BINARY) + " --headless --size " + size + " --script " +
                                quoted(fs::path(GLIMMERLY_SOURCE_DIR) / "demo" / "makeover.script") +
                                " --photos " + quoted(r.photos) + " --data " + quoted(scratch / "data") +
                                " --assets " + quoted(GLIMMERLY_TEST_ASSETS) + " --screenshot " +
                                quoted(r.screenshot) + " > " + quoted(scratch / "log.txt") + " 2>&1";
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

std::vector<fs::path> jpegsIn(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec)) {
        if (e.path().extension() == ".jpg") found.push_back(e.path());
    }
    return found;
}

struct Rgb {
    int r, g, b;
};

Rgb at(const stage::Image& image, float fx, float fy) {
    const uint32_t p = image.pixelAt(int(fx * image.getWidth()), int(fy * image.getHeight()));
    return {int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255)};
}

Rgb pixel(const stage::Image& image, int x, int y) {
    x = std::clamp(x, 0, image.getWidth() - 1);
    y = std::clamp(y, 0, image.getHeight() - 1);
    const uint32_t p = image.pixelAt(x, y);
    return {int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255)};
}

// How the screen maps onto the photo: the game's visible area in design units (the 640 x 960
// frame widened to the photo's shape) and the design-to-photo scale.
struct Screen {
    float width, height, scale, offsetX, offsetY;
    explicit Screen(const stage::Image& photo) {
        const float fw = float(photo.getWidth()), fh = float(photo.getHeight());
        scale = std::min(fw / 640, fh / 960);
        width = fw / scale;
        height = fh / scale;
        offsetX = (width - 640) / 2;
        offsetY = (height - 960) / 2;
    }
    // Photo pixel of a world point (y up).
    std::pair<int, int> toPhoto(float wx, float wy) const {
        return {int(wx * scale), int((height - wy) * scale)};
    }
};

// Pink polish or sticker: red well above green (skin is peach, red only a little above green).
bool isPink(const Rgb& c) { return c.r - c.g > 60 && c.r > 150; }

class MakeoverTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(MakeoverTest, DemoScriptEndsInOneSavedPhotoOfTheFinishedHand) {
    const auto [width, height] = GetParam();
    const fs::path scratch = makeScratch();
    ASSERT_FALSE(scratch.empty());
    const RunResult run = playDemo(scratch, width, height);
    ASSERT_EQ(run.status, 0) << "see " << (scratch / "log.txt");

    const std::vector<fs::path> photos = jpegsIn(run.photos);
    ASSERT_EQ(photos.size(), 1u) << "exactly one photo";
    EXPECT_EQ(photos[0].parent_path().filename(), "Glimmerly") << "in the album folder";

    stage::Image photo;
    ASSERT_TRUE(photo.initWithImageFile(photos[0].string()));
    EXPECT_EQ(photo.getWidth(), width);
    EXPECT_EQ(photo.getHeight(), height);

    // The photo is no flat fill: hand, nails and background give it many distinct colours.
    std::vector<uint32_t> seen;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const Rgb c = at(photo, (x + 0.5f) / 16, (y + 0.5f) / 16);
            const uint32_t key = uint32_t(c.r / 16) << 8 | uint32_t(c.g / 16) << 4 | uint32_t(c.b / 16);
            if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
        }
    }
    EXPECT_GT(seen.size(), 12u);
    EXPECT_TRUE(fs::exists(run.screenshot));

    // Painted nails: around the nails of the hand the photo is pink, not skin.
    const Screen screen(photo);
    const float nails[5][2] = {
        {94.5f, 387.5f}, {201.5f, 682.5f}, {317.5f, 720.5f}, {416.5f, 687.5f}, {533.5f, 572.5f}};
    int paintedNails = 0;
    for (const auto& n : nails) {
        int pink = 0, total = 0;
        for (int dy = -20; dy <= 20; dy += 4) {
            for (int dx = -20; dx <= 20; dx += 4) {
                const auto [px, py] = screen.toPhoto(n[0] + screen.offsetX + dx, n[1] + screen.offsetY + dy);
                pink += isPink(pixel(photo, px, py));
                ++total;
            }
        }
        paintedNails += pink * 8 > total;
    }
    EXPECT_GE(paintedNails, 4) << "the design was copied onto the nails";

    // No buttons: where the home button sits on the show screen, the photo shows the
    // background picture the script ended on (the third, after two changes).
    stage::Image background;
    ASSERT_TRUE(
        background.initWithImageFile(std::string(GLIMMERLY_TEST_ASSETS) + "/res-normal/bg/bg_show2.jpg"));
    const float homeX = 0.11f * screen.width, homeY = 0.925f * screen.height;
    long difference = 0;
    int samples = 0;
    for (int dy = -30; dy <= 30; dy += 6) {
        for (int dx = -30; dx <= 30; dx += 6) {
            const float wx = homeX + dx, wy = homeY + dy;
            const auto [px, py] = screen.toPhoto(wx, wy);
            const Rgb shot = pixel(photo, px, py);
            const Rgb bg = pixel(background, int(wx - (screen.width - background.getWidth()) / 2),
                                 int(background.getHeight() / 2.0f - (wy - screen.height / 2)));
            difference += std::abs(shot.r - bg.r) + std::abs(shot.g - bg.g) + std::abs(shot.b - bg.b);
            ++samples;
        }
    }
    EXPECT_LT(difference / samples, 45) << "the photo shows the background where the home button is";

    std::error_code ec;
    if (!HasFailure()) fs::remove_all(scratch, ec);
}

INSTANTIATE_TEST_SUITE_P(FrameSizes, MakeoverTest,
                         ::testing::Values(std::make_pair(720, 1280), std::make_pair(1536, 2048)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
