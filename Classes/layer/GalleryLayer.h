// The album's own screen: the photos the game saved, newest first, three to a row in a
// scrolling grid of thumbnails; a tap opens one big, swipes and arrows go to the next and the
// previous one, back returns to the grid and then to where the gallery was opened from, home
// goes to the home screen. An empty album shows an empty frame with a sparkle. While the
// grown-ups' corner is open underneath, the big photo has a delete button that asks first.
//
// Thumbnails come from a PhotoLoader (a worker decodes, this screen makes the textures, a few
// per frame) and only the rows on screen and near it hold textures, so a large album costs no
// more than a screenful.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AlbumFolder.h"
#include "framework/LayerBase.h"

class PhotoLoader;

class GalleryLayer : public LayerBase {
public:
    static constexpr const char* kAlbumName = "Glimmerly";
    static constexpr int kColumns = 3;
    static constexpr int kDialogTag = 9999;
    static constexpr int kDialogZOrder = 9909;
    // Thumbnails made into textures per frame, so opening a large album never stalls a frame.
    static constexpr int kTexturesPerFrame = 3;
    // Rows beyond the screen that keep (or get) their thumbnails.
    static constexpr int kRowsAhead = 1;
    static constexpr int kRowsKept = 3;
    // How far a finger travels sideways on the big photo to go to the next one.
    static constexpr float kSwipeDistance = 70;
    static constexpr float kTapSlop = 12;
    // A whole photo goes to the GPU a strip of this many pixel rows per frame.
    static constexpr int kUploadRows = 384;

    static GalleryLayer* create();
    bool init() override;
    ~GalleryLayer() override;
    stage::Scene* createScene();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onKeyReleased() override;
    void onPositiveClicked(stage::Node* dialog) override;

    // What the screen shows (for tests and the benchmark).
    const std::vector<album::Photo>& getPhotos() const { return m_vPhotos; }
    const std::string& getFolder() const { return m_strFolder; }
    bool isShowingPhoto() const { return m_iShown >= 0; }
    int getShownIndex() const { return m_iShown; }
    bool isThumbnailShown(int index) const;
    int countThumbnailsShown() const;
    // Whether the big photo shows the whole decoded photo (not just its thumbnail).
    bool isFullPhotoShown() const { return m_bFullShown; }
    bool isDeleteOffered() const;
    // The cell of a photo, while its row is near the screen (null otherwise).
    stage::Node* getCell(int index) const;
    stage::ScrollView* getScrollView() const { return m_pScroll; }
    PhotoLoader* getLoader() const { return m_pLoader.get(); }

    void openPhoto(int index);
    void closePhoto();
    void showNext();
    void showPrevious();
    // The delete question for the big photo (only while the corner is open).
    void askDelete();

protected:
    GalleryLayer() = default;
    struct Cell {
        stage::Node* node = nullptr;     // child of the grid's container, while near the screen
        stage::Sprite* thumb = nullptr;  // child of node, or null
        enum class State { Empty, Asked, Shown, Broken } state = State::Empty;
    };

    void buildBars();
    void buildGrid();
    void buildPhotoView();
    void buildEmptyAlbum();
    void layoutCells();
    stage::Node* makeCell(int index);
    void dropCell(int index);
    stage::Size innerSize() const;
    // The rows [first, last] that lie on screen now.
    void visibleRows(int& first, int& last) const;
    void refreshVisibleCells(bool force);
    void takeLoadedPictures();
    void continueUpload();
    void showThumbnail(int index, stage::Texture2D* texture);
    void placeBigPhoto(stage::Texture2D* texture, int slideFrom);
    void updateArrows();
    void goHome();
    void deleteShown();
    bool isDialogOpen() const { return getChildByTag(kDialogTag) != nullptr; }
    int indexOf(const std::string& name) const;

    bool onGridTouchBegan(stage::Touch* touch, stage::Event* event);
    void onGridTouchMoved(stage::Touch* touch, stage::Event* event);
    void onGridTouchEnded(stage::Touch* touch, stage::Event* event);
    bool onPhotoTouchBegan(stage::Touch* touch, stage::Event* event);
    void onPhotoTouchEnded(stage::Touch* touch, stage::Event* event);

    std::string m_strFolder;
    std::vector<album::Photo> m_vPhotos;
    std::vector<Cell> m_vCells;
    std::unique_ptr<PhotoLoader> m_pLoader;
    // The whole photo on its way to the GPU, strip by strip.
    struct Upload {
        std::string name;
        stage::RefPtr<stage::Texture2D> texture;
        std::vector<uint8_t> rgba;
        int width = 0, height = 0, rowsDone = 0;
    };
    std::unique_ptr<Upload> m_pUpload;

    stage::Size m_screen;
    stage::Size m_cellSize;
    float m_fRowStep = 0;
    float m_fGridTop = 0;
    float m_fPixelsPerUnit = 1;

    stage::Node* m_pGridView = nullptr;      // child
    stage::ScrollView* m_pScroll = nullptr;  // child of the grid view
    stage::Node* m_pContainer = nullptr;     // the scroll view's content
    stage::Node* m_pEmpty = nullptr;         // the empty album's picture, or null
    stage::Node* m_pPhotoView = nullptr;     // child: the big photo and its buttons
    stage::Node* m_pBackdrop = nullptr;      // child of the photo view, under the photo
    stage::Sprite* m_pBigPhoto = nullptr;    // child of the photo view
    stage::Node* m_pBigFrame = nullptr;      // child of the big photo: its frame, or null
    stage::ui::Button* m_pPrev = nullptr;
    stage::ui::Button* m_pNext = nullptr;
    stage::ui::Button* m_pDelete = nullptr;

    stage::OwnTouchListener m_gridTouch;   // at the scroll view's place in the drawing order
    stage::OwnTouchListener m_photoTouch;  // at the big photo's backdrop
    stage::Vec2 m_touchStart;
    bool m_bGridTouch = false;
    bool m_bStopsGlide = false;
    int m_iFirstRow = -1, m_iLastRow = -1;
    int m_iShown = -1;
    bool m_bFullShown = false;
    bool m_bCacheProblemLogged = false;
};
