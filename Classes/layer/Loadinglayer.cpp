#include "layer/Loadinglayer.h"

#include <vector>

#include "framework/DisplayMetrics.h"
#include "layer/FrameCopy.h"
#include "layer/HomeLayer.h"
#include "layer/PicturesAhead.h"

using namespace stage;
using pavoFramework::CFVec2;
using pavoFramework::SCREEN_SIZE;

Scene* Loadinglayer::scene() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    if (Loadinglayer* layer = Loadinglayer::create()) scene->addChild(layer);
    return scene;
}

Loadinglayer* Loadinglayer::create() {
    Loadinglayer* layer = new Loadinglayer();
    return stage::finishCreate(layer, layer->init());
}

bool Loadinglayer::init() {
    if (!LayerBase::init()) return false;
    initData();
    return true;
}

void Loadinglayer::initData() {
    Director* director = Director::getInstance();
    TextureCache* cache = director->getTextureCache();
    // The first frame's pictures are decoded side by side (the launch may have started them);
    // the next screens' once that frame is on screen, while the bear waves.
    cache->addImages(loadingPictures());
    director->runAfterNextFrame(
        [director] { director->getTextureCache()->preload(picturesWhileTheLeftPawWaves()); });
    // The splash is stretched on both axes so it fills any screen exactly.
    if (Sprite* background = Sprite::create("loading/loading.jpg")) {
        const Size picture = background->getContentSize();
        background->setPosition(Vec2(SCREEN_SIZE.width / 2, SCREEN_SIZE.height / 2));
        if (picture.width > 0 && picture.height > 0) {
            background->setScale(SCREEN_SIZE.width / picture.width, SCREEN_SIZE.height / picture.height);
        }
        addChild(background, 0);
    }
    if (Sprite* bear = Sprite::create("loading/bear.png")) {
        bear->setPosition(CFVec2(320, 480, false, true));
        addChild(bear, 100);
    }
    playAnim(3, 6, 18, CFVec2(310, 570, false, true), "loading/eye_animation.png", kEyes, 0.12f);
    playAnim(2, 8, 15, CFVec2(66, 446, false, true), "loading/left.png", kLeftPaw, 0.08f);
}

void Loadinglayer::playAnim(int rows, int columns, int frameCount, const Vec2& position, const char* sheet,
                            int index, float secondsPerFrame) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(sheet);
    Sprite* holder = Sprite::create("loading/transparent.png");
    if (!holder) holder = Sprite::create();
    holder->setPosition(position);
    addChild(holder, 100);

    std::vector<SpriteFrame*> frames;
    if (texture && rows > 0 && columns > 0) {
        const float frameWidth = texture->getContentSize().width / columns;
        const float frameHeight = texture->getContentSize().height / rows;
        for (int r = 0; r < rows; ++r) {
            // The last row holds only what is left, so a spare cell at its end is skipped.
            const int inRow = (r == rows - 1) ? frameCount - columns * (rows - 1) : columns;
            for (int c = 0; c < inRow; ++c) {
                frames.push_back(SpriteFrame::createWithTexture(
                    texture, Rect(c * frameWidth, r * frameHeight, frameWidth, frameHeight)));
            }
        }
    }

    // Without frames (a missing sheet) the chain still runs on time, so the game goes on.
    FiniteTimeAction* play =
        frames.empty() ? static_cast<FiniteTimeAction*>(DelayTime::create(frameCount * secondsPerFrame))
                       : Animate::create(Animation::create(frames, secondsPerFrame, 1));
    RefPtr<SpriteFrame> last(frames.empty() ? nullptr : frames.back());
    auto ended = [this, index, holder, last, name = std::string(sheet)] {
        // The last part of the chain hands over to the home screen, which lets go of every sheet.
        if (index != kRightPawSecond) letGoOfSheet(holder, last.get(), name);
        animEnded(index);
    };
    holder->runAction(Sequence::create(play, CallFunc::create(ended)));
}

// The holder keeps showing the sheet's last frame, from a copy of just that frame, and the
// sheet's texture goes: the paw sheets are the biggest pictures of the game, and the next
// screens' pictures are decoded while they play.
void Loadinglayer::letGoOfSheet(Sprite* holder, SpriteFrame* last, const std::string& sheet) {
    if (last) {
        SpriteFrame* copy = copyFrameToOwnTexture(last);
        if (!copy) return;  // the holder keeps the sheet
        holder->setSpriteFrame(copy);
    }
    Director::getInstance()->getTextureCache()->removeTextureForKey(sheet);
}

void Loadinglayer::animCallback(Node*, void*) {}

void Loadinglayer::animEnded(int index) {
    switch (index) {
    case kLeftPaw:
        playAnim(2, 8, 15, CFVec2(545, 585, false, true), "loading/right1.png", kRightPawFirst, 0.08f);
        // The left paw's sheet is gone: room for the right paw's, wanted 1.2 s from now.
        Director::getInstance()->getTextureCache()->preload(picturesForTheRightPaw());
        break;
    case kRightPawFirst:
        playAnim(3, 6, 18, CFVec2(510, 441, false, true), "loading/right2.png", kRightPawSecond, 0.08f);
        break;
    case kRightPawSecond:
        goHome();
        break;
    default:
        break;
    }
}

void Loadinglayer::goHome() {
    if (m_bLeaving) return;
    Scene* home = HomeLayer::scene();
    if (!home) return;
    m_bLeaving = true;
    Director* director = Director::getInstance();
    director->replaceScene(home);
    // The make screen's pictures once the home screen's first frame is drawn: by then this
    // screen, and the sheets only it held, are gone.
    director->runAfterNextFrame([director] {
        director->runAfterNextFrame([director] {
            TextureCache* cache = director->getTextureCache();
            cache->preload(makeScreenPictures());  // ends the preloads of this screen first
            // Sheets decoded ahead that never played (yes to the back key's question comes
            // before the bear has finished) would otherwise be kept for a screen that never comes.
            for (const std::string& name : allLoadingPictures()) cache->removeTextureForKey(name);
        });
    });
}

void Loadinglayer::onPositiveClicked(Node* dialog) {
    // The question asks whether to go back to the menu, and the home screen is the menu: yes
    // goes there now instead of doing nothing until the bear has finished.
    if (dialog && dialog->getTag() == kBackDialogTag) {
        goHome();
        return;
    }
    LayerBase::onPositiveClicked(dialog);
}
