// The album folder as the gallery reads it, and the photo worker with its thumbnail cache:
// which files count as the game's photos, in which order, what may be removed, and how cached
// thumbnails are made, used and made again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AlbumFolder.h"
#include "gallery_support.h"
#include "layer/PhotoLoader.h"
#include "support/headless.h"

namespace fs = std::filesystem;
using namespace gallery_test;

namespace {

// Album and cache are separate folders inside the scratch folder. Only the album is created here,
// so the first thumbnail has to be stored although the cache folder does not exist yet.
class AlbumTest : public test_support::HeadlessTest {
public:
    void SetUp() override {
        HeadlessTest::SetUp();
        album = scratchDir() + "pictures/Glimmerly";
        cache = scratchDir() + "thumbs";
        fs::create_directories(album);
    }
    // Writing a name that is already there replaces the photo, which is how a change by another
    // program is played out below.
    void photo(const std::string& name, stage::Color4B c = {240, 120, 170, 255}, int w = 60, int h = 100) {
        writeBytes(album + "/" + name, jpegOf(w, h, c));
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const album::Photo& p : album::listPhotos(album)) out.push_back(p.name);
        return out;
    }
    // One request through a fresh loader, waited for.
    PhotoLoader::Result load(const std::string& name, PhotoLoader::Kind kind = PhotoLoader::Kind::Thumbnail) {
        // A new loader for each request keeps nothing in memory from the one before, so a result
        // marked `fromCache` can only come from the files on disk. Thumbnails are fitted into 30 x
        // 50.
        PhotoLoader loader(album, cache, 30, 50, 640, 960);
        album::Photo photo;
        for (const album::Photo& p : album::listPhotos(album)) {
            if (p.name == name) photo = p;
        }
        if (photo.name.empty()) photo.name = name;  // not listed: the loader must refuse it itself
        loader.setQueue({{photo, kind}});
        std::vector<PhotoLoader::Result> results;
        // The work is done in the background, so results are polled for until one arrives.
        runUntil([] {},
                 [&] {
                     for (auto& r : loader.takeResults(8)) results.push_back(std::move(r));
                     return !results.empty();
                 });
        // If the wait ends with nothing, an empty result goes back, since front() on an empty list
        // is undefined.
        return results.empty() ? PhotoLoader::Result{} : results.front();
    }
    std::vector<std::string> cacheFiles() const {
        std::vector<std::string> out;
        // With an error code, a cache folder that does not exist yet reads as an empty list and
        // throws nothing.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(cache, ec)) out.push_back(e.path().filename().string());
        // A directory is read in no particular order; the pruning check below relies on the sorted
        // one.
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string album, cache;
};

TEST(AlbumNames, OnlyTheGamesOwnPatternIsAPhoto) {
    struct Case {
        const char* name;
        bool photo;
    };
    // A photo's name is digits, optionally an underscore and more digits, then a lower-case
    // ".jpg". Both parts need at least one digit, a second underscore is refused, and so is a path
    // separator, which keeps names inside the folder. The last name fits the pattern but has 41
    // digits, which is too long.
    const Case cases[] = {
        {"1767000000000.jpg", true},
        {"1767000000000_1.jpg", true},
        {"7.jpg", true},
        {"1767000000000.JPG", false},
        {"1767000000000.png", false},
        {"holiday.jpg", false},
        {"1767000000000_.jpg", false},
        {"_1.jpg", false},
        {"12_3_4.jpg", false},
        {".1767.part-Xy12ab", false},
        {"../1767000000000.jpg", false},
        {"1767/000.jpg", false},
        {".jpg", false},
        {"1767000000000.jpg.tmp", false},
        {"12345678901234567890123456789012345678901.jpg", false},
    };
    for (const Case& c : cases) EXPECT_EQ(album::isPhotoName(c.name), c.photo) << c.name;
}

TEST_F(AlbumTest, ListsThePhotosNewestFirstAndLeavesEverythingElseOut) {
    // The photos are written out of order on purpose: the list has to follow the names, not the
    // time of writing.
    photo("1700000000000.jpg");
    photo("1700000000500.jpg");
    photo("1700000000500_2.jpg");
    photo("1700000000500_1.jpg");
    photo("999.jpg");
    photo("1700000000500_10.jpg");
    // Beside them: other pictures, a half-written save, a folder and links with photo names.
    photo("holiday.jpg");
    photo("1700000000000.png");
    writeBytes(album + "/.1700000000900.part-abc123", {1, 2, 3});
    // A folder can carry a perfect photo name, so the name alone is not enough to be listed.
    fs::create_directories(album + "/1700000000800.jpg");
    writeBytes(scratchDir() + "outside.jpg", jpegOf(8, 8, {1, 2, 3, 255}));
    fs::create_symlink(scratchDir() + "outside.jpg", album + "/1700000000700.jpg");
    // Even a link to a genuine photo in the same album is left out; otherwise that photo would
    // appear twice.
    fs::create_symlink(album + "/1700000000000.jpg", album + "/1700000000600.jpg");

    // The numbers are compared as numbers, first the one in front, then the one after the
    // underscore, with no suffix counting as the oldest. Compared as text, "999" would come first
    // and "_10" would fall behind "_2".
    EXPECT_EQ(names(),
              (std::vector<std::string>{"1700000000500_10.jpg", "1700000000500_2.jpg", "1700000000500_1.jpg",
                                        "1700000000500.jpg", "1700000000000.jpg", "999.jpg"}));
    // A folder that does not exist is an empty album, not an error.
    EXPECT_TRUE(album::listPhotos(scratchDir() + "no-such-folder").empty());
}

TEST_F(AlbumTest, RemovingTakesExactlyOnePhotoAndNothingOutsideTheFolder) {
    photo("1700000000000.jpg");
    photo("1700000000001.jpg");
    writeBytes(scratchDir() + "pictures/1700000000002.jpg", jpegOf(8, 8, {1, 2, 3, 255}));
    writeBytes(scratchDir() + "outside.jpg", jpegOf(8, 8, {1, 2, 3, 255}));
    fs::create_symlink(scratchDir() + "outside.jpg", album + "/1700000000003.jpg");
    photo("holiday.jpg");

    std::string error;
    // Four different grounds for refusal: a path leading to a real file outside the album, a link,
    // a name that is not a photo's, and a photo that is not there.
    for (const char* refused :
         {"../1700000000002.jpg", "1700000000003.jpg", "holiday.jpg", "1700000000009.jpg"}) {
        EXPECT_FALSE(album::removePhoto(album, refused, error)) << refused;
        EXPECT_FALSE(error.empty()) << refused;
    }
    EXPECT_TRUE(fs::exists(scratchDir() + "pictures/1700000000002.jpg"));
    EXPECT_TRUE(fs::exists(scratchDir() + "outside.jpg"));
    // is_symlink() looks at the link itself, while exists() follows it, so this shows that the
    // link was left in place and the line above that its target was.
    EXPECT_TRUE(fs::is_symlink(album + "/1700000000003.jpg"));
    EXPECT_TRUE(fs::exists(album + "/holiday.jpg"));

    EXPECT_TRUE(album::removePhoto(album, "1700000000001.jpg", error)) << error;
    EXPECT_EQ(names(), std::vector<std::string>{"1700000000000.jpg"});
}

TEST_F(AlbumTest, ThumbnailsAreCachedThenUsedAndMadeAgainWhenStaleOrBroken) {
    photo("1700000000000.jpg", {240, 120, 170, 255}, 60, 100);

    PhotoLoader::Result made = load("1700000000000.jpg");
    ASSERT_TRUE(made.ok) << made.error;
    EXPECT_FALSE(made.fromCache);
    EXPECT_EQ(made.width, 30);  // 60 x 100 fitted into 30 x 50
    EXPECT_EQ(made.height, 50);
    ASSERT_EQ(cacheFiles().size(), 1u);
    // The entry's name is remembered so that pruning can be shown to have removed this very one.
    const std::string first = cacheFiles().front();

    PhotoLoader::Result again = load("1700000000000.jpg");
    ASSERT_TRUE(again.ok);
    EXPECT_TRUE(again.fromCache);
    // Both hold 30 x 50 pixels of four bytes, 6000 bytes, whether scaled from the photo or read
    // back from the cache.
    EXPECT_EQ(again.rgba.size(), made.rgba.size());

    // A broken entry is made again from the photo.
    writeBytes(cache + "/" + first, {0xFF, 0xD8, 0xFF, 0xE0, 0, 16});
    PhotoLoader::Result remade = load("1700000000000.jpg");
    ASSERT_TRUE(remade.ok);
    EXPECT_FALSE(remade.fromCache);
    // A second request is served from the cache, so the remade thumbnail was also stored and not
    // just returned.
    EXPECT_TRUE(load("1700000000000.jpg").fromCache);

    // Another program changes the photo: the old entry is stale, a new one is made.
    ::usleep(20000);
    photo("1700000000000.jpg", {40, 200, 90, 255}, 90, 150);
    PhotoLoader::Result changed = load("1700000000000.jpg");
    ASSERT_TRUE(changed.ok);
    EXPECT_FALSE(changed.fromCache);
    // Byte 1 is the first pixel's green: 200 in the new photo, 120 in the old. JPEG does not keep
    // colours exactly, hence the margin of 8.
    EXPECT_NEAR(changed.rgba[1], 200, 8) << "the thumbnail shows the new photo";
    // Making a new entry leaves the stale one lying there; clearing it away is left to pruning.
    EXPECT_EQ(cacheFiles().size(), 2u);

    // Pruning keeps the current entry only, and never touches a file that is not an entry.
    writeBytes(cache + "/notes.txt", {'h', 'i'});
    {
        PhotoLoader loader(album, cache, 30, 50, 640, 960);
        // Pruning gets the present photos and runs in the background, so the loader must be idle
        // before the folder is looked at.
        loader.pruneCacheAfterWork(album::listPhotos(album));
        runUntil([] {}, [&] { return loader.isIdle(); });
    }
    const std::vector<std::string> left = cacheFiles();
    // Of the two thumbnails only the one for the photo as it is now remains, next to the foreign
    // file.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[1], "notes.txt");
    EXPECT_NE(left[0], first);
}

TEST_F(AlbumTest, BrokenHugeAndLinkedPhotosFailWithAReasonAndNothingIsCached) {
    std::vector<uint8_t> truncated = jpegOf(60, 100, {10, 20, 30, 255});
    // Half the file still starts like a proper JPEG, so the damage shows only when the picture
    // data is read.
    truncated.resize(truncated.size() / 2);
    writeBytes(album + "/1700000000001.jpg", truncated);
    // The file is small but claims 65000 x 65000 pixels, nearly 17 GB at four bytes each, so it
    // has to be turned down before memory for the pixels is asked for.
    writeBytes(album + "/1700000000002.jpg", jpegClaimingSize(65000, 65000));
    writeBytes(scratchDir() + "outside.jpg", jpegOf(8, 8, {1, 2, 3, 255}));
    fs::create_symlink(scratchDir() + "outside.jpg", album + "/1700000000003.jpg");
    photo("1700000000004.jpg");

    struct Case {
        const char* name;
        const char* reason;
    };
    for (const Case& c : {Case{"1700000000001.jpg", ""}, Case{"1700000000002.jpg", "too large"},
                          Case{"1700000000003.jpg", "symbolic link"}}) {
        // Both kinds are tried, so a photo refused as a thumbnail cannot be opened at full size
        // either. The link is not in the listing, so load() passes its bare name and the loader
        // itself has to refuse it.
        for (PhotoLoader::Kind kind : {PhotoLoader::Kind::Thumbnail, PhotoLoader::Kind::Full}) {
            PhotoLoader::Result r = load(c.name, kind);
            EXPECT_FALSE(r.ok) << c.name;
            EXPECT_FALSE(r.error.empty()) << c.name;
            EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.name << ": " << r.error;
        }
    }
    // A failed request must leave no entry behind, or a later one could find it and take it for a
    // thumbnail.
    EXPECT_TRUE(cacheFiles().empty());
    EXPECT_TRUE(load("1700000000004.jpg").ok) << "the broken ones never stop the others";
    PhotoLoader::Result full = load("1700000000004.jpg", PhotoLoader::Kind::Full);
    ASSERT_TRUE(full.ok);
    // The full picture keeps its 60 x 100 pixels: it is smaller than 640 x 960 and is not enlarged
    // to fill it.
    EXPECT_EQ(full.width, 60);
    EXPECT_EQ(full.height, 100);
}

}  // namespace
