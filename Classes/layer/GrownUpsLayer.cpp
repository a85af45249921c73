/*
 * Builds the hold gate and, hidden behind it, the corner with its sliders, calm switch and photo
 * text. When the hold completes, the gate's callback runs showCorner, which opens the process-wide
 * GrownUpsGate flag, hides the gate and shows the corner. Volume and calm changes go straight to
 * KDSoundMix; this layer keeps no copy of them. The flag is closed in init, leave, cleanup and the
 * destructor, while opening the album leaves it open.
 */
#include "layer/GrownUpsLayer.h"

#include "AlbumFolder.h"
#include "CFSystemFunction.h"
#include "Depends/extend/KDAudioPlayer.h"
#include "Depends/extend/KDSoundMix.h"
#include "framework/DisplayMetrics.h"
#include "framework/PictureButton.h"
#include "layer/GalleryLayer.h"
#include "layer/GrownUpsGate.h"
#include "layer/HoldGate.h"
#include "layer/VolumeSlider.h"

using namespace stage;
using kids::KDSoundMix;

namespace {
const char* const kBackground = "bg/bg_gallery.jpg";
const char* const kBackButton = "config/studio_ui/gallery/btn_back.png";
const char* const kPhotosButton = "config/studio_ui/grownups/btn_photos.png";
const char* const kCard = "config/studio_ui/grownups/card.png";
const char* const kSwitchOff = "config/studio_ui/grownups/switch_off.png";
const char* const kSwitchOn = "config/studio_ui/grownups/switch_on.png";
const char* const kFont = "fonts/Marker Felt.ttf";
const Color4B kInk(107, 58, 99, 255);
const Color4B kSoftInk(140, 100, 135, 255);
}  // namespace

GrownUpsLayer* GrownUpsLayer::create() {
    auto* layer = new GrownUpsLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

Scene* GrownUpsLayer::createScene() {
    Scene* scene = Scene::create();
    if (scene) scene->addChild(this);
    return scene;
}

GrownUpsLayer::~GrownUpsLayer() { GrownUpsGate::close(); }

bool GrownUpsLayer::init() {
    if (!LayerBase::init()) return false;
    // Every visit starts at the gate.
    GrownUpsGate::close();
    m_screen = pavoFramework::SCREEN_SIZE;
    if (Sprite* bg = Sprite::create(kBackground)) {
        bg->setPosition(Vec2(m_screen.width / 2, m_screen.height / 2));
        addChild(bg, 0);
    }
    if (ui::Button* back = makePictureButton(kBackButton, "grownups_btn_back", [this](ui::Button* b) {
            setButtonFuncDisableAutoEnable(b);
            leave();
        })) {
        back->setPosition(Vec2(m_screen.width * 0.89f, m_screen.height * 0.925f));
        addChild(back, 300);
    }
    buildGate();
    buildCorner();
    return true;
}

// If the gate cannot be made, the corner stays hidden, because this callback is the only caller of
// showCorner.
void GrownUpsLayer::buildGate() {
    m_pGate = HoldGate::create([this] { showCorner(); });
    if (!m_pGate) return;
    m_pGate->setPosition(Vec2(m_screen.width / 2, m_screen.height / 2));
    addChild(m_pGate, 100);
}

// The text goes into m_pCorner, so that node must exist first. With hAlign 0 the given point is
// the middle of the left edge, otherwise the centre. The height allows 1.3 times the size per
// line: size 20 with 4 lines gives 104.
ui::Text* GrownUpsLayer::text(const std::string& s, float size, const Vec2& at, float width, int hAlign,
                              int lines) {
    ui::Text* t = ui::Text::create(s, kFont, size);
    if (!t) return nullptr;
    t->setTextColor(kInk);
    t->setTextAreaSize(Size(width, size * 1.3f * float(lines)));
    t->setTextHorizontalAlignment(hAlign);
    t->setTextVerticalAlignment(1);
    t->setAnchorPoint(Vec2(hAlign == 0 ? 0.0f : 0.5f, 0.5f));
    t->setPosition(at);
    m_pCorner->addChild(t, 2);
    return t;
}

void GrownUpsLayer::buildCorner() {
    m_pCorner = Node::create();
    m_pCorner->setVisible(false);
    addChild(m_pCorner, 100);

    const float left = 60, right = m_screen.width - 60;
    const float top = m_screen.height * 0.84f;
    // Only the inner rectangle stretches both ways, so the card's corners keep their shape. The
    // card hangs from its top edge, 20 above top, and is 7.4 * 104 = 769.6 high.
    if (Scale9Sprite* card = Scale9Sprite::create(kCard, Rect(40, 40, 48, 48))) {
        card->setContentSize(Size(right - left + 40, kRowHeight * 7.4f));
        card->setAnchorPoint(Vec2(0.5f, 1));
        card->setPosition(Vec2(m_screen.width / 2, top + 20));
        m_pCorner->addChild(card, 0);
    }
    text("Grown-ups' corner", 40, Vec2(m_screen.width / 2, top - 40), right - left, 1);

    // In the music row the group is not read: the music flag sends both reading and writing to the
    // separate music volume.
    struct Row {
        const char* label;
        const char* name;
        bool music;
        KDSoundMix::Group group;
    };
    const Row rows[3] = {{"Music", "grownups_music", true, KDSoundMix::Group::Effects},
                         {"Effects", "grownups_effects", false, KDSoundMix::Group::Effects},
                         {"Voices", "grownups_voices", false, KDSoundMix::Group::Voices}};
    for (int i = 0; i < 3; ++i) {
        const float y = top - 40 - kRowHeight * (i + 1);
        text(rows[i].label, 30, Vec2(left + 10, y), 170, 0);
        // Copied into the callback, which can be called long after the rows array is gone.
        const Row row = rows[i];
        const float value = row.music ? KDSoundMix::getMusicVolume() : KDSoundMix::getVolume(row.group);
        VolumeSlider* slider = VolumeSlider::create(right - left - 260, value, [row](float v, bool final) {
            if (row.music) {
                KDSoundMix::setMusicVolume(v, final);
            } else {
                KDSoundMix::setVolume(row.group, v, final);
                // Let the grown-up hear the new level.
                if (final)
                    KDAudioPlayer::getInstance()->playEffect(row.group == KDSoundMix::Group::Voices
                                                                 ? "update_v11/Choose a nail.mp3"
                                                                 : "ui/button_common1.mp3");
            }
        });
        // A slider that cannot be made leaves its entry null, so getSlider returns null for that
        // row.
        if (!slider) continue;
        slider->setName(row.name);
        slider->setPosition(Vec2(left + 200, y));
        m_pCorner->addChild(slider, 2);
        m_pSliders[i] = slider;
    }

    const float calmY = top - 40 - kRowHeight * 4;
    text("Calm mode", 30, Vec2(left + 10, calmY + 14), 300, 0);
    if (ui::Text* note = text("No star burst, softer effects, no spoken prompts", 20,
                              Vec2(left + 10, calmY - 30), 380, 0, 2))
        note->setTextColor(kSoftInk);
    m_pCalm = ui::CheckBox::create(kSwitchOff, kSwitchOn);
    if (m_pCalm) {
        m_pCalm->setName("grownups_calm");
        m_pCalm->setSelected(KDSoundMix::isCalm());
        m_pCalm->setPosition(Vec2(right - 60, calmY));
        m_pCalm->addEventListener([](Ref*, ui::CheckBox::EventType type) {
            // Set first, so the click is already played in the new mode.
            KDSoundMix::setCalm(type == ui::CheckBox::EventType::SELECTED);
            KDAudioPlayer::getInstance()->playEffect("ui/button_common1.mp3");
        });
        m_pCorner->addChild(m_pCalm, 2);
    }

    // This is 1.6 rows under calm mode rather than one: the heading and up to four lines of text,
    // 104 high, have to fit.
    const float photosY = top - 40 - kRowHeight * 5.6f;
    text("Photos", 30, Vec2(left + 10, photosY + 40), 300, 0);
    m_pPhotoText = text("", 20, Vec2(left + 10, photosY - 22), right - left - 150, 0, 4);
    if (m_pPhotoText) m_pPhotoText->setTextColor(kSoftInk);
    if (ui::Button* photos = makePictureButton(kPhotosButton, "grownups_btn_photos", [this](ui::Button* b) {
            setButtonFuncDisableAutoEnable(b);
            openAlbum();
        })) {
        photos->setPosition(Vec2(right - 60, photosY));
        m_pCorner->addChild(photos, 2);
    }
}

// On the first entry the corner is still hidden, and the text waits for showCorner.
void GrownUpsLayer::onEnter() {
    LayerBase::onEnter();
    // Back from the album: the count may have changed.
    if (isCornerShown()) refreshPhotoText();
}

// Lists the folder anew on each call, so the count is not cached. One photo gives "1 photo, saved
// in", while 0 and 2 take the plural.
void GrownUpsLayer::refreshPhotoText() {
    if (!m_pPhotoText) return;
    CFSystemFunction system;
    const std::string folder = system.getAlbumFolder(GalleryLayer::kAlbumName);
    const size_t count = album::listPhotos(folder).size();
    const std::string where = folder.empty() ? "nowhere (no picture storage)" : folder;
    m_pPhotoText->setString(std::to_string(count) +
                            (count == 1 ? " photo, saved in " : " photos, saved in ") + where);
}

// Runs inside HoldGate::update, so the gate is hidden, not removed: removing it could free the
// object whose method is still running. The text is refreshed before the corner shows, so it does
// not appear empty.
void GrownUpsLayer::showCorner() {
    GrownUpsGate::open();
    if (m_pGate) m_pGate->setVisible(false);
    refreshPhotoText();
    m_pCorner->setVisible(true);
}

bool GrownUpsLayer::isCornerShown() const { return m_pCorner && m_pCorner->isVisible(); }

// The album is pushed over the corner with the gate flag still open, for the gallery to read.
void GrownUpsLayer::openAlbum() {
    KDAudioPlayer::getInstance()->playEffect("ui/button_common1.mp3");
    if (GalleryLayer* gallery = GalleryLayer::create()) {
        if (Scene* scene = gallery->createScene()) Director::getInstance()->pushScene(scene);
    }
}

// popScene takes off whichever scene is on top, so call this only while the corner is running.
void GrownUpsLayer::leave() {
    GrownUpsGate::close();
    KDAudioPlayer::getInstance()->playEffect("ui/button_previous.mp3");
    Director::getInstance()->popScene();
}

bool GrownUpsLayer::onKeyReleased() {
    leave();
    return false;
}

// Catches ways out that skip leave; after leave the flag is already closed and this changes
// nothing.
void GrownUpsLayer::cleanup() {
    GrownUpsGate::close();
    LayerBase::cleanup();
}
