#include "layer/NailNode.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "layer/DecoSprite.h"

using namespace stage;

namespace {

const int kZPicture = 0;
const int kZCanvas = 10;  // polish, sticker and gloss, in the order they are added
const int kZDeco = 20;

const char* const kPolishBrush = "pen/solid_32.png";
const char* const kStickerBrush = "pen/solid_brush.png";
const char* const kFirstHighLight = "gelnail/nail/0_1.png";
const char* const kShowBackground = "bg/bg_gelnail.jpg";

// The canvas copy waits this long after applyToOther, so that the other nail's wipe lands first.
const float kCopyDelay = 0.025f;
const int kCopyActionTag = 0x4e43;

// Pixels at least this opaque count as nail; the soft rim outside does not.
const uint8_t kOpaqueAlpha = 128;

// The bounds of a picture's opaque pixels with (0, 0) at its bottom-left, read once per file.
Rect opaqueBounds(const std::string& file, const Size& whole) {
    static std::map<std::string, Rect> known;
    auto found = known.find(file);
    if (found != known.end()) return found->second;
    Rect bounds(Vec2::ZERO, whole);
    Image image;  // read here and dropped: nothing else holds it
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (!path.empty() && image.initWithImageFile(path)) {
        const int w = image.getWidth(), h = image.getHeight();
        int left = w, right = -1, top = h, bottom = -1;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if ((image.pixelAt(x, y) & 0xFF) < kOpaqueAlpha) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (right >= left) {
            // Rows count from the top in the picture, from the bottom in the node.
            bounds =
                Rect(float(left), float(h - 1 - bottom), float(right - left + 1), float(bottom - top + 1));
        } else {
            log("NailNode: %s has no opaque pixels; the whole picture counts as the nail", file.c_str());
        }
    } else {
        log("NailNode: %s could not be read; the whole picture counts as the nail", file.c_str());
    }
    known[file] = bounds;
    return bounds;
}

// Where the n-th decoration on a nail lands, from the middle of the nail: the first in the
// middle, the next ones along a widening spiral, so none lands exactly on another. The golden
// angle never brings two of them onto the same ray.
Vec2 landingOffset(size_t n, const Size& room) {
    if (n == 0) return Vec2::ZERO;
    const float kGoldenAngle = 2.39996323f;
    const float kStep = 24.0f;
    const float radius = std::min(kStep * std::sqrt(float(n)), 0.5f * std::min(room.width, room.height));
    const float a = float(n) * kGoldenAngle;
    return Vec2(radius * std::cos(a), radius * std::sin(a));
}

}  // namespace

NailNode* NailNode::create(const std::string& nailFile) {
    auto* nail = new NailNode();
    return stage::finishCreate(nail, nail->init(nailFile));
}

NailNode::~NailNode() {
    // A fade still running must not call back into a nail that is gone.
    for (const RefPtr<DecoSprite>& deco : m_vLeaving) deco->stopAllActions();
}

Vec2 NailNode::centre() const { return Vec2(getContentSize().width / 2, getContentSize().height / 2); }

bool NailNode::init(const std::string& nailFile) {
    if (!Layer::init()) return false;
    m_strShapeFile = nailFile;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setIgnoreAnchorPointForPosition(false);

    // Without its picture there is no nail to build (the texture cache has logged the name).
    Sprite* nail = Sprite::create(nailFile);
    if (!nail) return false;
    const Size size = nail->getContentSize();
    setContentSize(size);
    m_nailBounds = opaqueBounds(nailFile, size);

    m_pNailSprite = nail;
    m_pNailSprite->setPosition(centre());
    addChild(m_pNailSprite, kZPicture);

    m_pPolishNode = ScrribbleTouchShapeNode::create(size);
    m_pStickerNode = ScrribbleTouchShapeNode::create(size);
    if (!m_pPolishNode || !m_pStickerNode) return false;

    m_pPolishNode->setPosition(centre());
    m_pPolishNode->useBrush(kPolishBrush, Scribble::kBrushPremultiplied, 1.0f);
    m_pPolishNode->antiAliasing();
    m_pPolishNode->setShape(nailFile);
    addChild(m_pPolishNode, kZCanvas);

    m_pStickerNode->setPosition(centre());
    m_pStickerNode->antiAliasing();
    m_pStickerNode->setShape(nailFile);
    m_pStickerNode->useBrush(kStickerBrush, Scribble::kBrushPremultiplied, 1.0f);
    addChild(m_pStickerNode, kZCanvas);

    // Without its gloss picture the nail still works; an empty sprite keeps setHighLightFile
    // usable.
    m_pHighLight = Sprite::create(kFirstHighLight);
    if (!m_pHighLight) m_pHighLight = Sprite::create();
    m_pHighLight->setPosition(centre());
    addChild(m_pHighLight, kZCanvas);
    return true;
}

void NailNode::setShapFile(const std::string& file) {
    m_strShapeFile = file;
    if (!m_pShapeOverlay) {
        m_pShapeOverlay = Sprite::create(file);
        if (m_pShapeOverlay) {
            m_pShapeOverlay->setPosition(centre());
            addChild(m_pShapeOverlay, kZPicture);
        }
    } else {
        m_pShapeOverlay->setTexture(file);
    }
    m_pPolishNode->setShape(file);
    m_pStickerNode->setShape(file);
    m_pNailSprite->setTexture(file);
    m_nailBounds = opaqueBounds(file, getContentSize());
    refreshDropTargets();
}

Rect NailNode::getDropRect() const {
    // The nail is never turned in the workspace; its corners give the world rectangle.
    const Vec2 a = convertToWorldSpace(m_nailBounds.origin);
    const Vec2 b = convertToWorldSpace(Vec2(m_nailBounds.getMaxX(), m_nailBounds.getMaxY()));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

void NailNode::refreshDropTargets() {
    const Rect drop = getDropRect();
    for (const RefPtr<DecoSprite>& deco : m_vDecoSprites) {
        deco->removeAllTargetRects();
        deco->addTargetRect(drop);
    }
}

void NailNode::setHighLightFile(const std::string& file) { m_pHighLight->setTexture(file); }

void NailNode::setPolishTarget(const std::string& file) {
    m_pPolishNode->addTarget(file);
    m_pPolishNode->useTarget(file);
    m_pPolishNode->enable();
    m_pStickerNode->disable();
}

void NailNode::setStickeTarget(const std::string& file) {
    Sprite* sticker = Sprite::create(file);
    Sprite* shape = Sprite::create(m_strShapeFile);
    if (!sticker || !shape) {
        // The sticker already on the nail stays rather than being half replaced; the texture
        // cache has logged the missing name.
        m_pPolishNode->disable();
        return;
    }
    sticker->setPosition(centre());
    m_pStickerNode->useBrush(file, Scribble::kBrushPremultiplied, 1.0f);
    m_pStickerNode->useTarget(file);
    // The sticker writes its colour times the alpha already in the canvas and keeps nothing
    // of the old content; the shape drawn first raises that alpha to the nail's inside it.
    // So outside the nail the sticker vanishes and inside it replaces the old one entirely,
    // transparent parts included.
    sticker->setBlendFunc({blend::DST_ALPHA, blend::ZERO});
    shape->setPosition(centre());
    shape->setBlendFunc({blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA});

    m_pStickerNode->getCanvas()->drawNow({shape, sticker});

    m_pPolishNode->disable();
}

void NailNode::disable() {
    m_pPolishNode->disable();
    m_pStickerNode->disable();
}

void NailNode::reset() {
    m_pPolishNode->getCanvas()->clear(0, 0, 0, 0);
    m_pPolishNode->disable();
    m_pStickerNode->getCanvas()->clear(0, 0, 0, 0);
    m_pStickerNode->disable();
    for (const RefPtr<DecoSprite>& deco : m_vDecoSprites) {
        if (deco->getParent()) deco->removeFromParent();
    }
    m_vDecoSprites.clear();
    for (const RefPtr<DecoSprite>& deco : m_vLeaving) {
        deco->stopAllActions();
        if (deco->getParent()) deco->removeFromParent();
    }
    m_vLeaving.clear();
}

void NailNode::addDecoSprite(DecoSprite* deco) {
    if (!deco) return;
    const Vec2 middle(m_nailBounds.getMidX(), m_nailBounds.getMidY());
    deco->setPosition(middle + landingOffset(m_vDecoSprites.size(), m_nailBounds.size));
    addChild(deco, kZDeco);
    m_vDecoSprites.emplace_back(deco);
    deco->removeAllTargetRects();
    deco->addTargetRect(getDropRect());
    disable();
}

void NailNode::fadeOutDecoSprite(DecoSprite* deco) {
    if (!deco) return;
    RefPtr<DecoSprite> keep(deco);
    auto found = std::find_if(m_vDecoSprites.begin(), m_vDecoSprites.end(),
                              [deco](const RefPtr<DecoSprite>& d) { return d.get() == deco; });
    if (found == m_vDecoSprites.end() || deco->getParent() != this) {
        removeDecoSprite(deco);
        return;
    }
    m_vDecoSprites.erase(found);
    m_vLeaving.push_back(keep);
    deco->setTouchable(false);
    deco->stopAllActions();
    deco->runAction(Sequence::create(
        FadeOut::create(kFadeTime), CallFunc::create([this, deco] {
            // Runs inside the decoration's own action.
            deco->keepAliveUntilFrameEnd();
            if (deco->getParent()) deco->removeFromParent();
            m_vLeaving.erase(std::remove_if(m_vLeaving.begin(), m_vLeaving.end(),
                                            [deco](const RefPtr<DecoSprite>& d) { return d.get() == deco; }),
                             m_vLeaving.end());
        })));
}

void NailNode::removeDecoSprite(DecoSprite* deco) {
    if (!deco) return;
    // This is called from inside the decoration's own touch report; the last reference is
    // handed to the frame's pool so that the report can return through a live object.
    deco->keepAliveUntilFrameEnd();
    if (deco->getParent()) deco->removeFromParent();
    auto found = std::find_if(m_vDecoSprites.begin(), m_vDecoSprites.end(),
                              [deco](const RefPtr<DecoSprite>& d) { return d.get() == deco; });
    if (found != m_vDecoSprites.end()) m_vDecoSprites.erase(found);
}

namespace {
bool anyPaint(RenderTexture* canvas) {
    Image* image = canvas ? canvas->newImage(false) : nullptr;
    if (!image) return false;
    bool found = false;
    const uint8_t* p = image->getData();
    for (size_t i = 3; i < image->getDataLen() && !found; i += 4) found = p[i] != 0;
    image->release();
    return found;
}
}  // namespace

bool NailNode::hasWork() const {
    if (!m_vDecoSprites.empty()) return true;
    // Strokes and copies still queued land first.
    Director::getInstance()->getRenderer()->render();
    return anyPaint(m_pPolishNode->getCanvas()) || anyPaint(m_pStickerNode->getCanvas());
}

void NailNode::copyCanvases(NailNode* other) {
    // Each source node is drawn with its own position, which is also where the destination
    // canvas sits in its nail, so the copy lands exactly on the destination canvas.
    other->m_pPolishNode->getCanvas()->drawNow({m_pPolishNode});
    other->m_pStickerNode->getCanvas()->drawNow({m_pStickerNode});
}

void NailNode::applyToOther(NailNode* other) {
    if (!other || other == this) return;
    other->reset();

    RefPtr<NailNode> keep(other);
    m_vPendingCopies.push_back(keep);
    Action* copy = Sequence::create(DelayTime::create(kCopyDelay), CallFunc::create([this, keep]() {
                                        auto found =
                                            std::find(m_vPendingCopies.begin(), m_vPendingCopies.end(), keep);
                                        if (found != m_vPendingCopies.end()) m_vPendingCopies.erase(found);
                                        copyCanvases(keep.get());
                                    }));
    copy->setTag(kCopyActionTag);
    runAction(copy);

    for (const RefPtr<DecoSprite>& deco : m_vDecoSprites) {
        // A copy takes its drop target from the nail the original lies on.
        if (!deco->getParent()) continue;
        DecoSprite* copy = deco->copy();
        if (!copy) continue;
        copy->initHandler(other);
        other->m_vDecoSprites.emplace_back(copy);
        other->addChild(copy, kZDeco);
    }
    other->refreshDropTargets();
}

void NailNode::finishPendingCopies() {
    if (m_vPendingCopies.empty()) return;
    stopAllActionsByTag(kCopyActionTag);
    const std::vector<RefPtr<NailNode>> pending = std::move(m_vPendingCopies);
    m_vPendingCopies.clear();
    for (const RefPtr<NailNode>& other : pending) copyCanvases(other.get());
}

void NailNode::renderInto(RenderTexture* canvas, Sprite* background) {
    const Vec2 position = getPosition();
    const bool visible = isVisible();
    setPosition(centre());
    setVisible(true);
    // A decoration that is fading away is gone already as far as the design is concerned.
    for (const RefPtr<DecoSprite>& deco : m_vLeaving) deco->setVisible(false);

    canvas->drawNow({background, this});

    setPosition(position);
    setVisible(visible);
    for (const RefPtr<DecoSprite>& deco : m_vLeaving) deco->setVisible(true);
    canvas->getTexture()->setAntiAliasTexParameters();
}

RenderTexture* NailNode::copyShowTexture() {
    // Pending dabs, wipes and copies land first.
    Director::getInstance()->getRenderer()->render();
    RenderTexture* canvas = RenderTexture::create(int(getContentSize().width), int(getContentSize().height));
    if (!canvas) return nullptr;
    canvas->clear(0, 0, 0, 0);
    renderInto(canvas, nullptr);
    return canvas;
}

Texture2D* NailNode::getShowTexture() {
    RenderTexture* canvas = RenderTexture::create(int(getContentSize().width), int(getContentSize().height));
    if (!canvas) return nullptr;
    canvas->clear(1, 0, 0, 0.5f);
    Sprite* background = Sprite::create(kShowBackground);
    if (background) background->setPosition(centre());
    renderInto(canvas, background);
    return canvas->getTexture();
}
