// The persistent key-value store: typed values with defaults, surviving a reload, files that
// are missing or broken, a write that fails, and a process killed in the middle of writing.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "stage.h"

using namespace stage;
namespace fs = std::filesystem;

namespace {

class UserDefaultTest : public ::testing::Test {
public:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "settings-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = dir + "/UserDefault.json";
        UserDefault::setFilePath(path);
        previousHook = setLogHook([this](const std::string& l) { log.push_back(l); });
    }
    void TearDown() override {
        setLogHook(previousHook);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void write(const std::string& content) { std::ofstream(path, std::ios::binary) << content; }
    std::string read() {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    size_t filesInDir() {
        return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }
    UserDefault* store() { return UserDefault::getInstance(); }

    std::string dir, path;
    std::vector<std::string> log;
    LogHook previousHook;
};

TEST_F(UserDefaultTest, AMissingFileGivesTheDefaultsSilently) {
    EXPECT_TRUE(store()->getBoolForKey("music_state", true));
    EXPECT_FALSE(store()->getBoolForKey("music_state", false));
    EXPECT_EQ(store()->getIntegerForKey("count", 3), 3);
    EXPECT_FLOAT_EQ(store()->getFloatForKey("volume", 0.5f), 0.5f);
    EXPECT_EQ(store()->getStringForKey("name", "none"), "none");
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(fs::exists(path));  // reading writes nothing
}

TEST_F(UserDefaultTest, ValuesAreOnDiskAfterEverySetAndSurviveAReload) {
    store()->setBoolForKey("music_state", false);
    store()->setIntegerForKey("count", -12);
    store()->setFloatForKey("volume", 0.25f);
    store()->setStringForKey("name", "Mia \"the painter\"");
    ASSERT_TRUE(store()->flush());
    UserDefault::reload();
    EXPECT_FALSE(store()->getBoolForKey("music_state", true));
    EXPECT_EQ(store()->getIntegerForKey("count"), -12);
    EXPECT_FLOAT_EQ(store()->getFloatForKey("volume"), 0.25f);
    EXPECT_EQ(store()->getStringForKey("name"), "Mia \"the painter\"");
    // A value of another kind counts as absent.
    EXPECT_TRUE(store()->getBoolForKey("name", true));
    EXPECT_EQ(store()->getIntegerForKey("volume", 9), 9);
    EXPECT_TRUE(nlohmann::json::parse(read()).is_object());
    EXPECT_EQ(filesInDir(), 1u);
    EXPECT_TRUE(log.empty());
}

// Every write replaces the file (a new file renamed over it), so the file's inode tells whether
// a set wrote. The launch sets the stored sound switch again; a busy disk must not pay for that.
TEST_F(UserDefaultTest, AValueTheFileHoldsAlreadyIsNotWrittenAgain) {
    auto inode = [this] {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    store()->setBoolForKey("music_state", true);  // no file yet: written
    ASSERT_NE(inode(), ino_t(0));
    const struct {
        const char* what;
        std::function<void()> change;
        bool writes;
    } cases[] = {
        {"the same value again", [&] { store()->setBoolForKey("music_state", true); }, false},
        {"the same value of a file written by someone else",
         [&] {
             write("{\"music_state\": true, \"count\": 1}");
             UserDefault::reload();
             store()->setBoolForKey("music_state", true);
         },
         false},
        {"the same value after a reload",
         [&] {
             UserDefault::reload();
             store()->setIntegerForKey("count", 1);
         },
         false},
        {"another value", [&] { store()->setBoolForKey("music_state", false); }, true},
        {"the same number as a float", [&] { store()->setFloatForKey("count", 1.0f); }, true},
        {"a new key", [&] { store()->setStringForKey("name", "Mia"); }, true},
    };
    for (const auto& c : cases) {
        const ino_t before = inode();
        c.change();
        EXPECT_EQ(inode() != before, c.writes) << c.what;
    }
    UserDefault::reload();
    EXPECT_FALSE(store()->getBoolForKey("music_state", true));
    EXPECT_EQ(store()->getIntegerForKey("count", 7), 7);  // a float now
    EXPECT_FLOAT_EQ(store()->getFloatForKey("count"), 1.0f);
    EXPECT_EQ(store()->getStringForKey("name"), "Mia");
    EXPECT_TRUE(log.empty());
}

TEST_F(UserDefaultTest, ABrokenFileGivesTheDefaultsAndOneLogLine) {
    const char* contents[] = {
        "",    "{\"music_state\": fal", "\x89PNG garbage \xff\xfe", "[true, false]", "\"just a string\"",
        "null"};
    for (const char* content : contents) {
        log.clear();
        write(content);
        UserDefault::reload();
        EXPECT_TRUE(store()->getBoolForKey("music_state", true)) << "content: " << content;
        EXPECT_FALSE(store()->getBoolForKey("music_state", false)) << "content: " << content;
        EXPECT_EQ(log.size(), 1u) << "content: " << content;
    }
    // Setting a value then replaces the broken file with a good one.
    store()->setBoolForKey("music_state", false);
    UserDefault::reload();
    EXPECT_FALSE(store()->getBoolForKey("music_state", true));
}

// A settings file is a few hundred bytes of flat values. One far larger or nested far deeper is
// corrupt, even when it is valid JSON: keeping it would write it back on every start (a nesting
// 20,000 levels deep crashed the indented rewrite, and grew with the square of its depth).
TEST_F(UserDefaultTest, AHugeOrDeeplyNestedFileIsCorruptAndTheNextWriteIsSmall) {
    auto nested = [](int depth) {
        return "{\"music_state\": false, \"x\": " + std::string(size_t(depth), '[') +
               std::string(size_t(depth), ']') + "}";
    };
    auto padded = [](size_t bytes) {
        return "{\"music_state\": false, \"pad\": \"" + std::string(bytes, 'p') + "\"}";
    };
    struct Case {
        const char* what;
        std::string content;
        bool kept;
    };
    const Case cases[] = {
        {"nested 20,000 levels deep", nested(20000), false},
        {"nested 100 levels deep", nested(100), false},
        {"nested 3 levels deep", nested(3), true},
        {"just over 64 KB", padded(64 * 1024), false},
        {"60 KB", padded(60 * 1024), true},
    };
    for (const Case& c : cases) {
        log.clear();
        write(c.content);
        UserDefault::reload();
        EXPECT_EQ(store()->getBoolForKey("music_state", true), !c.kept) << c.what;
        EXPECT_EQ(log.size(), c.kept ? 0u : 1u) << c.what;
        if (c.kept) continue;
        store()->setIntegerForKey("count", 1);
        EXPECT_LT(fs::file_size(path), 100u) << c.what;
        UserDefault::reload();
        EXPECT_EQ(store()->getIntegerForKey("count"), 1) << c.what;
    }
}

TEST_F(UserDefaultTest, AFolderInPlaceOfTheFileGivesTheDefaultsAndOneLogLine) {
    fs::create_directories(path);
    UserDefault::reload();
    EXPECT_TRUE(store()->getBoolForKey("music_state", true));
    EXPECT_EQ(log.size(), 1u);
    // Writing cannot replace a folder: it fails, says so once, and leaves no temporary behind.
    log.clear();
    store()->setBoolForKey("music_state", false);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(store()->flush());
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(filesInDir(), 1u);
    // The value still holds in memory until the program ends.
    EXPECT_FALSE(store()->getBoolForKey("music_state", true));
}

// Writes fail once the file would grow past a few bytes; SIGXFSZ is ignored so the write
// reports the error instead of killing the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved{};
    sighandler_t m_oldHandler;
};

TEST_F(UserDefaultTest, AFailedWriteKeepsTheOldFile) {
    store()->setStringForKey("name", "old");
    const std::string before = read();
    log.clear();
    {
        FileSizeLimit limit(before.size() + 8);
        store()->setStringForKey("name", std::string(4096, 'n'));  // far larger than allowed
        EXPECT_EQ(log.size(), 1u);
        EXPECT_FALSE(store()->flush());
    }
    EXPECT_EQ(read(), before);
    EXPECT_EQ(filesInDir(), 1u);
    // The value is kept in memory, and a flush once writing works again puts it on disk.
    EXPECT_EQ(store()->getStringForKey("name"), std::string(4096, 'n'));
    EXPECT_TRUE(store()->flush());
    UserDefault::reload();
    EXPECT_EQ(store()->getStringForKey("name"), std::string(4096, 'n'));
}

TEST_F(UserDefaultTest, AProcessKilledMidWriteLeavesTheOldOrTheNewValue) {
    // The long value is as large as a settings file may be, so a save takes a while.
    const std::string small = "small", large(60 * 1024, 'L');
    store()->setStringForKey("value", small);
    for (int round = 0; round < 6; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Writes as fast as it can, alternating a short and a long value, until killed.
            for (unsigned i = 0;; ++i)
                UserDefault::getInstance()->setStringForKey("value", (i & 1) ? small : large);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 15 * round));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        const nlohmann::json parsed = nlohmann::json::parse(read(), nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << "round " << round << ": the file does not parse";
        ASSERT_TRUE(parsed.contains("value"));
        const std::string value = parsed["value"].get<std::string>();
        EXPECT_TRUE(value == small || value == large) << "round " << round << ": a torn value";
        UserDefault::reload();
        const std::string loaded = store()->getStringForKey("value", "none");
        EXPECT_TRUE(loaded == small || loaded == large);
    }
    // A killed save may leave its temp file, which the next load clears; the settings
    // themselves are never reported broken.
    for (const std::string& line : log) {
        EXPECT_EQ(line.find("using defaults"), std::string::npos) << line;
    }
}

}  // namespace
