// The real program against bad starts: each is one clear line and an exit status that says
// what happened, never a black screen that reports success or a run that leaves files behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "stage.h"

namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

class HostStartTest : public ::testing::Test {
public:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "glimmerly-start-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(scratch, ec);
    }

    // Runs the game headless in `folder` with the flags (and, unless told otherwise, data and
    // photo folders in the scratch folder); the exit status, the output in `output`.
    int run(const std::string& flags, const fs::path& folder, const std::string& environment = "",
            bool ownFolders = true) {
        const std::string folders =
            ownFolders ? " --data " + quoted(scratch / "data") + " --photos " + quoted(scratch / "photos")
                       : "";
        const std::string command = "cd " + quoted(folder) + " && " + environment +
                                    " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                                    quoted(GLIMMERLY_BINARY) + " --headless --size 360x640" + folders + " " +
                                    flags + " > " + quoted(scratch / "out.txt") + " 2>&1";
        const int raw = std::system(command.c_str());
        std::ifstream in(scratch / "out.txt");
        std::ostringstream text;
        text << in.rdbuf();
        output = text.str();
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    fs::path scratch;
    std::string output;
};

TEST_F(HostStartTest, WithoutItsHomeScreenTheGameSaysSoAndFails) {
    const fs::path assets = scratch / "assets";
    fs::create_directories(assets / "res-normal" / "config");
    // Without the file the host already refuses the folder; with a broken one the game says it.
    EXPECT_EQ(run("--skip-loading --frames 30 --assets " + quoted(assets), scratch), 1) << output;
    EXPECT_NE(output.find("home.json"), std::string::npos) << output;

    std::ofstream(assets / "res-normal" / "config" / "home.json") << "{\"root\": {\"type\": ";
    EXPECT_EQ(run("--skip-loading --frames 30 --assets " + quoted(assets), scratch), 1) << output;
    EXPECT_NE(output.find("the game cannot go on"), std::string::npos) << output;
}

TEST_F(HostStartTest, AScriptThatIsAFolderIsABadScript) {
    EXPECT_EQ(run("--script " + quoted(scratch), scratch), 2) << output;
    EXPECT_NE(output.find("not a file"), std::string::npos) << output;
}

// "--assets assets" from the folder above it: the pictures load as with a full path.
TEST_F(HostStartTest, ARelativeAssetsFolderShowsTheGame) {
    const fs::path assets = fs::absolute(GLIMMERLY_TEST_ASSETS);
    const fs::path shot = scratch / "home.png";
    ASSERT_EQ(run("--skip-loading --frames 10 --assets " + quoted(assets.filename()) + " --screenshot " +
                      quoted(shot),
                  assets.parent_path()),
              0)
        << output;
    EXPECT_EQ(output.find("cannot read picture"), std::string::npos) << output;
    stage::Image frame;
    ASSERT_TRUE(frame.initWithImageFile(shot.string()));
    // The home background fills the screen: its middle is far from black.
    const uint32_t p = frame.pixelAt(frame.getWidth() / 2, frame.getHeight() / 4);
    EXPECT_GT(int(p >> 24) + int((p >> 16) & 255) + int((p >> 8) & 255), 150) << std::hex << p;
}

// A soak given no folders makes its own and removes it at the end.
TEST_F(HostStartTest, ASoakWithoutFoldersLeavesNothingBehind) {
    const fs::path temp = scratch / "tmp";
    fs::create_directories(temp);
    ASSERT_EQ(run("--monkey 40 --assets " + quoted(GLIMMERLY_TEST_ASSETS), scratch, "TMPDIR=" + quoted(temp),
                  false),
              0)
        << output;
    EXPECT_NE(output.find("monkey: removed"), std::string::npos) << output;
    EXPECT_TRUE(fs::is_empty(temp)) << fs::directory_iterator(temp)->path();
}

}  // namespace
