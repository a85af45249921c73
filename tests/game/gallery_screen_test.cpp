// The gallery as a child (and a grown-up) uses it: the grid newest first, the big photo with
// swipes and arrows, back and home, an empty album, broken files, photos that come and go
// between visits, a large album, and delete behind the corner's gate and a question.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AlbumFolder.h"
#include "Depends/extend/KDDialog.h"
#include "Depends/extend/KDGameControllerBase.h"
#include "framework/DisplayMetrics.h"
#include "gallery_support.h"
#include "layer/GalleryLayer.h"
#include "layer/GrownUpsGate.h"
#include "layer/PhotoLoader.h"
#include "support/headless.h"

namespace fs = std::filesystem;
using namespace stage;
using namespace gallery_test;

namespace {

// addPhoto picks a colour with i % 5, so photo 5 would look like photo 0 again. The test that
// reads grid pixels adds five photos, which gives each cell its own colour and makes a wrong order
// show up as a wrong colour.
const Color4B kColours[] = {
    {230, 60, 120, 255}, {60, 170, 230, 255}, {90, 200, 120, 255}, {240, 200, 60, 255}, {150, 90, 220, 255}};

// Shared steps for the gallery tests: fill the album folder first, then call open(), which pushes
// the gallery and waits for its loader. The helpers use ASSERT inside void functions, so a failed
// lookup ends the helper but not the test that called it.
class GalleryScreenTest : public ScreenTest {
public:
    // Photo i (0 = oldest) of one colour, named by its time.
    std::string addPhoto(int i, int w = 64, int h = 96) {
        // The time base plus i keeps the names at thirteen digits, so sorting by text and sorting
        // by time agree: photo 0 is 1700000000000.jpg and photo 3 is 1700000000003.jpg. Tests
        // spell these names out, so a change of base breaks them.
        const std::string name = std::to_string(1700000000000LL + i) + ".jpg";
        writeBytes(album + "/" + name, jpegOf(w, h, kColours[i % 5]));
        return name;
    }
    // Opens a gallery on top of the running scene and waits until the worker is done.
    GalleryLayer* open() {
        GalleryLayer* gallery = GalleryLayer::create();
        EXPECT_NE(gallery, nullptr);
        // ASSERT_NE cannot be used in a function that returns a value, hence the EXPECT and the
        // early return. Callers must check for null themselves.
        if (!gallery) return nullptr;
        director()->pushScene(gallery->createScene());
        step(2);
        settle(gallery);
        return gallery;
    }
    // Thumbnails and big photos arrive from a worker in real time, so counting frames alone is not
    // enough. This steps until the loader is idle, then runs one more frame, even if the loader
    // was idle from the start.
    void settle(GalleryLayer* gallery) {
        runUntil([this] { step(1); }, [gallery] { return gallery->getLoader()->isIdle(); });
        step(1);
    }
    void tapNode(Node* node) {
        ASSERT_NE(node, nullptr);
        const Size s = node->getContentSize();
        // The middle is taken in the node's own space and then converted, so the tap lands
        // correctly wherever scrolling or a parent has moved the node.
        const Vec2 p = node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
        tap(p.x, p.y);
        step(1);
    }
    void tapNamed(Node* root, const std::string& name) {
        Node* node = ui::seekWidgetByName(root, name);
        ASSERT_NE(node, nullptr) << name;
        tapNode(node);
    }
    // The finger goes down, is seen once halfway, and lifts at toX. swipe(500, 200) passes 500,
    // 350 and 200; the drift of four units in y keeps it from being perfectly level while it stays
    // clearly horizontal.
    void swipe(float fromX, float toX) {
        touchDown(fromX, 480);
        step(1);
        touchMove((fromX + toX) / 2, 482);
        step(1);
        touchUp(toX, 484);
        step(1);
    }
    // Gives null when no direct child carries the dialog tag, which is how the tests tell that no
    // question is open.
    kids::KDDialog* dialogOf(Node* parent) {
        return dynamic_cast<kids::KDDialog*>(parent->getChildByTag(GalleryLayer::kDialogTag));
    }
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        // With the error code a missing folder gives an empty list instead of an exception.
        // Directory order is unspecified, so the names are sorted before tests compare two
        // listings.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(album, ec)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(GalleryScreenTest, AnEmptyAlbumShowsTheEmptyFrameAndBackLeaves) {
    // Counted before the gallery is pushed, so that the same number after the back button proves
    // exactly one scene was removed.
    const size_t scenes = director()->getSceneCount();
    GalleryLayer* gallery = open();
    ASSERT_NE(gallery, nullptr);
    EXPECT_TRUE(gallery->getPhotos().empty());
    Node* empty = ui::seekWidgetByName(gallery, "gallery_empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisibleInTree());
    EXPECT_EQ(gallery->getCell(0), nullptr);
    EXPECT_TRUE(logged("gallery: 0 photos in " + album));

    tapNamed(gallery, "gallery_btn_back");
    step(2);
    EXPECT_EQ(director()->getSceneCount(), scenes);
}

TEST_F(GalleryScreenTest, TheGridIsNewestFirstAndATapOpensThePhotoBigToSwipeAndTurn) {
    for (int i = 0; i < 5; ++i) addPhoto(i);
    GalleryLayer* gallery = open();
    ASSERT_NE(gallery, nullptr);
    ASSERT_EQ(gallery->getPhotos().size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(gallery->isThumbnailShown(i)) << i;

    // What the player sees in each cell is that photo's colour, the newest top left.
    for (int cell = 0; cell < 5; ++cell) {
        Node* node = gallery->getCell(cell);
        const Vec2 c = node->convertToWorldSpace(
            Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
        // Photo 4 is the newest and belongs in cell 0, so cell 3 must show photo 1. The tolerance
        // of 10 allows for JPEG being lossy.
        test_support::expectColorNear(readPixel(c.x, c.y), kColours[4 - cell], 10);
    }
    // Cell 1 sits right of cell 0, cell 3 below cell 0.
    EXPECT_GT(gallery->getCell(1)->getPosition().x, gallery->getCell(0)->getPosition().x);
    // World y grows upwards, so a lower row has the smaller y.
    EXPECT_LT(gallery->getCell(3)->getPosition().y, gallery->getCell(0)->getPosition().y);

    tapNode(gallery->getCell(1));
    ASSERT_TRUE(gallery->isShowingPhoto());
    EXPECT_EQ(gallery->getShownIndex(), 1);
    // The big photo is loaded separately from the thumbnail, so the loader has to come to rest
    // again before the full picture can be expected.
    settle(gallery);
    EXPECT_TRUE(gallery->isFullPhotoShown());
    step(15);  // the slide-in has ended
    test_support::expectColorNear(readPixel(320, 480), kColours[3], 10);

    swipe(500, 200);  // to the left: the next (older) photo
    EXPECT_EQ(gallery->getShownIndex(), 2);
    swipe(150, 450);  // to the right: back again
    EXPECT_EQ(gallery->getShownIndex(), 1);
    swipe(320, 330);  // a small wobble is no swipe
    EXPECT_EQ(gallery->getShownIndex(), 1);

    tapNamed(gallery, "gallery_btn_next");
    EXPECT_EQ(gallery->getShownIndex(), 2);
    // Two presses walk from index 2 through 1 to 0, the newest photo, where the previous arrow
    // must disappear.
    tapNamed(gallery, "gallery_btn_prev");
    tapNamed(gallery, "gallery_btn_prev");
    EXPECT_EQ(gallery->getShownIndex(), 0);
    // At the ends the arrow that leads nowhere is gone, and a swipe there stays put.
    EXPECT_FALSE(ui::seekWidgetByName(gallery, "gallery_btn_prev")->isVisible());
    swipe(150, 450);
    EXPECT_EQ(gallery->getShownIndex(), 0);

    // The set-up closes the gate, so neither the gallery's own answer nor the button on screen may
    // offer delete here.
    EXPECT_FALSE(gallery->isDeleteOffered());
    EXPECT_FALSE(ui::seekWidgetByName(gallery, "gallery_btn_delete")->isVisibleInTree());

    // Taken while the gallery is on the stack: the first back must leave this count alone and only
    // the second may lower it by one.
    const size_t scenes = director()->getSceneCount();
    pressBack();
    step(1);
    EXPECT_FALSE(gallery->isShowingPhoto()) << "back from the big photo returns to the grid";
    EXPECT_EQ(director()->getSceneCount(), scenes);
    pressBack();
    step(2);
    EXPECT_EQ(director()->getSceneCount(), scenes - 1);
}

TEST_F(GalleryScreenTest, ABrokenPhotoIsABlankFrameWithOneLogLineAndTheOthersShow) {
    addPhoto(0);
    std::vector<uint8_t> broken = jpegOf(64, 96, kColours[1]);
    // Keeping a third of the bytes leaves a valid start whose picture data breaks off.
    broken.resize(broken.size() / 3);
    writeBytes(album + "/1700000000001.jpg", broken);
    // 60000 x 60000 is 3.6 billion pixels, about 14 GB at four bytes each, from a file that really
    // holds 8 x 8. The loader has to turn it down and carry on with the others.
    writeBytes(album + "/1700000000002.jpg", jpegClaimingSize(60000, 60000));
    addPhoto(3);
    writeBytes(album + "/notes.txt", {'h', 'i'});

    GalleryLayer* gallery = open();
    ASSERT_NE(gallery, nullptr);
    // Five files but four photos, as notes.txt is not listed. Newest first, the good photos are at
    // 0 and 3, the false size at 1 and the cut file at 2.
    ASSERT_EQ(gallery->getPhotos().size(), 4u);
    EXPECT_TRUE(gallery->isThumbnailShown(0));
    EXPECT_FALSE(gallery->isThumbnailShown(1));
    EXPECT_FALSE(gallery->isThumbnailShown(2));
    EXPECT_TRUE(gallery->isThumbnailShown(3));
    EXPECT_EQ(countLogged("gallery: 1700000000001.jpg cannot be shown"), 1);
    EXPECT_EQ(countLogged("gallery: 1700000000002.jpg cannot be shown"), 1);

    // Scrolling and opening it do not ask again and again.
    tapNode(gallery->getCell(1));
    settle(gallery);
    EXPECT_TRUE(gallery->isShowingPhoto());
    EXPECT_FALSE(gallery->isFullPhotoShown());
    EXPECT_EQ(countLogged("gallery: 1700000000002.jpg cannot be shown"), 1);
}

TEST_F(GalleryScreenTest, PhotosAddedOrRemovedByOthersShowOnTheNextVisit) {
    addPhoto(0);
    addPhoto(1);
    GalleryLayer* first = open();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPhotos().size(), 2u);
    pressBack();
    step(2);

    // The folder changes between two visits, and the second gallery must list it afresh: photo 0
    // is gone, 2 and 3 are new, which leaves 3, 2, 1.
    fs::remove(album + "/1700000000000.jpg");
    addPhoto(2);
    addPhoto(3);
    GalleryLayer* second = open();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->getPhotos().size(), 3u);
    EXPECT_EQ(second->getPhotos()[0].name, "1700000000003.jpg");
    EXPECT_EQ(second->getPhotos()[2].name, "1700000000001.jpg");
    EXPECT_EQ(second->countThumbnailsShown(), 3);
}

TEST_F(GalleryScreenTest, ALargeAlbumHoldsThumbnailsOnlyNearTheScreen) {
    for (int i = 0; i < 200; ++i) addPhoto(i, 32, 48);
    GalleryLayer* gallery = open();
    ASSERT_NE(gallery, nullptr);
    ASSERT_EQ(gallery->getPhotos().size(), 200u);
    EXPECT_TRUE(gallery->isThumbnailShown(0));
    EXPECT_FALSE(gallery->isThumbnailShown(199));
    // The bounds are loose on purpose of layout: what matters is that far fewer than 200
    // thumbnails are held at once.
    const int nearTop = gallery->countThumbnailsShown();
    EXPECT_GT(nearTop, 0);
    EXPECT_LT(nearTop, 30);

    // A quick flick makes the grid glide; the touch that stops it opens nothing.
    touchDown(320, 300);
    step(1);
    touchMove(320, 450);
    step(1);
    // No frame runs between this last move and the lift, so the scroll view still has speed when
    // the finger leaves and begins to coast.
    touchMove(320, 600);
    touchUp(320, 600);
    step(2);
    ASSERT_TRUE(gallery->getScrollView()->isCoasting());
    tap(320, 400);
    step(1);
    EXPECT_FALSE(gallery->isShowingPhoto());
    tap(320, 400);
    step(1);
    EXPECT_TRUE(gallery->isShowingPhoto()) << "the next tap opens one";
    pressBack();
    step(1);

    // To the very end: the last row gets its thumbnails, the first rows give theirs back.
    ScrollView* grid = gallery->getScrollView();
    // The largest y offset shows the end of the list, since the content hangs from its top at the
    // smallest one. Setting it directly skips the rows between, and settle then waits for the last
    // row to load.
    grid->setContentOffset(Vec2(0, grid->maxContainerOffset().y));
    step(1);
    settle(gallery);
    EXPECT_TRUE(gallery->isThumbnailShown(199));
    EXPECT_FALSE(gallery->isThumbnailShown(0));
    EXPECT_LT(gallery->countThumbnailsShown(), 40);
}

TEST_F(GalleryScreenTest, DeleteIsOfferedOnlyThroughTheGateAndRemovesOnePhotoAfterTheQuestion) {
    for (int i = 0; i < 3; ++i) addPhoto(i);
    // Its name is not a time, so the gallery leaves it out of its photos, yet files() lists it.
    // Comparing whole listings later proves that delete left it alone.
    writeBytes(album + "/holiday.jpg", jpegOf(8, 8, kColours[0]));
    GalleryLayer* gallery = open();
    ASSERT_NE(gallery, nullptr);
    tapNode(gallery->getCell(1));
    ASSERT_TRUE(gallery->isShowingPhoto());
    // Called directly, past the hidden button, to show that the gallery checks the gate itself.
    gallery->askDelete();
    step(1);
    EXPECT_EQ(dialogOf(gallery), nullptr) << "no question without the gate";
    pressBack();
    pressBack();
    step(2);

    // The gate is opened before the new gallery is made, and cell 1 is again the middle photo,
    // 1700000000001.jpg.
    GrownUpsGate::open();
    gallery = open();
    ASSERT_NE(gallery, nullptr);
    const std::vector<std::string> before = files();
    tapNode(gallery->getCell(1));
    Node* bin = ui::seekWidgetByName(gallery, "gallery_btn_delete");
    ASSERT_NE(bin, nullptr);
    EXPECT_TRUE(bin->isVisibleInTree());

    tapNode(bin);
    kids::KDDialog* question = dialogOf(gallery);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(files(), before) << "nothing goes before the answer";
    advance(0.4f);
    tapNamed(question, "popup_btn_no");
    advance(0.5f);
    EXPECT_EQ(dialogOf(gallery), nullptr);
    EXPECT_EQ(files(), before);

    advance(0.5f);  // the bin's own tap guard
    tapNode(bin);
    question = dialogOf(gallery);
    ASSERT_NE(question, nullptr);
    advance(0.4f);
    tapNamed(question, "popup_btn_yes");
    advance(0.5f);
    std::vector<std::string> expected = before;
    expected.erase(std::find(expected.begin(), expected.end(), "1700000000001.jpg"));
    EXPECT_EQ(files(), expected);
    EXPECT_TRUE(logged("gallery: deleted 1700000000001.jpg"));
    ASSERT_EQ(gallery->getPhotos().size(), 2u);
    EXPECT_TRUE(gallery->isShowingPhoto());
    // The list was 2, 1, 0 with index 1 shown. After the delete it is 2, 0, so the older neighbour
    // moves up into index 1 and the big view stays open.
    EXPECT_EQ(gallery->getPhotos()[size_t(gallery->getShownIndex())].name, "1700000000000.jpg");
}

}  // namespace
