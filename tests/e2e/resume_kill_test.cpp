// The real program killed with SIGKILL at random moments of play (painting, saving, resuming),
// again and again on one data folder: after every kill the saved makeover is either absent or
// whole, and the next run continues it without a word about a broken save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "layer/MakeoverSave.h"
#include "stage/os/folder_swap.h"

namespace fs = std::filesystem;

namespace {

// Play on the saved makeover (or a new one): a nail painted stroke by stroke with saves between.
const char* const kPlay = R"(wait 4.3
tap @home_btn_play
wait 1.2
tap @finger_2
wait 0.6
tap 201 682
wait 1.5
tap @nail_polish1
wait 1
drag 250 470 400 470 0.4
wait 2.5
drag 400 520 250 520 0.4
wait 2.5
drag 250 570 400 570 0.4
tap @sticker
wait 1
tap @sticker:2
wait 2.5
tap @public_btn_apply
wait 3
)";

pid_t start(const fs::path& scratch, const fs::path& script, const fs::path& log) {
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string binary = GLIMMERLY_BINARY;
        const std::string data = (scratch / "data").string(), photos = (scratch / "photos").string();
        const std::string scriptPath = script.string(), assets = GLIMMERLY_TEST_ASSETS;
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string logPath = log.string();
        if (!std::freopen(logPath.c_str(), "w", stdout) || !std::freopen(logPath.c_str(), "a", stderr))
            ::_exit(126);
        ::execl(binary.c_str(), binary.c_str(), "--headless", "--size", "360x640", "--script",
                scriptPath.c_str(), "--data", data.c_str(), "--photos", photos.c_str(), "--assets",
                assets.c_str(), nullptr);
        ::_exit(127);
    }
    return child;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ResumeKill, KilledAtRandomMomentsTheSaveStaysWholeAndTheNextRunContinuesIt) {
    const fs::path scratch =
        fs::temp_directory_path() / ("glimmerly-resume-kill-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const fs::path script = scratch / "play.script";
    std::ofstream(script) << kPlay;
    const std::string folder = (scratch / "data" / "makeover").string();

    std::mt19937 random(2024);
    int saved = 0;
    constexpr int kKills = 12;
    for (int kill = 0; kill < kKills; ++kill) {
        const fs::path log = scratch / ("run" + std::to_string(kill) + ".log");
        const pid_t child = start(scratch, script, log);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(800 + random() % 4000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string output = readAll(log);
        EXPECT_EQ(output.find("cannot be used"), std::string::npos) << "kill " << kill << ":\n" << output;
        stage::recoverFolder(folder);
        if (!fs::exists(folder)) continue;
        SavedMakeover m;
        std::string why;
        EXPECT_TRUE(readMakeover(folder, 300, 440, m, why)) << "kill " << kill << ": " << why;
        ++saved;
    }
    EXPECT_GT(saved, 0) << "no run lived long enough to save; the kills test nothing";

    // A last run to its end continues whatever was saved.
    const fs::path log = scratch / "last.log";
    const pid_t child = start(scratch, script, log);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readAll(log);
    EXPECT_EQ(readAll(log).find("cannot be used"), std::string::npos);
    SavedMakeover m;
    std::string why;
    EXPECT_TRUE(readMakeover(folder, 300, 440, m, why)) << why;
    fs::remove_all(scratch);
}

}  // namespace
