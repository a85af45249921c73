// A shape-masked canvas that paints where the player's finger goes. The touch listener is not
// bound to the node's area and never swallows: any touch may reach it, and only points that
// fall inside the canvas paint. A touch is claimed only while the node is enabled and every
// ancestor is visible; a claimed touch paints to its end even if the node is disabled meanwhile.
// A new node starts disabled, so nothing paints before its owner chooses a colour.
#pragma once

#include <functional>

#include "Depends/Scribble/ScribbleShapeNode.h"

class ScrribbleTouchShapeNode : public ScribbleShapeNode {
public:
    // Told when a stroke starts (before its first dab) and when it ends (after its last dab,
    // or when its touch is cancelled). Several fingers at once make one stroke, from the first
    // touch to the last one lifted.
    using StrokeListener = std::function<void(ScrribbleTouchShapeNode* node, bool began)>;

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
    void setStrokeListener(const StrokeListener& listener) { m_fStrokeListener = listener; }
    bool isStroking() const { return m_iActiveTouches > 0; }

protected:
    ScrribbleTouchShapeNode() = default;

private:
    bool ancestorsVisible() const;
    void touchFinished();

    bool m_bEnabled = false;
    bool m_bPaintOnBegan = true;
    bool m_bPaintOnMoved = true;
    bool m_bPaintOnEnded = true;
    int m_iActiveTouches = 0;
    StrokeListener m_fStrokeListener;
    stage::OwnTouchListener m_touchListener;
};
