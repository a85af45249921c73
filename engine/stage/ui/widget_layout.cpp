// Layout: the panel widget. Its background colour is a colour layer and its picture a sprite (or
// nine-slice sprite), both children below everything else, so the renderer's own node code
// draws them; the panel itself only adds the scissor when clipping.
#include <algorithm>
#include <climits>

#include "stage/renderer/renderer.h"
#include "stage/scene/layer.h"
#include "stage/scene/scale9_sprite.h"
#include "stage/scene/sprite.h"
#include "stage/ui/widget.h"

namespace stage {
namespace ui {

namespace {
constexpr int kColorZ = INT_MIN + 1;  // under the picture (z -1) and every child
constexpr int kImageZ = -1;
}  // namespace

Layout* Layout::create() {
    auto* l = new Layout();
    return finishCreate(l, l->init());
}

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ZERO);
    return true;
}

void Layout::setBackGroundImage(const std::string& file, const Rect& capInsets) {
    if (m_bgImage) {
        removeChild(m_bgImage, true);
        m_bgImage = nullptr;
    }
    m_bgFile = file;
    m_bgCapInsets = capInsets;
    if (file.empty()) return;
    Node* image = nullptr;
    if (capInsets.size.width > 0 || capInsets.size.height > 0)
        image = Scale9Sprite::create(file, capInsets);
    else
        image = Sprite::create(file);
    if (!image) return;  // the sprite has logged the missing picture
    image->setAnchorPoint(Vec2::ZERO);
    image->setPosition(Vec2::ZERO);
    Node::addChild(image, kImageZ);
    m_bgImage = image;
    fitBackgroundImage();
}

void Layout::fitBackgroundImage() {
    if (!m_bgImage) return;
    if (auto* nine = dynamic_cast<Scale9Sprite*>(m_bgImage)) {
        nine->setPreferredSize(m_contentSize);
        return;
    }
    const Size& s = m_bgImage->getContentSize();
    if (s.width > 0 && s.height > 0)
        m_bgImage->setScale(m_contentSize.width / s.width, m_contentSize.height / s.height);
}

void Layout::onSizeChanged() {
    fitBackgroundImage();
    if (m_bgColorLayer) m_bgColorLayer->setContentSize(m_contentSize);
}

// The colour setters are plain stores, so the colour layer is brought up to date here, once a
// frame, rather than in each setter.
void Layout::syncBackgroundColor() {
    bool wanted = m_bgType == BackGroundColorType::SOLID;
    if (!wanted) {
        if (m_bgColorLayer) m_bgColorLayer->setVisible(false);
        return;
    }
    if (!m_bgColorLayer) {
        LayerColor* layer = LayerColor::create(Color4B(m_bgColor.r, m_bgColor.g, m_bgColor.b, m_bgOpacity),
                                               m_contentSize.width, m_contentSize.height);
        if (!layer) return;
        Node::addChild(layer, kColorZ);
        m_bgColorLayer = layer;
    }
    m_bgColorLayer->setVisible(true);
    m_bgColorLayer->setPosition(Vec2::ZERO);
    if (m_bgColorLayer->getContentSize() != m_contentSize) m_bgColorLayer->setContentSize(m_contentSize);
    if (m_bgColorLayer->getColor() != m_bgColor) m_bgColorLayer->setColor(m_bgColor);
    if (m_bgColorLayer->getOpacity() != m_bgOpacity) m_bgColorLayer->setOpacity(m_bgOpacity);
}

void Layout::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    syncBackgroundColor();
    if (!m_clipping) {
        Widget::visit(renderer, parentToWorld);
        return;
    }
    AffineTransform toWorld = parentToWorld.concat(getNodeToParentTransform());
    renderer->pushScissor(toWorld.applyToRect(m_contentSize));
    Widget::visit(renderer, parentToWorld);
    renderer->popScissor();
}

void Layout::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    Widget::draw(renderer, nodeToWorld);
}

}  // namespace ui
}  // namespace stage
