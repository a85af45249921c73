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
// The marks say how far the run got; kills are placed after them, so they fall at the same
// moments of play however fast or slow the machine runs the game.
const char* const kPlay = R"(log mark 0
wait 4.3
tap @home_btn_play
wait 1.2
tap @finger_2
wait 0.6
tap 201 682
log mark 1
wait 1.5
tap @nail_polish1
wait 1
drag 250 470 400 470 0.4
log mark 2
wait 2.5
log mark 3
drag 400 520 250 520 0.4
wait 2.5
log mark 4
drag 250 570 400 570 0.4
tap @sticker
wait 1
log mark 5
tap @sticker:2
wait 2.5
log mark 6
tap @public_btn_apply
wait 3
log mark 7
)";
constexpr int kMarks = 8;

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

// Waits until the run's log shows the mark (or the folder exists, when `folder` is given). False
// when the run ended first (it is then reaped, and `ended` set) or it took a minute: the run
// never got there.
bool waitUntil(pid_t child, bool& ended, const fs::path& log, int mark, const std::string& folder = "") {
    const std::string line = "mark " + std::to_string(mark) + "\n";
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < giveUp) {
        if (folder.empty() ? readAll(log).find(line) != std::string::npos : fs::exists(folder)) return true;
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            ended = true;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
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
        // Somewhere after a random mark; the last kill waits for a save first, so at least one
        // kill finds a makeover on disk to break.
        const int mark = int(random() % kMarks);
        const bool afterASave = kill == kKills - 1;
        bool ended = false;
        const bool there =
            afterASave ? waitUntil(child, ended, log, mark, folder) : waitUntil(child, ended, log, mark);
        if (!ended) {
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 400));
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
        }
        const std::string output = readAll(log);
        ASSERT_TRUE(there) << "kill " << kill << ": the run ended or stalled before "
                           << (afterASave ? "its first save" : "mark " + std::to_string(mark)) << ":\n"
                           << output;
        EXPECT_EQ(output.find("cannot be used"), std::string::npos) << "kill " << kill << ":\n" << output;
        stage::recoverFolder(folder);
        if (!fs::exists(folder)) continue;
        SavedMakeover m;
        std::string why;
        EXPECT_TRUE(readMakeover(folder, 300, 440, m, why)) << "kill " << kill << ": " << why;
        ++saved;
    }
    EXPECT_GT(saved, 0) << "no kill found a saved makeover; the kills test nothing";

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
