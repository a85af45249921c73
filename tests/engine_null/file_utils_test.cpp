// Finding, reading and writing files: the search-folder order, names that may not climb out,
// the writable folder under the XDG data folder, and atomic writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "stage.h"
#include "support/pictures.h"

using namespace stage;
namespace fs = std::filesystem;

namespace {

// Checks file lookup, reading and writing against a throwaway folder on the real disk. SetUp makes
// the folder, points the shared FileUtils at it and collects log lines in a vector. The tests then
// lay out files with put, ask FileUtils for paths or contents, and compare the results with the
// disk and with the number of lines logged. Because FileUtils and the log hook outlive a single
// test, SetUp saves the root, search paths and hook before replacing them, and TearDown puts them
// back.
class FileUtilsTest : public ::testing::Test {
public:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "files-test-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so it needs the string's own writable
        // buffer; afterwards pattern holds the real folder name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        files = FileUtils::getInstance();
        savedRoot = files->getAssetsRoot();
        savedPaths = files->getSearchPaths();
        files->setAssetsRoot(root);
        files->setSearchPaths({"res-normal-fr", "res-normal", "audio"});
        // The hook captures this, so it must not stay installed after the fixture is gone; the
        // hook it replaces is kept for TearDown.
        previousHook = setLogHook([this](const std::string& l) { log.push_back(l); });
    }
    void TearDown() override {
        setLogHook(previousHook);
        files->setAssetsRoot(savedRoot);
        files->setSearchPaths(savedPaths);
        // With an error_code, remove_all reports a failed removal through ec rather than by
        // throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Makes the missing parent folders first, as an ofstream does not create them, and returns the
    // full path for comparison.
    std::string put(const std::string& relative, const std::string& content) {
        const fs::path p = fs::path(root) / relative;
        fs::create_directories(p.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the content can be read as soon as put returns.
        std::ofstream(p, std::ios::binary) << content;
        return p.string();
    }
    // Reads with a plain stream rather than through FileUtils, so a write is checked
    // independently; a file that can't be opened gives an empty string.
    std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string root, savedRoot;
    std::vector<std::string> savedPaths, log;
    LogHook previousHook;
    FileUtils* files = nullptr;
};

TEST_F(FileUtilsTest, SearchesTheFoldersInOrderThenTheRoot) {
    put("res-normal-fr/home.png", "fr");
    put("res-normal/home.png", "normal");
    put("res-normal/only-normal.png", "normal");
    put("audio/ui/tap.mp3", "tap");
    put("fonts/Marker Felt.ttf", "font");

    struct Case {
        const char* name;
        const char* found;  // relative to the root, "" for none
    } cases[] = {
        {"home.png", "res-normal-fr/home.png"},
        {"only-normal.png", "res-normal/only-normal.png"},
        {"ui/tap.mp3", "audio/ui/tap.mp3"},
        {"fonts/Marker Felt.ttf", "fonts/Marker Felt.ttf"},  // the root itself comes last
        {"missing.png", ""},
        {"", ""},
        {"res-normal", ""},  // folders are not files
    };
    for (const Case& c : cases) {
        // An empty found means no match. For home.png, present in two folders, the expected path
        // is the one in res-normal-fr, the first folder of the search list.
        const std::string expected = *c.found ? root + "/" + c.found : "";
        EXPECT_EQ(files->fullPathForFilename(c.name), expected) << c.name;
        EXPECT_EQ(files->isFileExist(c.name), *c.found != 0) << c.name;
    }
    // A missing file, an empty name and a folder are ordinary misses and must not log anything.
    EXPECT_TRUE(log.empty());
}

TEST_F(FileUtilsTest, AbsoluteNamesAreUsedAsTheyAre) {
    const std::string path = put("elsewhere/picture.png", "x");
    EXPECT_EQ(files->fullPathForFilename(path), path);
    // An absolute name still has to exist: a missing one gives an empty path.
    EXPECT_EQ(files->fullPathForFilename(root + "/elsewhere/none.png"), "");
}

// "--assets assets" from the folder above: a full path found once must still name the file when
// it is handed to a reader (the picture loader resolves names that are not absolute again).
TEST_F(FileUtilsTest, ARelativeRootIsMadeAbsoluteWhenItIsSet) {
    ASSERT_TRUE(test_support::writeSolidPng(root + "/res-normal/home.png", 4, 4, Color4B(255, 0, 0, 255)));
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    const fs::path folder(root);
    // Standing in the parent folder makes the bare folder name a valid relative root at the moment
    // it is set.
    ASSERT_EQ(::chdir(folder.parent_path().c_str()), 0);
    files->setAssetsRoot(folder.filename().string() + "/");
    // Going back before any lookup is the point of the test: a root still stored as relative would
    // now resolve against the wrong folder.
    ASSERT_EQ(::chdir(previous), 0);

    EXPECT_TRUE(fs::path(files->getAssetsRoot()).is_absolute()) << files->getAssetsRoot();
    // Compares the folders themselves, not their spelling, so a trailing slash or a symbolic link
    // on the way does not matter.
    EXPECT_TRUE(fs::equivalent(files->getAssetsRoot(), root));
    const std::string full = files->fullPathForFilename("home.png");
    EXPECT_TRUE(fs::path(full).is_absolute()) << full;
    Image picture;
    EXPECT_TRUE(picture.initWithImageFile(full));
    EXPECT_EQ(picture.getWidth(), 4);
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(FileUtilsTest, NamesThatClimbOutAreRefused) {
    put("secret.txt", "secret");
    put("res-normal/ok..name.png", "dots inside a name are fine");
    EXPECT_EQ(files->fullPathForFilename("../secret.txt"), "");
    EXPECT_EQ(files->fullPathForFilename("ui/../../secret.txt"), "");
    EXPECT_EQ(files->fullPathForFilename(".."), "");
    // One line for each of the three refused names, unlike an ordinary miss, which is silent.
    EXPECT_EQ(log.size(), 3u);
    // Two dots are refused only as a whole path component, not inside a longer name.
    EXPECT_NE(files->fullPathForFilename("ok..name.png"), "");
}

TEST_F(FileUtilsTest, ReadsWholeFilesWithinTheLimit) {
    put("res-normal/config/home.json", "{\"a\": 1}");
    EXPECT_EQ(files->getStringFromFile("config/home.json"), "{\"a\": 1}");
    std::vector<uint8_t> data;
    EXPECT_TRUE(files->getData("config/home.json", data));
    EXPECT_EQ(data.size(), 8u);
    // The file has 8 bytes and the limit is 4, so the read fails. The vector still held the 8
    // bytes of the previous read and must come back empty, not stale or cut short.
    EXPECT_FALSE(files->getData("config/home.json", data, 4));
    EXPECT_TRUE(data.empty());
    EXPECT_FALSE(files->getData("config/none.json", data));
    EXPECT_EQ(files->getStringFromFile("config/none.json"), "");
}

TEST_F(FileUtilsTest, WritablePathFollowsXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied at once, because later setenv calls may invalidate the pointers getenv returned.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    // An empty path drops an explicit choice, so the folder is worked out from the environment
    // again on the calls below.
    files->setWritablePath("");

    setenv("XDG_DATA_HOME", (root + "/xdg").c_str(), 1);
    EXPECT_EQ(files->getWritablePath(), root + "/xdg/glimmerly/");
    EXPECT_TRUE(fs::is_directory(root + "/xdg/glimmerly"));

    // A relative XDG value is passed over and the HOME folder is used, just as when the variable
    // is unset.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", (root + "/home").c_str(), 1);
    EXPECT_EQ(files->getWritablePath(), root + "/home/.local/share/glimmerly/");

    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(files->getWritablePath(), root + "/home/.local/share/glimmerly/");

    // An explicit path wins over the environment and gains the closing slash that callers can
    // append names to.
    files->setWritablePath(root + "/chosen");
    EXPECT_EQ(files->getWritablePath(), root + "/chosen/");

    // If XDG_DATA_HOME was not set before, nothing is needed here, since it was unset above.
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}

TEST_F(FileUtilsTest, CreatesNestedFolders) {
    const std::string nested = root + "/a/b/c";
    EXPECT_TRUE(files->createDirectory(nested));
    EXPECT_TRUE(files->isDirectoryExist(nested));
    EXPECT_TRUE(files->createDirectory(nested));  // already there
    // A plain file in the middle of the path can't become a folder, so creation has to fail.
    put("blocker", "a file");
    EXPECT_FALSE(files->createDirectory(root + "/blocker/sub"));
}

TEST_F(FileUtilsTest, AtomicWritesReplaceTheWholeFileAndLeaveNoTemporaries) {
    const std::string path = root + "/settings.json";
    ASSERT_TRUE(files->writeFileAtomically(path, "first"));
    ASSERT_TRUE(files->writeFileAtomically(path, "second, longer"));
    EXPECT_EQ(read(path), "second, longer");
    int entries = 0;
    for (const auto& e : fs::directory_iterator(root)) {
        (void)e;
        ++entries;
    }
    // The test's folder started empty, so a count of one shows that neither write left a temporary
    // beside the target.
    EXPECT_EQ(entries, 1);

    // Into a folder that does not exist: refused with one line, nothing made.
    EXPECT_FALSE(files->writeFileAtomically(root + "/none/settings.json", "x"));
    // The log was empty until here, so this also shows that the two successful writes logged
    // nothing.
    EXPECT_EQ(log.size(), 1u);

    // Over a folder: the rename fails; the folder stays and the temporary is removed.
    fs::create_directories(root + "/taken/inner");
    log.clear();
    EXPECT_FALSE(files->writeFileAtomically(root + "/taken", "x"));
    EXPECT_EQ(log.size(), 1u);
    EXPECT_TRUE(fs::is_directory(root + "/taken"));
    entries = 0;
    for (const auto& e : fs::directory_iterator(root)) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 2);  // settings.json and taken
}

TEST_F(FileUtilsTest, DurableFilesAreWholeWithTheirModeOrNotThereAtAll) {
    const auto written = files->writeDurableFile(root + "/photo.part-XXXXXX", "pixels", 6, 0640);
    ASSERT_FALSE(written.path.empty());
    EXPECT_EQ(written.failedStep, nullptr);
    // rfind with start position 0 is a prefix test: the fixed part of the template stays and only
    // the X characters are replaced.
    EXPECT_EQ(written.path.rfind(root + "/photo.part-", 0), 0u);
    EXPECT_EQ(read(written.path), "pixels");
    // 0640 is read and write for the owner and read for the group; the mask leaves just the
    // permission bits to compare.
    EXPECT_EQ(fs::status(written.path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // No folder to make it in: nothing is left behind and the step is named.
    const auto refused = files->writeDurableFile(root + "/none/photo.part-XXXXXX", "x", 1, 0644);
    EXPECT_TRUE(refused.path.empty());
    ASSERT_NE(refused.failedStep, nullptr);
    EXPECT_STREQ(refused.failedStep, "create");
    EXPECT_EQ(refused.error, ENOENT);
    EXPECT_FALSE(fs::exists(root + "/none"));
}

}  // namespace
