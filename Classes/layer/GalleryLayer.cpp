/*
 * Shows an album's photos as a scrolling grid of thumbnails and, in its place, one photo at a time
 * in large. After init has built both views, update does the running work: it finds the rows near
 * the screen, queues their photos with the loader, turns results into textures and uploads a whole
 * photo in strips. Cells and photos share one index, so a change to the photo list must rebuild
 * the cells. Loader results are matched by name instead, because a deletion shifts the indices.
 * m_iShown is the index of the big photo, or -1 when the grid is showing.
 */
#include "layer/GalleryLayer.h"

#include <algorithm>
#include <cmath>

#include "CFSystemFunction.h"
#include "Depends/extend/KDAudioPlayer.h"
#include "Depends/extend/KDDialog.h"
#include "framework/DisplayMetrics.h"
#include "framework/PictureButton.h"
#include "layer/GrownUpsGate.h"
#include "layer/PhotoLoader.h"

using namespace stage;

namespace {

const char* const kBackground = "bg/bg_gallery.jpg";
const char* const kFrame = "config/studio_ui/gallery/thumb_frame.png";
const char* const kBlank = "config/studio_ui/gallery/thumb_blank.png";
const char* const kEmptyAlbum = "config/studio_ui/gallery/empty_album.png";
const char* const kHomeButton = "config/studio_ui/public/btn_home.png";
const char* const kBackButton = "config/studio_ui/gallery/btn_back.png";
const char* const kPrevButton = "config/studio_ui/gallery/btn_prev.png";
const char* const kNextButton = "config/studio_ui/gallery/btn_next.png";
const char* const kDeleteButton = "config/studio_ui/gallery/btn_delete.png";
const char* const kTapSound = "ui/button_common1.mp3";
const char* const kBackSound = "ui/button_previous.mp3";
const char* const kTurnSound = "ui/select_itemicon.mp3";

constexpr float kSideMargin = 26;
constexpr float kSpacing = 20;
constexpr float kFrameBorder = 10;
constexpr float kGridTopShare = 0.85f;  // the bar with home and back lies above
constexpr float kSlideTime = 0.18f;
constexpr int kBackdropOpacity = 235;
constexpr int kBlankTag = 1;

// Nine-slice insets of the frame pictures (see the picture generator).
const Rect kFrameInsets(36, 36, 24, 24);
const Rect kBlankInsets(24, 24, 16, 16);

// Stretches a nine-slice picture to `size`, anchored at its middle so that callers place it by its
// centre. With `centre` false the middle slice is left out and what lies beneath shows through.
// Null when the picture cannot be made, which callers must check.
Node* sizedPicture(const char* file, const Rect& insets, const Size& size, bool centre = true) {
    Scale9Sprite* s = Scale9Sprite::create(file, insets);
    if (!s) return nullptr;
    s->setContentSize(size);
    s->setAnchorPoint(Vec2(0.5f, 0.5f));
    s->setCentreDrawn(centre);
    return s;
}

void fitInto(Sprite* sprite, const Size& box) {
    const Size picture = sprite->getContentSize();
    if (picture.width <= 0 || picture.height <= 0) return;
    // The smaller ratio keeps the whole picture inside the box without distorting it: 400 x 400 in
    // a box of 100 x 200 gives min(0.25, 0.5) = 0.25. Small pictures are enlarged in the same way.
    sprite->setScale(std::min(box.width / picture.width, box.height / picture.height));
}

// A new texture held only by the returned pointer.
RefPtr<Texture2D> newTexture() {
    auto* raw = new Texture2D();
    RefPtr<Texture2D> texture(raw);
    // The object starts with a count of one from `new`, and the RefPtr adds its own; giving up the
    // first leaves the RefPtr as sole owner.
    raw->release();
    return texture;
}

}  // namespace

GalleryLayer* GalleryLayer::create() {
    auto* layer = new GalleryLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

Scene* GalleryLayer::createScene() {
    Scene* scene = Scene::create();
    if (scene) scene->addChild(this);
    return scene;
}

GalleryLayer::~GalleryLayer() = default;

bool GalleryLayer::init() {
    if (!LayerBase::init()) return false;
    m_screen = pavoFramework::SCREEN_SIZE;
    const Size frame = Director::getInstance()->getOpenGLView()->getFrameSize();
    // Device pixels per layout unit, for example 1280 / 640 = 2. It is used to ask for thumbnails
    // at the size at which they are really drawn.
    m_fPixelsPerUnit = m_screen.width > 0 ? frame.width / m_screen.width : 1;

    CFSystemFunction system;
    m_strFolder = system.getAlbumFolder(kAlbumName);
    std::string error;
    m_vPhotos = album::listPhotos(m_strFolder, &error);
    // An unreadable album is only logged; the screen still opens with whatever was listed, and
    // with no photos it shows the empty album picture.
    if (!error.empty()) log("gallery: cannot read the album %s (%s)", m_strFolder.c_str(), error.c_str());
    log("gallery: %zu photos in %s", m_vPhotos.size(),
        m_strFolder.empty() ? "(no album folder)" : m_strFolder.c_str());

    if (Sprite* bg = Sprite::create(kBackground)) {
        bg->setPosition(Vec2(m_screen.width / 2, m_screen.height / 2));
        addChild(bg, 0);
    }

    // Cells have the screen's shape, as the photos do.
    const float cellW = (m_screen.width - 2 * kSideMargin - (kColumns - 1) * kSpacing) / kColumns;
    // The margins and the gaps between columns come off the width first. With two columns on a 640
    // x 960 screen, for instance, a cell would be (640 - 52 - 20) / 2 = 284 wide and 284 * 960 /
    // 640 = 426 high.
    m_cellSize = Size(cellW, cellW * m_screen.height / m_screen.width);
    m_fRowStep = m_cellSize.height + kSpacing;
    m_fGridTop = m_screen.height * kGridTopShare;

    const Size inner = innerSize();
    const int thumbW = int(std::lround(inner.width * m_fPixelsPerUnit));
    const int thumbH = int(std::lround(inner.height * m_fPixelsPerUnit));
    // The loader has to exist before refreshVisibleCells runs below, since that hands it the first
    // queue.
    m_pLoader = std::make_unique<PhotoLoader>(m_strFolder, PhotoLoader::cacheFolder(), thumbW, thumbH,
                                              int(frame.width), int(frame.height));

    buildGrid();
    buildPhotoView();
    buildBars();
    refreshVisibleCells(true);
    m_pLoader->pruneCacheAfterWork(m_vPhotos);
    return true;
}

void GalleryLayer::buildBars() {
    auto place = [this](ui::Button* b, float xShare, float yShare) {
        if (!b) return;
        b->setPosition(Vec2(m_screen.width * xShare, m_screen.height * yShare));
        // Above the grid at 100 and the photo view at 200, so home and back can be reached from
        // both.
        addChild(b, 300);
    };
    place(makePictureButton(kHomeButton, "gallery_btn_home",
                            [this](ui::Button* b) {
                                if (isDialogOpen()) return;
                                setButtonFuncDisableAutoEnable(b);
                                KDAudioPlayer::getInstance()->playEffect(kTapSound);
                                goHome();
                            }),
          0.11f, 0.925f);
    place(makePictureButton(kBackButton, "gallery_btn_back",
                            [this](ui::Button* b) {
                                setButtonFuncDisableAutoEnable(b);
                                // The button takes the same path as the back key, so both close a
                                // dialog, then the photo, then the screen.
                                onKeyReleased();
                            }),
          0.89f, 0.925f);
}

void GalleryLayer::buildGrid() {
    m_pGridView = Node::create();
    addChild(m_pGridView, 100);
    m_pContainer = Layer::create();
    // The view ends at m_fGridTop, so the photos scroll out of sight below the bar with home and
    // back.
    m_pScroll = ScrollView::create(Size(m_screen.width, m_fGridTop), m_pContainer);
    if (!m_pScroll) return;
    m_pScroll->setDirection(ScrollView::Direction::VERTICAL);
    m_pScroll->setName("gallery_grid");
    m_pGridView->addChild(m_pScroll);
    // This screen tells taps from scrolls, so the view's own listener goes.
    m_pScroll->removeOwnListener();

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onGridTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onGridTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onGridTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) {
        if (m_bGridTouch) m_pScroll->onTouchCancelled(t, e);
        m_bGridTouch = false;
    };
    // Only stored here: onEnter attaches the listener to the scroll view and onExit detaches it.
    // The photo view's listener is handled the same way.
    m_gridTouch.set(listener);

    if (m_vPhotos.empty()) {
        buildEmptyAlbum();
        return;
    }
    layoutCells();
}

void GalleryLayer::buildEmptyAlbum() {
    Sprite* empty = Sprite::create(kEmptyAlbum);
    if (!empty) return;
    empty->setName("gallery_empty");
    empty->setPosition(Vec2(m_screen.width / 2, m_fGridTop / 2 + 20));
    // A slow breath, so the empty frame looks alive and waiting rather than broken.
    empty->runAction(
        RepeatForever::create(Sequence::create(EaseSineOut::create(ScaleTo::create(1.2f, 1.05f)),
                                               EaseSineOut::create(ScaleTo::create(1.2f, 1.0f)))));
    m_pGridView->addChild(empty, 1);
    m_pEmpty = empty;
}

void GalleryLayer::layoutCells() {
    // Rounds up, so a partly filled last row counts: seven photos in three columns give (7 + 2) /
    // 3 = 3 rows.
    const int rows = (int(m_vPhotos.size()) + kColumns - 1) / kColumns;
    // Never less than the view's height, so that a few photos still lie against the top rather
    // than the bottom.
    const float height = std::max(m_fGridTop, kSpacing + rows * m_fRowStep);
    m_pScroll->setContentSize(Size(m_screen.width, height));
    // The y axis points up and row 0 lies at the top of the container, so the lowest offset is the
    // one that shows the first photos.
    m_pScroll->setContentOffset(Vec2(0, m_pScroll->minContainerOffset().y));
    // Cells are made when their row comes near the screen (makeCell), so a large album costs
    // no more to open than a small one.
    m_vCells.assign(m_vPhotos.size(), Cell{});
}

// Builds a cell's node when it is first needed and returns the same node on later calls. It starts
// with the blank at z-order 0 and the border at 2; showThumbnail later puts the photo between them
// at 1, so the border covers the photo's edge.
Node* GalleryLayer::makeCell(int index) {
    Cell& cell = m_vCells[size_t(index)];
    if (cell.node) return cell.node;
    const float height = m_pScroll->getContentSize().height;
    const int row = index / kColumns, column = index % kColumns;
    Node* node = Node::create();
    node->setName("gallery_photo");
    node->setContentSize(m_cellSize);
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setIgnoreAnchorPointForPosition(false);
    // Rows are counted down from the container's top. In two columns with cells of 284 x 426 and a
    // row step of 446, three rows make a height of 1358; index 3 is then row 1, column 1, with its
    // centre at x = 26 + 142 + 304 = 472 and y = 1358 - 10 - 213 - 446 = 689.
    node->setPosition(Vec2(kSideMargin + m_cellSize.width / 2 + column * (m_cellSize.width + kSpacing),
                           height - kSpacing / 2 - m_cellSize.height / 2 - row * m_fRowStep));
    const Vec2 centre(m_cellSize.width / 2, m_cellSize.height / 2);
    if (Node* blank = sizedPicture(kBlank, kBlankInsets, innerSize())) {
        blank->setPosition(centre);
        node->addChild(blank, 0, kBlankTag);
    }
    // The frame's middle is clear: only its border is drawn.
    if (Node* frame = sizedPicture(kFrame, kFrameInsets, m_cellSize, false)) {
        frame->setPosition(centre);
        node->addChild(frame, 2);
    }
    // Drawn in index order, so the scene graph matches the grid's reading order.
    m_pContainer->addChild(node, index);
    cell.node = node;
    return node;
}

void GalleryLayer::dropCell(int index) {
    Cell& cell = m_vCells[size_t(index)];
    if (cell.node) cell.node->removeFromParent();
    // The thumbnail is a child of the node and leaves with it, so both pointers are cleared
    // together.
    cell.node = nullptr;
    cell.thumb = nullptr;
    // A broken photo stays known as broken; anything else is asked for again when it returns.
    if (cell.state != Cell::State::Broken) cell.state = Cell::State::Empty;
}

Size GalleryLayer::innerSize() const {
    // The border takes 10 off every side: a cell of 284 x 426 leaves 264 x 406 for the photo.
    return Size(m_cellSize.width - 2 * kFrameBorder, m_cellSize.height - 2 * kFrameBorder);
}

void GalleryLayer::buildPhotoView() {
    m_pPhotoView = Node::create();
    m_pPhotoView->setVisible(false);
    addChild(m_pPhotoView, 200);
    LayerColor* backdrop =
        LayerColor::create(Color4B(58, 34, 66, kBackdropOpacity), m_screen.width, m_screen.height);
    m_pPhotoView->addChild(backdrop, 0);
    m_pBackdrop = backdrop;
    // One sprite serves for all big photos; only its texture changes. It starts without one, and
    // placeBigPhoto fills it.
    m_pBigPhoto = Sprite::create();
    m_pBigPhoto->setName("gallery_big_photo");
    m_pBigPhoto->setPosition(Vec2(m_screen.width / 2, m_screen.height * 0.51f));
    m_pPhotoView->addChild(m_pBigPhoto, 1);
    // The size given here is provisional, as placeBigPhoto fits the frame to each photo. As a
    // child of the photo, the frame slides along with it.
    m_pBigFrame = sizedPicture(kFrame, kFrameInsets, Size(100, 100), false);
    if (m_pBigFrame) m_pBigPhoto->addChild(m_pBigFrame, 1);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onPhotoTouchBegan(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onPhotoTouchEnded(t, e); };
    m_photoTouch.set(listener);

    auto add = [this](ui::Button* b, float xShare) {
        // A button whose picture is missing is passed on as null, which is why later uses of these
        // three members check for it.
        if (!b) return b;
        b->setPosition(Vec2(m_screen.width * xShare, m_screen.height * 0.075f));
        m_pPhotoView->addChild(b, 3);
        return b;
    };
    m_pPrev = add(makePictureButton(kPrevButton, "gallery_btn_prev", [this](ui::Button*) { showPrevious(); }),
                  0.16f);
    m_pNext =
        add(makePictureButton(kNextButton, "gallery_btn_next", [this](ui::Button*) { showNext(); }), 0.84f);
    m_pDelete = add(makePictureButton(kDeleteButton, "gallery_btn_delete",
                                      [this](ui::Button* b) {
                                          setButtonFuncDisableAutoEnable(b);
                                          askDelete();
                                      }),
                    0.5f);
}

void GalleryLayer::onEnter() {
    LayerBase::onEnter();
    m_gridTouch.attach(m_pScroll);
    m_photoTouch.attach(m_pBackdrop);
    scheduleUpdate();
    // Asked again at each entry, because the gate may have opened or closed while another scene
    // was on top.
    if (m_pDelete) m_pDelete->setVisible(isDeleteOffered());
}

void GalleryLayer::onExit() {
    m_gridTouch.detach();
    m_photoTouch.detach();
    unscheduleUpdate();
    LayerBase::onExit();
}

void GalleryLayer::update(float) {
    // The order matters: rows are settled first, so a result for a cell dropped in this frame
    // finds it no longer waiting. Results come before the upload, so a whole photo that has just
    // arrived gets its first strip in the same frame.
    refreshVisibleCells(false);
    takeLoadedPictures();
    continueUpload();
}

void GalleryLayer::continueUpload() {
    if (!m_pUpload) return;
    Upload& u = *m_pUpload;
    if (!isShowingPhoto() || m_vPhotos[size_t(m_iShown)].name != u.name) {
        m_pUpload.reset();  // the photo it was for is not shown any more
        return;
    }
    // The last strip takes only what is left: with strips of 256 rows, a photo 1000 high would go
    // as 256, 256, 256 and 232.
    const int rows = std::min(kUploadRows, u.height - u.rowsDone);
    // Four bytes make a pixel, so the source pointer skips rowsDone * width * 4 bytes; the product
    // is taken in size_t so that a large photo does not overflow an int.
    u.texture->updateWithData(u.rgba.data() + size_t(u.rowsDone) * size_t(u.width) * 4, 0, u.rowsDone,
                              u.width, rows);
    u.rowsDone += rows;
    if (u.rowsDone < u.height) return;
    // Takes its own reference first, because the reset destroys the upload and the reference it
    // holds.
    RefPtr<Texture2D> texture = u.texture;
    m_pUpload.reset();
    placeBigPhoto(texture.get(), 0);
    // From now on a thumbnail arriving late for this photo no longer replaces the sharp picture.
    m_bFullShown = true;
}

void GalleryLayer::visibleRows(int& first, int& last) const {
    // Both stay -1 when no row is on screen; refreshVisibleCells relies on this to stop early.
    first = last = -1;
    if (m_vCells.empty() || !m_pScroll) return;
    // Scrolled to the top with a content height of 1358, a view of 816 and a row step of 446,
    // bottom is 542 and top 1358. First is then floor(-10 / 446) = -1, raised to 0, and last is
    // floor(806 / 446) = 1, so rows 0 and 1 are on screen.
    const float bottom = -m_pScroll->getContentOffset().y;  // container y at the view's bottom edge
    const float top = bottom + m_fGridTop;
    const float height = m_pScroll->getContentSize().height;
    const int rows = (int(m_vCells.size()) + kColumns - 1) / kColumns;
    // Row r covers container y from height - kSpacing/2 - r*step - cellH up to that + cellH.
    first = std::max(0, int(std::floor((height - kSpacing / 2 - top) / m_fRowStep)));
    last = std::min(rows - 1, int(std::floor((height - kSpacing / 2 - bottom) / m_fRowStep)));
    if (first > last) first = last = -1;
}

void GalleryLayer::refreshVisibleCells(bool force) {
    int first = -1, last = -1;
    visibleRows(first, last);
    // Runs in every frame, so an unchanged range ends it at once. Callers pass `force` when the
    // cells themselves have changed though the range may not have.
    if (!force && first == m_iFirstRow && last == m_iLastRow) return;
    m_iFirstRow = first;
    m_iLastRow = last;
    if (first < 0) return;
    const int rows = (int(m_vCells.size()) + kColumns - 1) / kColumns;
    // Two ranges around the rows on screen: the wanted rows are drawn and loaded, while the kept
    // rows only hold on to what they already have. The kept range needs no clamping because it is
    // only compared with.
    const int wantFrom = std::max(0, first - kRowsAhead), wantTo = std::min(rows - 1, last + kRowsAhead);
    const int keepFrom = first - kRowsKept, keepTo = last + kRowsKept;

    // Far off screen a cell goes with its texture; it comes back from the cache when needed.
    for (size_t i = 0; i < m_vCells.size(); ++i) {
        const int row = int(i) / kColumns;
        Cell& cell = m_vCells[i];
        if (row < keepFrom || row > keepTo) {
            if (cell.node || cell.state == Cell::State::Asked) dropCell(int(i));
        } else if (cell.node) {
            // A cell outside the wanted rows but still kept is hidden with its texture in place,
            // so scrolling back to it needs no new load.
            cell.node->setVisible(row >= wantFrom && row <= wantTo);
        }
        // What is no longer wanted leaves the queue below.
        if (cell.state == Cell::State::Asked && (row < wantFrom || row > wantTo))
            cell.state = Cell::State::Empty;
    }

    std::vector<PhotoLoader::Request> wanted;
    auto want = [&](int row) {
        for (int c = 0; c < kColumns; ++c) {
            const int i = row * kColumns + c;
            // The last row may be partly filled, so the index can run past the photos.
            if (size_t(i) >= m_vCells.size()) return;
            makeCell(i)->setVisible(true);
            Cell& cell = m_vCells[size_t(i)];
            // Cells already waiting are listed again, because this list becomes the loader's new
            // queue; shown and broken ones are left out.
            if (cell.state == Cell::State::Empty || cell.state == Cell::State::Asked) {
                cell.state = Cell::State::Asked;
                wanted.push_back({m_vPhotos[size_t(i)], PhotoLoader::Kind::Thumbnail});
            }
        }
    };
    // The rows on screen first, top to bottom, then the row after and the row before.
    for (int r = first; r <= last; ++r) want(r);
    if (last + 1 <= wantTo) want(last + 1);
    if (first - 1 >= wantFrom) want(first - 1);
    m_pLoader->setQueue(wanted);
}

void GalleryLayer::takeLoadedPictures() {
    for (PhotoLoader::Result& r : m_pLoader->takeResults(kTexturesPerFrame)) {
        // The list may have changed since the request, so the index is looked up afresh.
        const int index = indexOf(r.name);
        if (index < 0) continue;  // deleted meanwhile
        if (!r.cacheError.empty() && !m_bCacheProblemLogged) {
            m_bCacheProblemLogged = true;
            log("gallery: thumbnails are not kept (%s)", r.cacheError.c_str());
        }
        if (!r.ok) {
            if (r.kind == PhotoLoader::Kind::Thumbnail) {
                log("gallery: %s cannot be shown (%s)", r.name.c_str(), r.error.c_str());
                // The blank stays in the cell, and the state keeps later refreshes from asking
                // again. A whole photo that fails changes nothing on screen: its thumbnail, if
                // there is one, stays up.
                m_vCells[size_t(index)].state = Cell::State::Broken;
            } else if (index == m_iShown) {
                log("gallery: %s cannot be shown big (%s)", r.name.c_str(), r.error.c_str());
            }
            continue;
        }
        if (r.kind == PhotoLoader::Kind::Full) {
            // The child has turned to another photo or closed this one, so the pixels are dropped.
            if (index != m_iShown) continue;
            // A whole photo is several megabytes: one upload would stall a frame, so it goes
            // in strips (continueUpload), and the thumbnail stands in meanwhile.
            auto upload = std::make_unique<Upload>();
            upload->texture = newTexture();
            // Reserves the full-size texture without pixels; the decoded bytes move into the
            // upload and are copied in strip by strip.
            if (!upload->texture->initEmpty(r.width, r.height)) continue;
            upload->name = r.name;
            upload->rgba = std::move(r.rgba);
            upload->width = r.width;
            upload->height = r.height;
            // Replaces any upload still under way, so at most one is in progress.
            m_pUpload = std::move(upload);
            continue;
        }
        RefPtr<Texture2D> texture = newTexture();
        if (texture->initWithData(r.rgba.data(), r.width, r.height)) showThumbnail(index, texture.get());
    }
}

void GalleryLayer::showThumbnail(int index, Texture2D* texture) {
    Cell& cell = m_vCells[size_t(index)];
    if (cell.state != Cell::State::Asked || !cell.node) return;  // scrolled far away meanwhile
    Sprite* thumb = Sprite::createWithTexture(texture);
    if (!thumb) return;
    fitInto(thumb, innerSize());
    thumb->setPosition(Vec2(m_cellSize.width / 2, m_cellSize.height / 2));
    cell.node->addChild(thumb, 1);
    // The photo covers the blank; not drawing it saves filling that area twice.
    if (Node* blank = cell.node->getChildByTag(kBlankTag)) blank->setVisible(false);
    // From here on the refresh leaves this photo out of its queue, until dropCell sets the cell
    // back to empty.
    cell.thumb = thumb;
    cell.state = Cell::State::Shown;
    // The thumbnail of the photo shown big stands in until the whole photo is decoded.
    if (index == m_iShown && !m_bFullShown) placeBigPhoto(texture, 0);
}

bool GalleryLayer::isThumbnailShown(int index) const {
    return index >= 0 && size_t(index) < m_vCells.size() &&
           m_vCells[size_t(index)].state == Cell::State::Shown;
}

int GalleryLayer::countThumbnailsShown() const {
    return int(std::count_if(m_vCells.begin(), m_vCells.end(),
                             [](const Cell& c) { return c.state == Cell::State::Shown; }));
}

Node* GalleryLayer::getCell(int index) const {
    return index >= 0 && size_t(index) < m_vCells.size() ? m_vCells[size_t(index)].node : nullptr;
}

int GalleryLayer::indexOf(const std::string& name) const {
    for (size_t i = 0; i < m_vPhotos.size(); ++i) {
        if (m_vPhotos[i].name == name) return int(i);
    }
    return -1;
}

bool GalleryLayer::isDeleteOffered() const { return GrownUpsGate::isOpen(); }

// --- the grid's touches ------------------------------------------------------------------

bool GalleryLayer::onGridTouchBegan(Touch* touch, Event* event) {
    // A refused touch is not swallowed and can go on to other listeners.
    if (isShowingPhoto() || isDialogOpen() || !m_pScroll->isVisibleInTree()) return false;
    const Vec2 local = m_pScroll->convertToNodeSpace(touch->getLocation());
    if (!Rect(0, 0, m_screen.width, m_fGridTop).containsPoint(local)) return false;
    // Shared with the big photo's touches; each handler sets it when its touch begins.
    m_touchStart = touch->getLocation();
    m_bGridTouch = true;
    // A touch that stops a gliding grid only stops it; it does not open a photo as well.
    m_bStopsGlide = m_pScroll->isCoasting() || m_pScroll->isAnimating();
    m_pScroll->onTouchBegan(touch, event);
    return true;
}

void GalleryLayer::onGridTouchMoved(Touch* touch, Event* event) {
    if (m_bGridTouch) m_pScroll->onTouchMoved(touch, event);
}

void GalleryLayer::onGridTouchEnded(Touch* touch, Event* event) {
    if (!m_bGridTouch) return;
    m_bGridTouch = false;
    // The view always gets its end of the touch, even for a tap, so that its own drag is finished
    // before a photo opens.
    m_pScroll->onTouchEnded(touch, event);
    if (m_bStopsGlide || touch->getLocation().distance(m_touchStart) >= kTapSlop) return;  // a scroll
    for (size_t i = 0; i < m_vCells.size(); ++i) {
        Node* cell = m_vCells[i].node;
        // Cells far from the screen have no node or are hidden, so they cannot be hit. A tap in
        // the gap between cells opens nothing.
        if (!cell || !cell->isVisible()) continue;
        const Vec2 p = cell->convertToNodeSpace(touch->getLocation());
        if (Rect(0, 0, m_cellSize.width, m_cellSize.height).containsPoint(p)) {
            KDAudioPlayer::getInstance()->playEffect(kTapSound);
            openPhoto(int(i));
            return;
        }
    }
}

// --- the big photo -----------------------------------------------------------------------

void GalleryLayer::openPhoto(int index) {
    if (index < 0 || size_t(index) >= m_vPhotos.size()) return;
    // The side the photo slides in from: 0 for no slide when opened from the grid, 1 from the
    // right for a later photo, -1 from the left for an earlier one. The same index, as after a
    // deletion, also counts as -1.
    const int from = m_iShown < 0 ? 0 : (index > m_iShown ? 1 : -1);
    m_iShown = index;
    m_bFullShown = false;
    m_pPhotoView->setVisible(true);
    m_pGridView->setVisible(false);
    Cell& cell = m_vCells[size_t(index)];
    // The thumbnail, if loaded, stands in at once; otherwise the backdrop stays empty until a
    // result arrives.
    placeBigPhoto(cell.thumb ? cell.thumb->getTexture() : nullptr, from);
    // A photo already known to be broken has been reported once; it is not tried again.
    if (cell.state != Cell::State::Broken)
        m_pLoader->pushFront({m_vPhotos[size_t(index)], PhotoLoader::Kind::Full});
    if (cell.state == Cell::State::Empty) {
        cell.state = Cell::State::Asked;
        // Pushed after the whole photo and so ahead of it: the small picture is there sooner and
        // can stand in.
        m_pLoader->pushFront({m_vPhotos[size_t(index)], PhotoLoader::Kind::Thumbnail});
    }
    if (m_pDelete) m_pDelete->setVisible(isDeleteOffered());
    updateArrows();
}

void GalleryLayer::closePhoto() {
    m_iShown = -1;
    m_bFullShown = false;
    m_pBigPhoto->setTexture(static_cast<Texture2D*>(nullptr));
    m_pPhotoView->setVisible(false);
    m_pGridView->setVisible(true);
    // Forced, because openPhoto may have changed cell states while the range of rows stayed the
    // same. An upload still running is dropped by continueUpload in the next frame.
    refreshVisibleCells(true);
}

void GalleryLayer::placeBigPhoto(Texture2D* texture, int slideFrom) {
    // A slide still running would go on moving the photo after it has been placed.
    m_pBigPhoto->stopAllActions();
    const Vec2 home(m_screen.width / 2, m_screen.height * 0.51f);
    if (m_pBigFrame) m_pBigFrame->setVisible(texture != nullptr);
    if (!texture) {
        // Nothing decoded yet: an empty backdrop until it is.
        m_pBigPhoto->setTexture(static_cast<Texture2D*>(nullptr));
        m_pBigPhoto->setPosition(home);
        return;
    }
    m_pBigPhoto->setTexture(texture);
    // Leaves 30 free at each side and limits the height to 72 percent of the screen, clear of the
    // buttons above and below.
    fitInto(m_pBigPhoto, Size(m_screen.width - 60, m_screen.height * 0.72f));
    if (m_pBigFrame) {
        // The frame keeps its border width in screen units whatever the photo's scale.
        const float s = m_pBigPhoto->getScale();
        const Size picture = m_pBigPhoto->getContentSize();
        // The frame inherits the photo's scale, so 1 / s cancels it. A photo of 1160 x 1200 at s =
        // 0.5 shows as 580 x 600; its frame gets scale 2 and a size of 600 x 620, which is 10 more
        // on each side.
        m_pBigFrame->setScale(1 / s);
        m_pBigFrame->setContentSize(
            Size(picture.width * s + 2 * kFrameBorder, picture.height * s + 2 * kFrameBorder));
        m_pBigFrame->setPosition(Vec2(picture.width / 2, picture.height / 2));
    }
    if (slideFrom == 0) {
        m_pBigPhoto->setPosition(home);
        return;
    }
    // Starts 35 percent of the screen's width to one side: on a width of 640, that is 224 to the
    // right for the next photo and to the left for the previous one.
    m_pBigPhoto->setPosition(Vec2(home.x + slideFrom * m_screen.width * 0.35f, home.y));
    m_pBigPhoto->runAction(EaseSineOut::create(MoveTo::create(kSlideTime, home)));
}

void GalleryLayer::updateArrows() {
    if (m_pPrev) m_pPrev->setVisible(m_iShown > 0);
    // Adds 1 on the left rather than taking 1 from size(), which would wrap round for an empty
    // list.
    if (m_pNext) m_pNext->setVisible(m_iShown >= 0 && size_t(m_iShown) + 1 < m_vPhotos.size());
}

void GalleryLayer::showNext() {
    // The limits are checked here as well as by hiding the arrows, because a swipe calls this
    // without any button.
    if (!isShowingPhoto() || isDialogOpen() || size_t(m_iShown) + 1 >= m_vPhotos.size()) return;
    KDAudioPlayer::getInstance()->playEffect(kTurnSound);
    openPhoto(m_iShown + 1);
}

void GalleryLayer::showPrevious() {
    if (!isShowingPhoto() || isDialogOpen() || m_iShown <= 0) return;
    KDAudioPlayer::getInstance()->playEffect(kTurnSound);
    openPhoto(m_iShown - 1);
}

bool GalleryLayer::onPhotoTouchBegan(Touch* touch, Event*) {
    if (!isShowingPhoto() || isDialogOpen() || !m_pBackdrop->isVisibleInTree()) return false;
    m_touchStart = touch->getLocation();
    return true;
}

void GalleryLayer::onPhotoTouchEnded(Touch* touch, Event*) {
    const Vec2 d = touch->getLocation() - m_touchStart;
    // Only a long and mostly sideways movement turns the page; a tap, or a drag steeper than 45
    // degrees, does nothing.
    if (std::fabs(d.x) < kSwipeDistance || std::fabs(d.x) < std::fabs(d.y)) return;
    // The finger pulls the photo along: a swipe to the left brings the next one in.
    if (d.x < 0) {
        showNext();
    } else {
        showPrevious();
    }
}

// --- leaving, deleting -------------------------------------------------------------------

bool GalleryLayer::onKeyReleased() {
    // Each press takes back one step: an open dialog first, then the big photo, then the gallery
    // itself. While a dialog is closing, a press has no effect, so a quick double press does not
    // also close what lies beneath.
    if (kids::KDDialog* dialog = dynamic_cast<kids::KDDialog*>(getChildByTag(kDialogTag))) {
        if (!dialog->isClosing()) dialog->dismiss();
        return false;
    }
    KDAudioPlayer::getInstance()->playEffect(kBackSound);
    if (isShowingPhoto()) {
        closePhoto();
    } else {
        Director::getInstance()->popScene();
    }
    return false;
}

void GalleryLayer::goHome() {
    // Under the gallery there may be a makeover (opened from the show screen or the corner);
    // going home ends it, so that is asked first, as everywhere else.
    if (Director::getInstance()->getSceneCount() > 2) {
        kids::KDDialog* dialog = kids::KDDialog::show(
            this, "Are you sure you want to return to the main menu? Your current progress will be lost. ",
            "Yes", "Cancel", kDialogZOrder);
        if (dialog) {
            // The name tells onPositiveClicked which question was answered; the tag lets
            // onKeyReleased find the dialog.
            dialog->setName("home");
            dialog->setTag(kDialogTag);
            dialog->setDelegate(this);
        }
        return;
    }
    Director::getInstance()->popToRootScene();
}

void GalleryLayer::askDelete() {
    if (!isShowingPhoto() || isDialogOpen() || !isDeleteOffered()) return;
    KDAudioPlayer::getInstance()->playEffect(kTapSound);
    kids::KDDialog* dialog = kids::KDDialog::show(this, "Delete this photo? It cannot be brought back.",
                                                  "Delete", "Keep", kDialogZOrder);
    if (dialog) {
        dialog->setName("delete");
        dialog->setTag(kDialogTag);
        dialog->setDelegate(this);
    }
}

void GalleryLayer::onPositiveClicked(Node* dialog) {
    if (!dialog) return;
    if (dialog->getName() == "home") {
        Director::getInstance()->popToRootScene();
    } else if (dialog->getName() == "delete") {
        deleteShown();
    }
}

void GalleryLayer::deleteShown() {
    // The gate may have closed while the question was up (nothing closes it from here today,
    // but a delete must never happen without it).
    if (!isShowingPhoto() || !isDeleteOffered()) return;
    const size_t index = size_t(m_iShown);
    // A copy, because the entry it comes from is erased below while the name is still needed for
    // the log.
    const std::string name = m_vPhotos[index].name;
    std::string error;
    // The file goes first: if that fails, the list, the grid and the big photo all stay as they
    // are.
    if (!album::removePhoto(m_strFolder, name, error)) {
        log("gallery: cannot delete %s (%s)", name.c_str(), error.c_str());
        return;
    }
    log("gallery: deleted %s", name.c_str());
    m_vPhotos.erase(m_vPhotos.begin() + long(index));
    // The grid is laid out again without it; textures come back from the cache.
    m_pContainer->removeAllChildren();
    // The cells' nodes went with the container's children, so the cells must go too before
    // anything reads them.
    m_vCells.clear();
    m_iFirstRow = m_iLastRow = -1;
    if (m_vPhotos.empty()) {
        // Closed before the empty picture is built, since that picture hangs in the grid view,
        // which is hidden while a photo shows.
        closePhoto();
        buildEmptyAlbum();
        return;
    }
    layoutCells();
    refreshVisibleCells(true);
    // The next photo moves into the freed index: after deleting index 2 of five, index 2 shows the
    // former index 3; after deleting index 4, min(4, 3) = 3 shows the new last one. It is opened
    // after the refresh, whose new queue would otherwise displace the request made here.
    openPhoto(int(std::min(index, m_vPhotos.size() - 1)));
    m_pLoader->pruneCacheAfterWork(m_vPhotos);
}
