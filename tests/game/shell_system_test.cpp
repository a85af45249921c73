// System services: saving a photo into the album folder (a decodable JPEG of the picture's size,
// one callback, never replacing a file, nothing left behind on failure) and the forwarding of
// the platform pages.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "AlbumFile.h"
#include "CFSystemFunction.h"
#include "STSystemFunction.h"
#include "SystemFunctionManager.h"
#include "support/headless.h"

namespace fs = std::filesystem;

namespace {

struct FakePlatform : STSystemFunction {
    std::string root;
    std::vector<std::string> refreshed;
    std::vector<std::string> calls;
    std::string getSdCardPath() override { return root; }
    void refreshDCIM(const std::string& path) override { refreshed.push_back(path); }
    void showMoreGame() override { calls.push_back("showMoreGame"); }
    void newsBlast() override { calls.push_back("newsBlast"); }
    void endSession() override { calls.push_back("endSession"); }
};

class SystemServicesTest : public test_support::HeadlessTest {
public:
    void SetUp() override {
        HeadlessTest::SetUp();
        platform.root = scratchDir() + "pictures";
        SystemFunctionManager::getInstance()->registerPlatform(&platform);
    }
    void TearDown() override {
        SystemFunctionManager::getInstance()->unregisterPlatform(&platform);
        HeadlessTest::TearDown();
    }
    // A picture with a different colour in each half, so a decoded file shows it is this one.
    stage::Image* picture(int w, int h) {
        std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
                const bool left = x < w / 2;
                p[0] = left ? 230 : 40;
                p[1] = 60;
                p[2] = left ? 120 : 210;
                p[3] = 255;
            }
        }
        auto* image = new stage::Image();
        image->initWithRawData(rgba.data(), w, h, false);
        image->autorelease();
        return image;
    }
    // Saves and returns the callback's answers.
    std::vector<bool> save(stage::Image* image, const std::string& album = "Glimmerly") {
        std::vector<bool> answers;
        CFSystemFunction().saveToAlbum(
            image, [&](bool ok) { answers.push_back(ok); }, album);
        return answers;
    }
    std::vector<fs::path> filesIn(const fs::path& folder) {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) files.push_back(entry.path());
        return files;
    }
    FakePlatform platform;
};

long long nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

TEST_F(SystemServicesTest, SaveWritesAJpegOfThePicture) {
    const long long before = nowMs();
    EXPECT_EQ(save(picture(96, 64)), std::vector<bool>{true});
    const long long after = nowMs();

    const fs::path album = fs::path(platform.root) / "Glimmerly";
    const std::vector<fs::path> files = filesIn(album);
    ASSERT_EQ(files.size(), 1u);  // no temporary file is left either
    const fs::path photo = files[0];
    EXPECT_EQ(photo.extension(), ".jpg");
    // Named by the time of the save, in milliseconds.
    const long long stamp = std::stoll(photo.stem().string());
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);

    stage::Image decoded;
    ASSERT_TRUE(decoded.initWithImageFile(photo.string()));
    EXPECT_EQ(decoded.getWidth(), 96);
    EXPECT_EQ(decoded.getHeight(), 64);
    const uint32_t left = decoded.pixelAt(10, 32), right = decoded.pixelAt(85, 32);
    EXPECT_NEAR(int(left >> 24), 230, 8);
    EXPECT_NEAR(int((right >> 8) & 255), 210, 8);

    // The album hears of the new file once; the folder is not open to everyone.
    EXPECT_EQ(platform.refreshed, std::vector<std::string>{photo.string()});
    struct stat st {};
    ASSERT_EQ(::stat(album.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0002, 0u);
    EXPECT_EQ(st.st_mode & 0700, 0700u);
}

TEST_F(SystemServicesTest, AnUnwritableFolderGivesOneFalseAndNoFile) {
    // The storage root is a file, so no album folder can be made under it (even for root).
    platform.root = scratchDir() + "not_a_folder";
    std::ofstream(platform.root) << "x";
    EXPECT_EQ(save(picture(32, 32)), std::vector<bool>{false});
    EXPECT_FALSE(fs::exists(platform.root + "/Glimmerly"));
    EXPECT_EQ(platform.refreshed.size(), 1u);  // the album is still told, as the platform expects

    // No storage root, or an album name that is not one folder name: refused the same way.
    platform.root = "";
    EXPECT_EQ(save(picture(32, 32)), std::vector<bool>{false});
    platform.root = scratchDir() + "pictures";
    EXPECT_EQ(save(picture(32, 32), "../outside"), std::vector<bool>{false});
    EXPECT_EQ(save(picture(32, 32), ""), std::vector<bool>{false});
    EXPECT_FALSE(fs::exists(scratchDir() + "outside"));
    // No picture at all.
    EXPECT_EQ(save(nullptr), std::vector<bool>{false});
    EXPECT_TRUE(filesIn(platform.root + "/Glimmerly").empty());
}

TEST_F(SystemServicesTest, ATakenNameGetsASuffixAndTheOldFileStays) {
    const std::string folder = scratchDir() + "album";
    ASSERT_TRUE(album::ensureFolder(folder));
    std::ofstream(folder + "/1234.jpg") << "older photo";
    const std::vector<uint8_t> bytes{1, 2, 3, 4};

    EXPECT_EQ(album::writeNewFile(folder, "1234", ".jpg", bytes), folder + "/1234_1.jpg");
    EXPECT_EQ(album::writeNewFile(folder, "1234", ".jpg", bytes), folder + "/1234_2.jpg");
    std::ifstream older(folder + "/1234.jpg");
    std::string text;
    std::getline(older, text);
    EXPECT_EQ(text, "older photo");
    EXPECT_EQ(fs::file_size(folder + "/1234_2.jpg"), bytes.size());
    EXPECT_EQ(filesIn(folder).size(), 3u);

    // Two saves within one millisecond both keep their photo.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(save(picture(8, 8)), std::vector<bool>{true});
    EXPECT_EQ(filesIn(platform.root + "/Glimmerly").size(), 5u);
}

TEST_F(SystemServicesTest, AFullDiskLeavesNoPartialFile) {
    const std::string folder = scratchDir() + "full";
    ASSERT_TRUE(album::ensureFolder(folder));
    // The file-size limit stands in for a full disk: writes past it fail (EFBIG).
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previous = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string written =
        album::writeNewFile(folder, "big", ".jpg", std::vector<uint8_t>(64 * 1024, 7));
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);

    EXPECT_EQ(written, "");
    EXPECT_TRUE(filesIn(folder).empty());
}

TEST_F(SystemServicesTest, PagesForwardToThePlatformOrLogTheirFailure) {
    CFSystemFunction system;
    system.showMoreGame();
    system.showNewsBlast(NewsBlastModeDefault);
    system.endSession();
    system.showPrivacy();
    system.makeToast("hello");
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"showMoreGame", "newsBlast", "endSession"}));

    SystemFunctionManager::getInstance()->unregisterPlatform(&platform);
    system.showMoreGame();
    system.showNewsBlast(NewsBlastModeDefault);
    system.endSession();
    system.refreshDCIM("/x.jpg");
    EXPECT_EQ(platform.calls.size(), 3u);
    for (const char* op : {"showMoreGame", "newsBlast", "endSession", "refreshDCIM"}) {
        EXPECT_TRUE(logged(std::string("from jni: SystemFunctionManager::") + op + "() failed!")) << op;
    }
    // Without a platform there is no storage root: the save fails once, cleanly.
    EXPECT_EQ(save(picture(8, 8)), std::vector<bool>{false});
    EXPECT_FALSE(SystemFunctionManager::getInstance()->registerPlatform(nullptr));
}
