#include "layer/NailNode.h"

#include <algorithm>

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

}  // namespace

NailNode* NailNode::create(const std::string& nailFile)
{
    auto* nail = new NailNode();
    return stage::finishCreate(nail, nail->init(nailFile));
}

NailNode::~NailNode() = default;

Vec2 NailNode::centre() const
{
    return Vec2(getContentSize().width / 2, getContentSize().height / 2);
}

bool NailNode::init(const std::string& nailFile)
{
    if (!Layer::init())
        return false;
    m_strShapeFile = nailFile;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setIgnoreAnchorPointForPosition(false);

    // Without its picture there is no nail to build (the texture cache has logged the name).
    Sprite* nail = Sprite::create(nailFile);
    if (!nail)
        return false;
    const Size size = nail->getContentSize();
    setContentSize(size);

    m_pNailSprite = nail;
    m_pNailSprite->setPosition(centre());
    addChild(m_pNailSprite, kZPicture);

    m_pPolishNode = ScrribbleTouchShapeNode::create(size);
    m_pStickerNode = ScrribbleTouchShapeNode::create(size);
    if (!m_pPolishNode || !m_pStickerNode)
        return false;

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
    if (!m_pHighLight)
        m_pHighLight = Sprite::create();
    m_pHighLight->setPosition(centre());
    addChild(m_pHighLight, kZCanvas);
    return true;
}

void NailNode::setShapFile(const std::string& file)
{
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
}

void NailNode::setHighLightFile(const std::string& file)
{
    m_pHighLight->setTexture(file);
}

void NailNode::setPolishTarget(const std::string& file)
{
    m_pPolishNode->addTarget(file);
    m_pPolishNode->useTarget(file);
    m_pPolishNode->enable();
    m_pStickerNode->disable();
}

void NailNode::setStickeTarget(const std::string& file)
{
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

void NailNode::disable()
{
    m_pPolishNode->disable();
    m_pStickerNode->disable();
}

void NailNode::reset()
{
    m_pPolishNode->getCanvas()->clear(0, 0, 0, 0);
    m_pPolishNode->disable();
    m_pStickerNode->getCanvas()->clear(0, 0, 0, 0);
    m_pStickerNode->disable();
    for (const RefPtr<DecoSprite>& deco : m_vDecoSprites) {
        if (deco->getParent())
            deco->removeFromParent();
    }
    m_vDecoSprites.clear();
}

void NailNode::addDecoSprite(DecoSprite* deco)
{
    if (!deco)
        return;
    deco->setPosition(centre());
    addChild(deco, kZDeco);
    m_vDecoSprites.emplace_back(deco);
    disable();
}

void NailNode::removeDecoSprite(DecoSprite* deco)
{
    if (!deco)
        return;
    // This is called from inside the decoration's own touch report; the last reference is
    // handed to the frame's pool so that the report can return through a live object.
    deco->keepAliveUntilFrameEnd();
    if (deco->getParent())
        deco->removeFromParent();
    auto found = std::find_if(m_vDecoSprites.begin(), m_vDecoSprites.end(),
                              [deco](const RefPtr<DecoSprite>& d) { return d.get() == deco; });
    if (found != m_vDecoSprites.end())
        m_vDecoSprites.erase(found);
}

void NailNode::copyCanvases(NailNode* other)
{
    // Each source node is drawn with its own position, which is also where the destination
    // canvas sits in its nail, so the copy lands exactly on the destination canvas.
    other->m_pPolishNode->getCanvas()->drawNow({m_pPolishNode});
    other->m_pStickerNode->getCanvas()->drawNow({m_pStickerNode});
}

void NailNode::applyToOther(NailNode* other)
{
    if (!other || other == this)
        return;
    other->reset();

    RefPtr<NailNode> keep(other);
    runAction(Sequence::create(DelayTime::create(kCopyDelay),
                               CallFunc::create([this, keep]() { copyCanvases(keep.get()); })));

    for (const RefPtr<DecoSprite>& deco : m_vDecoSprites) {
        // A copy takes its drop target from the nail the original lies on.
        if (!deco->getParent())
            continue;
        DecoSprite* copy = deco->copy();
        if (!copy)
            continue;
        copy->initHandler(other);
        other->m_vDecoSprites.emplace_back(copy);
        other->addChild(copy, kZDeco);
    }
}

void NailNode::renderInto(RenderTexture* canvas, Sprite* background)
{
    const Vec2 position = getPosition();
    const bool visible = isVisible();
    setPosition(centre());
    setVisible(true);

    canvas->drawNow({background, this});

    setPosition(position);
    setVisible(visible);
    canvas->getTexture()->setAntiAliasTexParameters();
}

RenderTexture* NailNode::copyShowTexture()
{
    // Pending dabs, wipes and copies land first.
    Director::getInstance()->getRenderer()->render();
    RenderTexture* canvas =
        RenderTexture::create(int(getContentSize().width), int(getContentSize().height));
    if (!canvas)
        return nullptr;
    canvas->clear(0, 0, 0, 0);
    renderInto(canvas, nullptr);
    return canvas;
}

Texture2D* NailNode::getShowTexture()
{
    RenderTexture* canvas =
        RenderTexture::create(int(getContentSize().width), int(getContentSize().height));
    if (!canvas)
        return nullptr;
    canvas->clear(1, 0, 0, 0.5f);
    Sprite* background = Sprite::create(kShowBackground);
    if (background)
        background->setPosition(centre());
    renderInto(canvas, background);
    return canvas->getTexture();
}
