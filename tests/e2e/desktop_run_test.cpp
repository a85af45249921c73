// The real program as a user meets it: a landscape window that shows the portrait game between
// desk-coloured bars and saves a portrait photo, a log that holds only what a user needs (the
// traces come with --verbose), and a clear one-line failure with exit status 1 when there is no
// display or no assets folder of the game's.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "stage.h"

namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

class DesktopRunTest : public ::testing::Test {
public:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "glimmerly-run-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_scratch = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        if (!HasFailure()) fs::remove_all(m_scratch, ec);
    }
    // Runs the program with `environment` in front and `flags` after it; stdout and stderr go
    // to `output`. Returns the exit status.
    int run(const std::string& environment, const std::string& flags) {
        const std::string command = environment + " " + quoted(GLIMMERLY_BINARY) + " " + flags +
                                    " --photos " + quoted(m_scratch / "photos") + " --data " +
                                    quoted(m_scratch / "data") + " > " + quoted(m_scratch / "out.txt") +
                                    " 2>&1";
        const int raw = std::system(command.c_str());
        std::ifstream in(m_scratch / "out.txt");
        std::ostringstream text;
        text << in.rdbuf();
        output = text.str();
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    std::string headless() const { return "--headless --assets " + quoted(GLIMMERLY_TEST_ASSETS); }

    fs::path m_scratch;
    std::string output;
};

std::string describe(uint32_t p) {
    return std::to_string(p >> 24) + "," + std::to_string((p >> 16) & 255) + "," +
           std::to_string((p >> 8) & 255);
}

bool isDesk(uint32_t p) {
    const int r = int(p >> 24), g = int((p >> 16) & 255), b = int((p >> 8) & 255);
    return std::abs(r - 255) <= 2 && std::abs(g - 227) <= 2 && std::abs(b - 207) <= 2;
}

TEST_F(DesktopRunTest, ALandscapeWindowShowsThePortraitGameBetweenBarsAndSavesAPortraitPhoto) {
    const fs::path shot = m_scratch / "shot.png";
    ASSERT_EQ(run("SDL_VIDEODRIVER=offscreen",
                  headless() + " --size 960x540 --script " +
                      quoted(fs::path(GLIMMERLY_SOURCE_DIR) / "demo" / "makeover.script") + " --screenshot " +
                      quoted(shot)),
              0)
        << output;

    stage::Image frame;
    ASSERT_TRUE(frame.initWithImageFile(shot.string()));
    EXPECT_EQ(frame.getWidth(), 960) << "a headless frame is exactly --size";
    EXPECT_EQ(frame.getHeight(), 540);
    // A 9:16 frame as tall as the window (304 x 540) in the middle; bars beside it.
    for (int x : {10, 300, 660, 950}) {
        EXPECT_TRUE(isDesk(frame.pixelAt(x, 270)))
            << "bar at x " << x << ": " << describe(frame.pixelAt(x, 270));
    }
    int gameColours = 0;
    for (int y = 20; y < 540; y += 40) gameColours += !isDesk(frame.pixelAt(480, y));
    EXPECT_GT(gameColours, 8) << "the game is drawn in the middle";

    std::vector<fs::path> photos;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(m_scratch / "photos", ec))
        if (e.path().extension() == ".jpg") photos.push_back(e.path());
    ASSERT_EQ(photos.size(), 1u);
    stage::Image photo;
    ASSERT_TRUE(photo.initWithImageFile(photos[0].string()));
    EXPECT_EQ(photo.getWidth(), 304) << "the photo is the game's portrait frame, never the bars";
    EXPECT_EQ(photo.getHeight(), 540);
    int deskInPhoto = 0;
    for (int y = 10; y < 540; y += 20)
        deskInPhoto += isDesk(photo.pixelAt(2, y)) && isDesk(photo.pixelAt(301, y));
    EXPECT_LT(deskInPhoto, 5) << "no bars down the sides of the photo";

    // The whole makeover said only what a user needs: where things went, and the photo.
    EXPECT_NE(output.find("photo saved to " + photos[0].string()), std::string::npos) << output;
    for (const char* trace : {"x:", "pointRelativeToAnchor", "itemTouchDidMoved", "length->",
                              "Warning: Dot use this function frequently", "from jni:", "ALSA lib",
                              "KDTargetRectSprite deltaTime"}) {
        EXPECT_EQ(output.find(trace), std::string::npos) << trace << " in a normal run:\n" << output;
    }
    EXPECT_LE(lines().size(), 8u) << output;
}

TEST_F(DesktopRunTest, TheGamesTracesComeOnlyWithVerbose) {
    ASSERT_EQ(run("SDL_VIDEODRIVER=offscreen", headless() + " --size 180x320 --frames 20"), 0) << output;
    EXPECT_EQ(output.find("from jni: SystemFunctionManager::registerPlatform()"), std::string::npos)
        << output;
    EXPECT_EQ(output.find("Localization::_initSearchPath()"), std::string::npos) << output;
    EXPECT_NE(output.find("main: photos go to " + (m_scratch / "photos" / "Glimmerly").string()),
              std::string::npos)
        << output;

    ASSERT_EQ(run("SDL_VIDEODRIVER=offscreen", headless() + " --size 180x320 --frames 20 --verbose"), 0)
        << output;
    EXPECT_NE(output.find("from jni: SystemFunctionManager::registerPlatform()"), std::string::npos)
        << output;
    EXPECT_NE(output.find("Localization::_initSearchPath() searchPath =  res-normal"), std::string::npos)
        << output;
}

TEST_F(DesktopRunTest, SoundLibrariesAddNoLinesOfTheirOwn) {
    // ALSA chosen by the user, as on a desktop: where there is no sound card its library has a
    // dozen complaints, which belong in the debug log; the game's own line is all a user sees.
    ASSERT_EQ(run("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa",
                  headless() + " --size 180x320 --skip-loading --frames 10"),
              0)
        << output;
    EXPECT_EQ(output.find("ALSA lib"), std::string::npos) << output;
    for (const std::string& line : lines()) {
        EXPECT_TRUE(line.rfind("main: ", 0) == 0 || line.rfind("AudioEngine: ", 0) == 0) << line;
    }
}

TEST_F(DesktopRunTest, NoDisplayOrNoAssetsIsOneClearLineAndExitOne) {
    const std::string assets = " --assets " + quoted(GLIMMERLY_TEST_ASSETS);
    struct Case {
        std::string environment, flags, line;
    };
    fs::create_directories(m_scratch / "empty");
    const std::vector<Case> cases = {
        {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", assets,
         "glimmerly: no display found; run with --headless"},
        // A driver that shows nothing is no display either: such a run would never be seen.
        {"env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen", assets,
         "glimmerly: no display found; run with --headless"},
        {"SDL_VIDEODRIVER=offscreen", "--headless --assets " + quoted(m_scratch / "missing"),
         "glimmerly: the assets folder " + (m_scratch / "missing").string() + " does not exist"},
        {"SDL_VIDEODRIVER=offscreen", "--headless --assets " + quoted(m_scratch / "empty"),
         "glimmerly: " + (m_scratch / "empty").string() +
             " is not Glimmerly's assets folder (it has no res-normal/config/home.json)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(c.environment, c.flags), 1) << output;
        EXPECT_EQ(lines(), std::vector<std::string>{c.line}) << output;
    }
}

}  // namespace
