// Photos against a frozen clock and a hostile disk: saves that all fall in one millisecond each
// get a complete file of their own and replace nothing; a full or read-only album folder gives
// the show screen's failure dialog and leaves no empty or partial file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CFSystemFunction.h"
#include "Depends/extend/KDDialog.h"
#include "Depends/extend/KDGameControllerBase.h"
#include "STSystemFunction.h"
#include "SystemFunctionManager.h"
#include "framework/DisplayMetrics.h"
#include "layer/ShareLayer.h"
#include "support/headless.h"

namespace fs = std::filesystem;
using namespace stage;

namespace {

constexpr long long kFrozenMs = 1700000000123;
constexpr const char* kFailureText =
    "This app does not have access to your photos.You can enable access in Privacy Setting!";

struct AlbumPlatform : STSystemFunction {
    std::string root;
    std::string getSdCardPath() override { return root; }
    void refreshDCIM(const std::string&) override {}
    void showMoreGame() override {}
    void newsBlast() override {}
    void endSession() override {}
};

class PhotoTest : public test_support::HeadlessTest {
public:
    void SetUp() override {
        HeadlessTest::SetUp();
        platform.root = scratchDir() + "pictures";
        SystemFunctionManager::getInstance()->registerPlatform(&platform);
        CFSystemFunction::setClock([] { return kFrozenMs; });
    }
    void TearDown() override {
        CFSystemFunction::setClock(nullptr);
        for (auto it = mounts.rbegin(); it != mounts.rend(); ++it) ::umount2(it->c_str(), MNT_DETACH);
        SystemFunctionManager::getInstance()->unregisterPlatform(&platform);
        HeadlessTest::TearDown();
    }

    // A picture whose colour encodes n, so a decoded file shows which save wrote it.
    static Image* numbered(int n) {
        constexpr int kSide = 16;
        std::vector<uint8_t> rgba(kSide * kSide * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = uint8_t(40 + (n % 10) * 20);
            rgba[i + 1] = uint8_t(40 + (n / 10 % 10) * 20);
            rgba[i + 2] = uint8_t(40 + (n / 100 % 10) * 20);
            rgba[i + 3] = 255;
        }
        auto* image = new Image();
        image->initWithRawData(rgba.data(), kSide, kSide, false);
        image->autorelease();
        return image;
    }
    static int numberOf(const Image& decoded) {
        const uint32_t p = decoded.pixelAt(8, 8);
        auto digit = [](uint32_t channel) { return int((int(channel) - 40 + 10) / 20); };
        return digit(p >> 24) + 10 * digit((p >> 16) & 255) + 100 * digit((p >> 8) & 255);
    }
    std::vector<bool> save(Image* image) {
        std::vector<bool> answers;
        CFSystemFunction().saveToAlbum(
            image, [&](bool ok) { answers.push_back(ok); }, "Glimmerly");
        return answers;
    }
    std::vector<fs::path> filesIn(const fs::path& folder) {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) files.push_back(entry.path());
        return files;
    }
    bool mountAt(const std::string& folder, const char* type, const char* source, unsigned long flags,
                 const char* options) {
        fs::create_directories(folder);
        if (::mount(source, folder.c_str(), type, flags, options) != 0) return false;
        mounts.push_back(folder);
        return true;
    }

    AlbumPlatform platform;
    std::vector<std::string> mounts;
};

TEST_F(PhotoTest, AThousandSavesInOneMillisecondGiveAThousandCompletePhotosAndReplaceNothing) {
    constexpr int kSaves = 1000;
    const fs::path album = fs::path(platform.root) / "Glimmerly";
    fs::create_directories(album);
    const std::string stem = std::to_string(kFrozenMs);
    // Photos from before, on names the frozen clock will ask for.
    std::ofstream(album / (stem + ".jpg")) << "an older photo";
    std::ofstream(album / (stem + "_7.jpg")) << "another older photo";

    for (int i = 0; i < kSaves; ++i) {
        ASSERT_EQ(save(numbered(i)), std::vector<bool>{true}) << "save " << i;
    }

    std::vector<bool> seen(kSaves, false);
    int photos = 0;
    for (const fs::path& file : filesIn(album)) {
        const std::string name = file.filename().string();
        if (name == stem + ".jpg" || name == stem + "_7.jpg") continue;
        ASSERT_EQ(name.compare(0, stem.size() + 1, stem + "_"), 0) << name;
        ASSERT_EQ(file.extension(), ".jpg") << name << ": a temporary file was left";
        Image decoded;
        ASSERT_TRUE(decoded.initWithImageFile(file.string())) << name << " is not a complete JPEG";
        ASSERT_EQ(decoded.getWidth(), 16);
        const int n = numberOf(decoded);
        ASSERT_TRUE(n >= 0 && n < kSaves && !seen[size_t(n)]) << name << " holds picture " << n;
        seen[size_t(n)] = true;
        ++photos;
    }
    EXPECT_EQ(photos, kSaves);
    std::ifstream older(album / (stem + ".jpg")), other(album / (stem + "_7.jpg"));
    std::string a, b;
    std::getline(older, a);
    std::getline(other, b);
    EXPECT_EQ(a, "an older photo");
    EXPECT_EQ(b, "another older photo");
}

// The show screen with a hand canvas, as the make screen pushes it.
ShareLayer* showScreen(test_support::HeadlessTest& t) {
    pavoFramework::applyDisplayMetrics(
        pavoFramework::computeDisplayMetrics(t.frameSize(), Size(640, 960), false, TargetPlatform::LINUX, 0));
    kids::KDDialog::m_strStudioJsonPath = "config/popup.json";
    kids::KDDialog::DefaultInitType = kids::KDDialog::kInitTypeStudio;
    RenderTexture* hand = RenderTexture::create(64, 64);
    ShareLayer* share = hand ? ShareLayer::create(hand) : nullptr;
    if (!share) return nullptr;
    t.director()->replaceScene(share->createScene());
    t.step(2);
    return share;
}

std::string dialogText(Node* share) {
    auto* dialog = dynamic_cast<kids::KDDialog*>(share->getChildByTag(ShareLayer::kDialogTag));
    if (!dialog || !dialog->getMessageText()) return "";
    return dialog->getMessageText()->getString();
}

// A save killed before its photo got its name leaves ".<time>.part-XXXXXX" in the album. The
// first time the album is opened such leftovers go, with one line, and every other file stays;
// while a save is in progress elsewhere (it holds a lock on the folder, here held by the test as
// another process would) nothing is taken, and the next opening cleans up instead.
TEST_F(PhotoTest, UnfinishedPhotosOfAKilledSaveGoWhenTheAlbumIsOpened) {
    const std::string album = platform.root + "/Glimmerly/";
    fs::create_directories(album);
    const std::vector<std::string> leftovers = {".1700000000000.part-Ab12Cd", ".1.part-zzzzzz"};
    const std::vector<std::string> kept = {"1699999999999.jpg",         ".hidden",
                                           "notes.part-123456",         ".12ab.part-123456",
                                           ".1700000000002.part-12345", ".part-123456"};
    for (const auto& name : leftovers) std::ofstream(album + name) << "a whole photo without its name";
    for (const auto& name : kept) std::ofstream(album + name) << "not ours to remove";

    const int otherSave = ::open(album.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(otherSave, 0);
    ASSERT_EQ(::flock(otherSave, LOCK_SH), 0);
    clearLog();
    EXPECT_EQ(save(numbered(1)), std::vector<bool>{true});
    for (const auto& name : leftovers)
        EXPECT_TRUE(fs::exists(album + name)) << name << " while a save is in progress";
    ::close(otherSave);

    EXPECT_EQ(save(numbered(2)), std::vector<bool>{true});
    for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(album + name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(album + name)) << name;
    EXPECT_EQ(countLogged("unfinished photo"), 1);
    EXPECT_TRUE(fs::exists(album + std::to_string(kFrozenMs) + ".jpg"));
    EXPECT_TRUE(fs::exists(album + std::to_string(kFrozenMs) + "_1.jpg"));

    // Once per folder and process: the next save does not read the folder again.
    std::ofstream(album + leftovers[0]) << "again";
    EXPECT_EQ(save(numbered(3)), std::vector<bool>{true});
    EXPECT_EQ(countLogged("unfinished photo"), 1);
}

TEST_F(PhotoTest, AFullOrReadOnlyAlbumShowsTheFailureDialogAndLeavesNoFile) {
    struct Case {
        const char* what;
        // Makes the storage root unwritable in its own way; false where it cannot be done here.
        std::function<bool(PhotoTest&, const std::string& root)> spoil;
    };
    const std::vector<Case> cases = {
        {"a full disk",
         [](PhotoTest& t, const std::string& root) {
             if (!t.mountAt(root, "tmpfs", "tmpfs", 0, "size=64k")) return false;
             fs::create_directories(root + "/Glimmerly");
             std::ofstream filler(root + "/filler", std::ios::binary);
             const std::string block(4096, 'f');
             while (filler.write(block.data(), block.size())) {}
             return true;
         }},
        {"a read-only folder",
         [](PhotoTest& t, const std::string& root) {
             const std::string source = root + "-source";
             fs::create_directories(source + "/Glimmerly");
             return t.mountAt(root, nullptr, source.c_str(), MS_BIND, nullptr) &&
                    ::mount(nullptr, root.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
         }},
    };
    ShareLayer* share = showScreen(*this);
    ASSERT_NE(share, nullptr);
    Node* photo = ui::seekWidgetByName(share->getStudioRoot(), "share_btn_photo");
    ASSERT_NE(photo, nullptr);
    int caseNumber = 0;
    for (const Case& c : cases) {
        platform.root = scratchDir() + "root" + std::to_string(++caseNumber);
        if (!c.spoil(*this, platform.root)) {
            GTEST_SKIP() << c.what << ": mounting a small or read-only file system needs root (or "
                         << "CAP_SYS_ADMIN); run the tests as root to check it";
        }
        clearLog();
        const Size s = photo->getContentSize();
        const Vec2 at = photo->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
        tap(at.x, at.y);
        step(1);
        EXPECT_EQ(dialogText(share), kFailureText) << c.what;
        EXPECT_TRUE(filesIn(platform.root + "/Glimmerly").empty()) << c.what << ": a file was left";
        EXPECT_TRUE(logged("failed")) << c.what;
        // The screen stays usable: the dialog closes and the next press is heard again.
        auto* dialog = dynamic_cast<kids::KDDialog*>(share->getChildByTag(ShareLayer::kDialogTag));
        ASSERT_NE(dialog, nullptr);
        dialog->dismiss();
        advance(1.0f);
        ASSERT_EQ(share->getChildByTag(ShareLayer::kDialogTag), nullptr) << c.what;
    }
}

}  // namespace
