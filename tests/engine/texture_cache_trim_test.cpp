// The texture cache lets go of pictures nothing uses any more: after a scene change, and when
// pictures are added while it holds more than its budget. Pictures on screen stay, a picture
// looked up during a frame survives to the end of that frame, and a released picture loads
// again when asked for.
#include "render_support.h"

using namespace stage;
using namespace render_test;

namespace {

class TextureTrimTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        cache()->setBudget(TextureCache::kDefaultBudget);
    }
    void TearDown() override {
        cache()->setBudget(TextureCache::kDefaultBudget);
        RenderTest::TearDown();
    }
    static TextureCache* cache() { return Director::getInstance()->getTextureCache(); }

    // A w x h picture file in the scratch folder.
    std::string picture(const std::string& name, int w = 64, int h = 32) {
        Image image;
        std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 200);
        image.initWithRawData(rgba.data(), w, h, false);
        const std::string path = scratchFile(name + ".png");
        EXPECT_TRUE(image.saveToFile(path));
        return path;
    }
    bool cached(const std::string& path) const { return cache()->getTextureForKey(path) != nullptr; }
};

TEST_F(TextureTrimTest, ASceneChangeReleasesWhatOnlyTheOldSceneShowed) {
    const std::string oldOnly = picture("old"), shared = picture("shared"), fresh = picture("fresh");
    Scene* first = Scene::create();  // the fixture keeps its own scene alive; this one is not kept
    first->addChild(Sprite::create(oldOnly));
    first->addChild(Sprite::create(shared));
    director()->replaceScene(first);
    step(2);
    EXPECT_TRUE(cached(oldOnly));

    Scene* next = Scene::create();
    next->addChild(Sprite::create(shared));
    next->addChild(Sprite::create(fresh));
    Texture2D* sharedTexture = cache()->getTextureForKey(shared);
    director()->replaceScene(next);
    step(1);
    EXPECT_FALSE(cached(oldOnly)) << "nothing shows it any more";
    EXPECT_TRUE(cached(shared));
    EXPECT_EQ(cache()->getTextureForKey(shared), sharedTexture) << "kept, not loaded again";
    EXPECT_TRUE(cached(fresh));
    EXPECT_EQ(cache()->getBytes(), size_t(2 * 64 * 32 * 4));
}

TEST_F(TextureTrimTest, UnderItsBudgetTheCacheKeepsUnusedPicturesForLater) {
    const std::string path = picture("kept");
    Sprite* sprite = Sprite::create(path);
    scene()->addChild(sprite);
    step(1);
    sprite->removeFromParent();
    step(3);
    EXPECT_TRUE(cached(path)) << "well under the budget: nothing to release";
}

TEST_F(TextureTrimTest, PastItsBudgetAddingPicturesReleasesTheUnusedOnesBetweenFrames) {
    const size_t one = 64 * 32 * 4;
    cache()->setBudget(3 * one);
    const std::string shown = picture("shown");
    scene()->addChild(Sprite::create(shown));
    std::vector<std::string> browsed;
    for (int i = 0; i < 4; ++i) browsed.push_back(picture("browsed" + std::to_string(i)));

    // Looked up and dropped again within one frame, as a panel flipping through pictures does.
    for (const std::string& path : browsed) {
        Sprite* s = Sprite::create(path);
        scene()->addChild(s);
        s->removeFromParent();
    }
    EXPECT_EQ(cache()->getTextureCount(), 5u) << "nothing is released in the middle of a frame";
    step(1);
    EXPECT_TRUE(cached(shown)) << "on screen";
    for (const std::string& path : browsed) EXPECT_FALSE(cached(path)) << path;
    EXPECT_EQ(cache()->getBytes(), one);

    // A released picture comes back when asked for, and draws.
    Sprite* again = Sprite::create(browsed[0]);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getContentSize(), Size(64, 32));
    scene()->addChild(again);
    step(1);
    EXPECT_TRUE(cached(browsed[0]));
}

TEST_F(TextureTrimTest, APictureLookedUpWithoutAReferenceLastsTheFrame) {
    cache()->setBudget(0);  // every frame that adds a picture trims
    const std::string first = picture("first"), second = picture("second");
    Texture2D* texture = cache()->addImage(first);
    ASSERT_NE(texture, nullptr);
    cache()->addImage(second);  // adding more within the frame keeps the first
    Sprite* sprite = Sprite::createWithTexture(texture);
    scene()->addChild(sprite);
    step(1);
    EXPECT_EQ(cache()->getTextureForKey(first), texture);
    EXPECT_FALSE(cached(second));
    ImageRef frame(view()->captureFrame());
    ASSERT_NE(frame.get(), nullptr);
}

}  // namespace

namespace {

// Pictures decoded ahead on worker threads: the textures are the ones addImage returns, broken
// files are still reported once by addImage, and preloaded pictures outlive trims until first
// asked for, then live as long as their users.
TEST_F(TextureTrimTest, PreloadedPicturesArriveBetweenFramesAndWaitForTheirFirstUse) {
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) names.push_back(picture("ahead" + std::to_string(i), 40 + i, 30));
    const std::string broken = scratchFile("broken.png");
    {
        std::FILE* f = std::fopen(broken.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not a picture", f);
        std::fclose(f);
    }
    names.push_back(broken);
    clearLog();
    cache()->preload(names);
    // The director adds a few each frame as they are decoded, however long the workers take.
    while (cache()->uploadPreloaded(0)) step(1);
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(cached(names[size_t(i)])) << names[size_t(i)];
    EXPECT_FALSE(cached(broken));
    EXPECT_EQ(countLogged("broken.png"), 0) << "nothing is logged until the picture is asked for";

    cache()->trim(true);
    EXPECT_TRUE(cached(names[0])) << "kept ahead through a trim";
    Texture2D* texture = cache()->getTextureForKey(names[0]);
    EXPECT_EQ(cache()->addImage(names[0]), texture);
    EXPECT_EQ(texture->getPixelsWide(), 40);
    cache()->trim(true);
    EXPECT_FALSE(cached(names[0])) << "once asked for and unused, it goes like any other";
    EXPECT_TRUE(cached(names[1]));

    EXPECT_EQ(cache()->addImage(broken), nullptr);
    EXPECT_EQ(countLogged("broken.png"), 1);

    // Named again while still cached (the screen that used it is gone): kept for the next one.
    cache()->addImages({names[1]});
    Texture2D* again = cache()->getTextureForKey(names[1]);
    cache()->addImage(names[1]);
    cache()->trim(true);
    EXPECT_FALSE(cached(names[1]));
    cache()->addImages({names[2]});
    cache()->trim(true);
    EXPECT_TRUE(cached(names[2]));
    EXPECT_NE(again, nullptr);
}

// A screen that will never come (the loading screen left early) takes its pictures out of the
// cache: they must not stay kept ahead, alive but unreachable, for the rest of the game.
TEST_F(TextureTrimTest, APreloadedPictureTakenOutIsNoLongerKept) {
    const std::string ahead = picture("taken-out", 48, 48);
    cache()->addImages({ahead});
    RefPtr<Texture2D> texture(cache()->getTextureForKey(ahead));
    ASSERT_TRUE(texture);
    EXPECT_GT(texture->getReferenceCount(), 2) << "held by the cache and kept ahead";
    cache()->removeTextureForKey(ahead);
    EXPECT_FALSE(cached(ahead));
    EXPECT_EQ(texture->getReferenceCount(), 1) << "only this test holds it now";
}

TEST_F(TextureTrimTest, AskingForAPictureStillBeingDecodedWaitsForIt) {
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i) names.push_back(picture("wait" + std::to_string(i), 300, 300));
    cache()->preload(names);
    Texture2D* last = cache()->addImage(names.back());  // no frame in between
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getPixelsWide(), 300);
    cache()->addImages(names);  // a preload already done: nothing decoded twice, all there
    for (const std::string& name : names) EXPECT_TRUE(cached(name));
}

}  // namespace

namespace {

// Decoding ahead is held to a cap of bytes decoded but not yet uploaded, so a screen's pictures
// never all sit in memory twice (decoded and as textures). The main thread never waits on a
// worker that waits for room, and a cache can always be emptied or destroyed mid-preload.
class PreloadCapTest : public TextureTrimTest {
protected:
    void TearDown() override {
        cache()->setPreloadCap(TextureCache::kDefaultPreloadCap);
        cache()->setPreloadThreads(4);
        TextureTrimTest::TearDown();
    }
    std::vector<std::string> pictures(const std::string& prefix, int count, int side) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) names.push_back(picture(prefix + std::to_string(i), side, side + i));
        return names;
    }
};

TEST_F(PreloadCapTest, PendingBytesStayWithinTheCapPlusOnePicture) {
    const size_t small = 64 * 64 * 4, cap = small * 5 / 2;
    std::vector<std::string> names = pictures("capped", 16, 64);
    // One picture larger than the whole cap still comes in, once nothing else is pending.
    names.insert(names.begin() + 5, picture("large", 200, 200));
    const size_t largest = 200 * 200 * 4;
    cache()->setPreloadCap(cap);
    cache()->preload(names);
    while (cache()->uploadPreloaded(1)) {
        EXPECT_LE(cache()->getPreloadPeakBytes(), cap + largest);
        step(1);
    }
    const size_t peak = cache()->getPreloadPeakBytes();
    EXPECT_GE(peak, largest) << "the workers decoded ahead";
    EXPECT_LE(peak, cap + largest);
    for (const std::string& name : names) EXPECT_TRUE(cached(name)) << name;
    EXPECT_EQ(cache()->getTextureForKey(names[5])->getPixelsWide(), 200);
}

TEST_F(PreloadCapTest, APictureAskedForWhileWorkersWaitForRoomArrives) {
    for (size_t threads : {size_t(4), size_t(0)}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        cache()->removeAllTextures();
        const std::vector<std::string> names = pictures("room" + std::to_string(threads) + "_", 8, 120);
        cache()->setPreloadThreads(threads);
        cache()->setPreloadCap(1);  // after one picture the workers wait for an upload
        cache()->preload(names);
        Texture2D* last = cache()->addImage(names.back());  // no upload in between
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->getPixelsHigh(), 127);
        Texture2D* first = cache()->addImage(names.front());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getPixelsHigh(), 120);
        cache()->addImages(names);  // finishes the preload: every picture in, none decoded twice
        for (const std::string& name : names) EXPECT_TRUE(cached(name)) << name;
        EXPECT_EQ(cache()->getTextureForKey(names.back()), last);
    }
}

TEST_F(PreloadCapTest, ACacheEmptiedOrDestroyedMidPreloadReturns) {
    for (size_t threads : {size_t(4), size_t(0)}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        const std::vector<std::string> names = pictures("stop" + std::to_string(threads) + "_", 8, 150);
        {
            TextureCache own;
            own.setPreloadThreads(threads);
            own.setPreloadCap(1);
            own.preload(names);
        }  // the destructor ends workers that wait for room
        cache()->setPreloadThreads(threads);
        cache()->setPreloadCap(1);
        cache()->preload(names);
        cache()->removeAllTextures();
        EXPECT_FALSE(cache()->uploadPreloaded(4)) << "the preload is over";
        EXPECT_EQ(cache()->getTextureCount(), 0u) << "and nothing of it is added later";
        Texture2D* again = cache()->addImage(names[3]);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->getPixelsHigh(), 153);
    }
}

}  // namespace
