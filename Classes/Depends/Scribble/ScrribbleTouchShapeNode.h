// A shape-masked canvas that paints where the player's finger goes. The touch listener is not
// bound to the node's area and never swallows: any touch may reach it, and only points that
// fall inside the canvas paint. A touch is claimed only while the node is enabled and every
// ancestor is visible; a claimed touch paints to its end even if the node is disabled meanwhile.
// A new node starts disabled, so nothing paints before its owner chooses a colour.
#pragma once

#include "Depends/Scribble/ScribbleShapeNode.h"

class ScrribbleTouchShapeNode : public ScribbleShapeNode {
public:
    static ScrribbleTouchShapeNode* create(const stage::Size& canvasSize);

    virtual bool touchBegan(stage::Touch* touch, stage::Event* event);
    virtual void touchMoved(stage::Touch* touch, stage::Event* event);
    virtual void touchEnded(stage::Touch* touch, stage::Event* event);

    using ScribbleShapeNode::init;
    bool init(const stage::Size& canvasSize) override;
    void onEnter() override;
    void onExit() override;

    void enable() { m_bEnabled = true; }
    void disable() { m_bEnabled = false; }
    bool isEnabled() const { return m_bEnabled; }

protected:
    ScrribbleTouchShapeNode() = default;

private:
    bool ancestorsVisible() const;

    bool m_bEnabled = false;
    bool m_bPaintOnBegan = true;
    bool m_bPaintOnMoved = true;
    bool m_bPaintOnEnded = true;
    stage::OwnTouchListener m_touchListener;
};
