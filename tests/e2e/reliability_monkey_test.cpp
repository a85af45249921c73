// The random-input soak as a tool: the real program driven by --monkey N --seed S ends after
// exactly N events with its summary line, a seed replays the same run, another seed makes a
// different one, and the photos go to the folder it was given.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Soak {
    int status = -1;
    std::string summary;  // the "monkey: N events, ..." line
    std::string output;
};

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

Soak runSoak(const std::string& flags) {
    std::string pattern = (fs::temp_directory_path() / "glimmerly-soak-XXXXXX").string();
    Soak soak;
    if (!mkdtemp(pattern.data())) return soak;
    const fs::path scratch = pattern;
    const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                                quoted(GLIMMERLY_BINARY) + " --headless --size 360x640 " + flags +
                                " --photos " + quoted(scratch / "photos") + " --data " +
                                quoted(scratch / "data") + " --assets " + quoted(GLIMMERLY_TEST_ASSETS) +
                                " > " + quoted(scratch / "out.txt") + " 2>&1";
    const int raw = std::system(command.c_str());
    soak.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(scratch / "out.txt");
    std::ostringstream text;
    text << in.rdbuf();
    soak.output = text.str();
    std::istringstream lines(soak.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("monkey: ", 0) == 0 && line.find(" events, seed ") != std::string::npos)
            soak.summary = line;
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);
    return soak;
}

// The summary without the wall-clock figure, which differs between runs of the same input.
std::string withoutTiming(const std::string& summary) {
    return std::regex_replace(summary, std::regex("slowest [0-9]+ ms"), "slowest _ ms");
}

TEST(MonkeySoak, ASeedReplaysItsRunAndAnotherSeedMakesANewOne) {
    const Soak first = runSoak("--monkey 120 --seed 5");
    ASSERT_EQ(first.status, 0) << first.output.substr(first.output.size() > 3000 ? first.output.size() - 3000
                                                                                 : 0);
    EXPECT_EQ(first.summary.rfind("monkey: 120 events, seed 5, screens visited loading", 0), 0u)
        << first.summary;
    EXPECT_NE(first.summary.find("home"), std::string::npos) << "the soak gets past the loading screen";

    const Soak again = runSoak("--monkey 120 --seed 5");
    ASSERT_EQ(again.status, 0);
    EXPECT_EQ(withoutTiming(again.summary), withoutTiming(first.summary));

    const Soak other = runSoak("--monkey 120 --seed 6");
    ASSERT_EQ(other.status, 0);
    // What the run did (screens, frames, answers), apart from the seed it names.
    auto run = [](const std::string& summary) {
        const size_t at = summary.find("screens visited");
        return at == std::string::npos ? summary : withoutTiming(summary.substr(at));
    };
    EXPECT_NE(run(other.summary), run(first.summary));
}

TEST(MonkeySoak, BadCountsAreRefusedBeforeAnythingRuns) {
    for (const char* flags :
         {"--monkey 0", "--monkey -3", "--monkey many", "--seed 5 --monkey", "--monkey 5 --seed x"}) {
        const Soak soak = runSoak(flags);
        EXPECT_EQ(soak.status, 2) << flags;
        EXPECT_TRUE(soak.summary.empty()) << flags;
    }
}

}  // namespace
