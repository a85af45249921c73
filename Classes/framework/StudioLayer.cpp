/*
 * Loads a layout file as the layer's main child and offers lookups and event binding by widget
 * name on top of it. initWithFile() has to succeed first, because every name lookup starts at the
 * root it stores. Touches on bound widgets all arrive at the virtual onUIButtonClicked(), where a
 * screen tells them apart by sender. The background is a separate sprite, made on first use and
 * then reused.
 */
#include "framework/StudioLayer.h"

#include "framework/DisplayMetrics.h"

using pavoFramework::CFVec2;
using pavoFramework::SCREEN_SIZE;

StudioLayer* StudioLayer::create(const std::string& layoutPath) {
    StudioLayer* layer = new StudioLayer();
    return stage::finishCreate(layer, layer->initWithFile(layoutPath));
}

bool StudioLayer::initWithFile(const std::string& layoutPath) {
    if (!LayerBase::init()) return false;
    stage::ui::Widget* root = stage::ui::LayoutReader::widgetFromJsonFile(layoutPath);
    // A layout that can't be loaded fails the whole init, so m_pStudioRoot is set only on success.
    if (!root) {
        stage::log("StudioLayer::initWithFile failed by file : %s", layoutPath.c_str());
        return false;
    }
    m_pStudioRoot = root;
    addChild(root, kLayoutZOrder);
    return true;
}

void StudioLayer::setBackground(const std::string& picture) {
    if (!m_pBackground) {
        m_pBackground = stage::Sprite::create(picture);
        if (!m_pBackground) return;  // the sprite has logged the missing picture
        m_pBackground->setPosition(CFVec2(SCREEN_SIZE.width * 0.5f, SCREEN_SIZE.height * 0.5f, false, false));
        addChild(m_pBackground, kBackgroundZOrder);
        return;
    }
    stage::Sprite* next = stage::Sprite::create(picture);
    if (!next) return;  // keep showing the old picture
    m_pBackground->setTexture(next->getTexture());
    // The rectangle must follow the texture: with the old one kept, a new picture of another size
    // would show the wrong part.
    m_pBackground->setTextureRect(next->getTextureRect());
}

stage::ui::Widget* StudioLayer::getUIChildByName(const std::string& name) const {
    if (!m_pStudioRoot) return nullptr;
    // The cast also gives null when the node found is not a widget.
    return dynamic_cast<stage::ui::Widget*>(stage::ui::seekWidgetByName(m_pStudioRoot, name));
}

void StudioLayer::bindButtonEvent(const std::string& name) {
    stage::ui::Widget* widget = getUIChildByName(name);
    if (!widget) {
        stage::log("StudioLayer::bindButtonEvent no widget named %s", name.c_str());
        return;
    }
    // The listener holds a bare this; the widget sits in the layout below this layer. The call is
    // virtual, so a subclass's override receives the touch.
    widget->addTouchEventListener(
        [this](stage::Ref* sender, stage::ui::TouchEventType type) { onUIButtonClicked(sender, type); });
}

// Empty by default, so bound buttons do nothing until a screen overrides it.
void StudioLayer::onUIButtonClicked(stage::Ref*, stage::ui::TouchEventType) {}

void StudioLayer::setBtnClickCall(stage::Node* parent, const stage::ui::Widget::TouchCallback& callback) {
    if (!parent) return;
    for (stage::Node* child : parent->getChildren()) {
        // Children of other kinds are skipped, so the parent may mix buttons with pictures or
        // labels; buttons nested deeper are not reached.
        if (auto* button = dynamic_cast<stage::ui::Button*>(child)) {
            button->addTouchEventListener(callback);
        }
    }
}

void StudioLayer::setBtnCheckBoxClickCall(stage::Node* parent,
                                          const stage::ui::CheckBox::EventCallback& callback) {
    if (!parent) return;
    for (stage::Node* child : parent->getChildren()) {
        if (auto* box = dynamic_cast<stage::ui::CheckBox*>(child)) box->addEventListener(callback);
    }
}
