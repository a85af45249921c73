#include "Depends/Scribble/ScrribbleTouchShapeNode.h"

using namespace stage;

ScrribbleTouchShapeNode* ScrribbleTouchShapeNode::create(const Size& canvasSize) {
    auto* node = new ScrribbleTouchShapeNode();
    return stage::finishCreate(node, node->init(canvasSize));
}

bool ScrribbleTouchShapeNode::init(const Size& canvasSize) { return ScribbleShapeNode::init(canvasSize); }

void ScrribbleTouchShapeNode::onEnter() {
    ScribbleShapeNode::onEnter();
    auto* listener = m_touchListener.create(false);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return touchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { touchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { touchEnded(t, e); };
    // A cancelled touch paints nothing more; it only ends the stroke it belonged to.
    listener->onTouchCancelled = [this](Touch*, Event*) { touchFinished(); };
    m_touchListener.attach(this);
}

void ScrribbleTouchShapeNode::onExit() {
    ScribbleShapeNode::onExit();
    // Touches claimed before leaving the scene will not end here.
    if (m_iActiveTouches > 0) {
        m_iActiveTouches = 1;
        touchFinished();
    }
    m_touchListener.discard();
}

bool ScrribbleTouchShapeNode::ancestorsVisible() const {
    // The nail hides this node's parent, not the node, so only the ancestors are looked at.
    return !getParent() || getParent()->isVisibleInTree();
}

bool ScrribbleTouchShapeNode::touchBegan(Touch* touch, Event*) {
    if (!ancestorsVisible() || !m_bEnabled) return false;
    if (m_iActiveTouches++ == 0 && m_fStrokeListener) m_fStrokeListener(this, true);
    if (m_bPaintOnBegan) paint(touch->getLocation());
    return true;
}

void ScrribbleTouchShapeNode::touchMoved(Touch* touch, Event*) {
    // From the new point back towards the old one, which the previous event already painted.
    if (m_bPaintOnMoved) paint(touch->getLocation(), touch->getPreviousLocation());
}

void ScrribbleTouchShapeNode::touchEnded(Touch* touch, Event*) {
    if (m_bPaintOnEnded) paint(touch->getLocation());
    touchFinished();
}

void ScrribbleTouchShapeNode::touchFinished() {
    if (m_iActiveTouches <= 0) return;
    if (--m_iActiveTouches == 0 && m_fStrokeListener) m_fStrokeListener(this, false);
}
