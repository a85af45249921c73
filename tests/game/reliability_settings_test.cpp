// The sound setting against a hostile disk: whatever state the settings file is found in, the
// game starts with sound on and says so once; a save that cannot be written (a full disk, a
// read-only folder) keeps the stored value and leaves nothing behind; and a save killed at any
// moment leaves the old or the new value, never a broken file.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Depends/extend/KDGameControllerBase.h"
#include "stage.h"

namespace fs = std::filesystem;
using kids::KDGameControllerBase;

namespace {

class SettingsTest : public ::testing::Test {
public:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        useFolder(dir);
        previousHook = stage::setLogHook([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        stage::setLogHook(previousHook);
        for (auto it = mounts.rbegin(); it != mounts.rend(); ++it) ::umount2(it->c_str(), MNT_DETACH);
        stage::UserDefault::setFilePath("");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    void useFolder(const std::string& folder) {
        path = folder + "/UserDefault.json";
        stage::UserDefault::setFilePath(path);
    }
    void write(const std::string& name, const std::string& content) {
        std::ofstream(name, std::ios::binary) << content;
    }
    std::string read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Everything in the settings folder but the settings file itself.
    std::vector<std::string> strayFiles(const std::string& folder) {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(folder)) {
            if (e.path().filename() != "UserDefault.json") found.push_back(e.path().filename().string());
        }
        return found;
    }
    bool soundOn() {
        stage::UserDefault::reload();
        return KDGameControllerBase::getInstance()->getSoundState();
    }
    // Mounts a file system of its own at a new folder inside the test folder; false where the
    // process may not mount (no privilege, no mount namespace).
    bool mountAt(const std::string& folder, const char* type, const char* source, unsigned long flags,
                 const char* options) {
        fs::create_directories(folder);
        if (::mount(source, folder.c_str(), type, flags, options) != 0) return false;
        mounts.push_back(folder);
        return true;
    }

    std::string dir, path;
    std::vector<std::string> log;
    std::vector<std::string> mounts;
    stage::LogHook previousHook;
};

constexpr const char* kMountSkip =
    "mounting a small file system needs root (or CAP_SYS_ADMIN) in a mount namespace; run the "
    "tests as root to check a full disk and a read-only folder";

TEST_F(SettingsTest, EveryBrokenFileGivesSoundOnAndOneLogLine) {
    const std::string good = "{\n  \"music_state\": false\n}\n";
    struct Case {
        const char* what;
        std::string content;
    };
    const std::vector<Case> cases = {
        {"an empty file", ""},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\xff\xfe garbage", 18)},
        {"a file cut short", good.substr(0, good.size() / 2)},
        {"a file cut after its first byte", good.substr(0, 1)},
        {"a JSON value that is not an object", "[false]"},
        {"a block of NUL bytes (a file whose data never reached the disk)", std::string(4096, '\0')},
    };
    for (const Case& c : cases) {
        log.clear();
        write(path, c.content);
        EXPECT_TRUE(soundOn()) << c.what;
        EXPECT_EQ(log.size(), 1u) << c.what;
    }

    // A folder where the file should be: defaults, one line, and the folder is left alone.
    fs::remove(path);
    fs::create_directory(path);
    log.clear();
    EXPECT_TRUE(soundOn()) << "a folder in place of the file";
    EXPECT_EQ(log.size(), 1u) << "a folder in place of the file";
    EXPECT_TRUE(fs::is_directory(path));
    fs::remove(path);

    // Only the temporary file of a save that never finished: it is not the setting (the save
    // was not complete), so the defaults hold, and the leftover is cleared away.
    write(path + ".tmp-Ab12Cd", "{\"music_state\": fal");
    log.clear();
    EXPECT_TRUE(soundOn()) << "a leftover temp file";
    EXPECT_EQ(log.size(), 1u) << "a leftover temp file";
    EXPECT_TRUE(strayFiles(dir).empty());

    // The first start on a device has no file at all: sound on, and nothing worth a log line.
    log.clear();
    EXPECT_TRUE(soundOn()) << "no file";
    EXPECT_TRUE(log.empty());
}

TEST_F(SettingsTest, ALeftoverTempFileBesideAGoodFileKeepsTheStoredSetting) {
    KDGameControllerBase::getInstance()->setSoundState(false);
    write(path + ".tmp-x1Y2z3", "{\"music_state\": true}");
    write(dir + "/other.tmp-keepme", "not ours");  // someone else's file is not touched
    log.clear();
    EXPECT_FALSE(soundOn());
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(strayFiles(dir), std::vector<std::string>{"other.tmp-keepme"});
}

// Saves that fail: the stored setting stays as it was on disk, the failure is said, and no
// temporary file is left in the folder.
void expectFailedSaveKeepsTheOldValue(SettingsTest& t) {
    const std::string before = t.read(t.path);
    ASSERT_FALSE(before.empty());
    t.log.clear();
    KDGameControllerBase::getInstance()->setSoundState(false);
    EXPECT_FALSE(t.log.empty()) << "the failure is logged";
    EXPECT_EQ(t.read(t.path), before) << "the old file is untouched";
    EXPECT_TRUE(t.soundOn()) << "a fresh start still finds sound on";
}

TEST_F(SettingsTest, AFullDiskKeepsTheOldSettingAndLeavesNoTempFile) {
    const std::string small = dir + "/small";
    if (!mountAt(small, "tmpfs", "tmpfs", 0, "size=64k")) GTEST_SKIP() << kMountSkip;
    useFolder(small);
    KDGameControllerBase::getInstance()->setSoundState(true);
    ASSERT_TRUE(soundOn());

    // Fill what is left of the disk, so the next save cannot get a single block.
    {
        std::ofstream filler(small + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size())) {}
    }
    expectFailedSaveKeepsTheOldValue(*this);
    EXPECT_EQ(strayFiles(small), std::vector<std::string>{"filler"});

    // Space again: the next save goes through.
    fs::remove(small + "/filler");
    KDGameControllerBase::getInstance()->setSoundState(false);
    EXPECT_FALSE(soundOn());
}

TEST_F(SettingsTest, AReadOnlyFolderKeepsTheOldSettingAndLeavesNoTempFile) {
    // Root ignores file permissions, so the folder is made read-only by a read-only bind mount.
    const std::string writable = dir + "/writable", readOnly = dir + "/read-only";
    fs::create_directories(writable);
    useFolder(writable);
    KDGameControllerBase::getInstance()->setSoundState(true);
    if (!mountAt(readOnly, nullptr, writable.c_str(), MS_BIND, nullptr) ||
        ::mount(nullptr, readOnly.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        GTEST_SKIP() << kMountSkip;
    }
    useFolder(readOnly);
    ASSERT_TRUE(soundOn());
    expectFailedSaveKeepsTheOldValue(*this);
    EXPECT_TRUE(strayFiles(writable).empty());
}

// A writer saving as fast as it can is killed at a random moment, again and again. After every
// kill the file holds a whole settings object with either value, and the next start reads it.
// The kills go on until enough of them have landed inside a save (a temporary file left behind)
// and both values have been seen, however busy the machine is: no count depends on timing.
TEST_F(SettingsTest, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewValue) {
    constexpr int kMinKills = 1000, kMaxKills = 20000, kKillsInsideASave = 100;
    // The long value (well inside the size a settings file may have) makes a save take long
    // enough for kills to land inside it.
    const std::string small = "short", large(48 * 1024, 'L');
    stage::UserDefault::getInstance()->setStringForKey("value", small);
    stage::UserDefault::getInstance()->setBoolForKey(KDGameControllerBase::kSoundStateKey, false);
    std::mt19937 rng(14);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    int kills = 0, killedMidSave = 0, sawSmall = 0, sawLarge = 0;
    while (kills < kMinKills ||
           (kills < kMaxKills && (killedMidSave < kKillsInsideASave || sawSmall == 0 || sawLarge == 0))) {
        const int round = kills++;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            stage::setLogHook([](const std::string&) {});
            for (unsigned i = 0;; ++i)
                stage::UserDefault::getInstance()->setStringForKey("value", (i & 1) ? small : large);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        if (!strayFiles(dir).empty()) ++killedMidSave;
        const nlohmann::json parsed = nlohmann::json::parse(read(path), nullptr, false);
        ASSERT_TRUE(parsed.is_object()) << "round " << round << ": the file is broken";
        ASSERT_TRUE(parsed.contains("value") && parsed["value"].is_string()) << "round " << round;
        const std::string value = parsed["value"].get<std::string>();
        ASSERT_TRUE(value == small || value == large) << "round " << round << ": a torn value";
        (value == small ? sawSmall : sawLarge)++;
        // The other setting in the same file never changes.
        ASSERT_FALSE(soundOn()) << "round " << round;
        ASSERT_TRUE(strayFiles(dir).empty()) << "round " << round << ": leftovers survive a start";
    }
    // The kills really landed inside saves, and saves really completed in between.
    EXPECT_GE(killedMidSave, kKillsInsideASave) << "after " << kills << " kills";
    EXPECT_GT(sawSmall, 0);
    EXPECT_GT(sawLarge, 0);
    std::printf("settings kill test: %d kills, %d inside a save, %d/%d ended on the short/long value\n",
                kills, killedMidSave, sawSmall, sawLarge);
}

}  // namespace
