#include "Depends/Scribble/ScribbleNode.h"

#include <cmath>

using namespace stage;

ScribbleNode* ScribbleNode::create(const Size& canvasSize) {
    auto* node = new ScribbleNode();
    return stage::finishCreate(node, node->init(canvasSize));
}

ScribbleNode::ScribbleNode() : ScribbleNode(std::make_unique<Scribble>(Sprite::create())) {}

ScribbleNode::ScribbleNode(std::unique_ptr<Scribble> painter) : m_pScribble(std::move(painter)) {
    m_pScribble->setBrushShader();
    m_pScribble->setBrushType(Scribble::kBrushPremultiplied);
    m_pScribble->setTargetSolid(true, 1.0f);
}

ScribbleNode::~ScribbleNode() = default;

bool ScribbleNode::init(const Size& canvasSize) {
    if (!Node::init()) return false;
    m_canvasSize = canvasSize;
    RenderTexture* canvas = RenderTexture::create(int(canvasSize.width), int(canvasSize.height));
    if (!canvas) return false;
    m_pCanvas = canvas;
    addChild(canvas, 0);
    setContentSize(canvasSize);
    return true;
}

Vec2 ScribbleNode::canvasCentre() const { return Vec2(m_canvasSize.width / 2, m_canvasSize.height / 2); }

void ScribbleNode::antiAliasing() { m_pScribble->antiAliasing(m_pCanvas.get()); }

void ScribbleNode::disAntiAliasing() { m_pScribble->disAntiAliasing(m_pCanvas.get()); }

Texture2D* ScribbleNode::loadBrushTexture(const std::string& file, float scale) {
    if (std::fabs(double(scale) - 1.0) <= 0.001)
        return Director::getInstance()->getTextureCache()->addImage(file);

    // Scaling the brush sprite itself would break the dab offsets, which use the unscaled
    // content size, so a scaled copy is baked into a texture of its own.
    Sprite* source = Sprite::create(file);
    if (!source) return nullptr;
    const Size size = source->getContentSize();
    const int width = int(size.width * scale), height = int(size.height * scale);
    if (width < 1 || height < 1) return nullptr;
    RenderTexture* bake = RenderTexture::create(width, height, true);
    if (!bake) return nullptr;
    source->setScale(scale);
    source->setPosition(Vec2(size.width * scale / 2, size.height * scale / 2));
    // A canvas stores its bottom row first; drawing the picture upside down makes the baked
    // texture read top row first like a loaded picture, so the brush keeps its orientation.
    source->setFlippedY(true);
    bake->getTexture()->setAliasTexParameters();
    // Drawn now: queued commands would name the bake canvas, which only lives until the end
    // of this frame, while the brush keeps just its texture.
    bake->drawNow({source});
    return bake->getTexture();
}

bool ScribbleNode::useBrush(const std::string& file, Scribble::BrushType type, float scale) {
    logDebug("Warning: Dot use this function frequently");
    if (file.empty()) return false;
    Texture2D* texture = loadBrushTexture(file, scale);
    if (!texture) {
        // The painter keeps the brush it had rather than being handed a missing texture.
        log("brush is null");
        return false;
    }
    m_pScribble->setBrush(texture);
    m_pScribble->setBrushType(type);
    return true;
}

bool ScribbleNode::useBrush(Scribble::BrushType type) {
    m_pScribble->setBrushType(type);
    return true;
}

Sprite* ScribbleNode::cachedTarget(const std::string& file, const Vec2& position) {
    if (m_pCachedTarget && m_strCachedTarget == file) return m_pCachedTarget.get();
    // A missing picture is logged once by the texture cache; the current target then stays.
    Sprite* sprite = Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setPosition(position);
    // Only the picture asked for last is kept: a child tries colour after colour on every nail,
    // and keeping each one tried held tens of pictures per nail for as long as the make screen
    // lived. The painter holds the target in use itself.
    m_strCachedTarget = file;
    m_pCachedTarget = sprite;
    return sprite;
}

bool ScribbleNode::addTarget(const std::string& file, const Vec2& position) {
    return cachedTarget(file, position) != nullptr;
}

bool ScribbleNode::addTarget(const std::string& file) { return addTarget(file, canvasCentre()); }

bool ScribbleNode::useTarget(const std::string& file, const Vec2& position) {
    Sprite* target = cachedTarget(file, position);
    if (!target) return false;
    target->setPosition(position);
    m_pScribble->setTarget(target);
    return true;
}

bool ScribbleNode::useTarget(const std::string& file) {
    Sprite* target = cachedTarget(file, canvasCentre());
    if (!target) return false;
    m_pScribble->setTarget(target);
    return true;
}

bool ScribbleNode::useTarget(Sprite* target, const Vec2& position) {
    if (!target) return false;
    target->setPosition(position);
    m_pScribble->setTarget(target);
    return true;
}

bool ScribbleNode::useTarget(Sprite* target) {
    if (!target) return false;
    m_pScribble->setTarget(target);
    return true;
}

bool ScribbleNode::resetCanvas() {
    m_pCanvas->getSprite()->setOpacity(255);
    m_pCanvas->getSprite()->setColor(Color3B::WHITE);
    m_pCanvas->clear(0, 0, 0, 0);
    return true;
}

bool ScribbleNode::setBrushSolid(bool solid, float rate) {
    m_pScribble->setTargetSolid(solid, rate);
    return true;
}

void ScribbleNode::setBrushAlphaTestValue(float value) { m_pScribble->setBrushAlphaTestValue(value); }

void ScribbleNode::paint(const std::string& file) {
    Sprite* picture = Sprite::create(file);
    if (!picture) return;
    picture->setAnchorPoint(Vec2::ZERO);
    picture->setPosition(Vec2::ZERO);
    m_pCanvas->drawNow({picture});
}

void ScribbleNode::paint(const Vec2& point) { m_pScribble->paint(m_pCanvas.get(), point); }

void ScribbleNode::paint(const Vec2& from, const Vec2& to) { m_pScribble->paint(m_pCanvas.get(), from, to); }

void ScribbleNode::paint(const std::vector<Vec2>& points) { m_pScribble->paint(m_pCanvas.get(), points); }
