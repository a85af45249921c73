// A canvas node whose painter masks every dab with a shape picture loaded by file name.
// Shapes are not cached: each setShape makes a sprite, which the painter keeps only when its
// texture differs from the current shape's.
#pragma once

#include <string>

#include "Depends/Scribble/ScribbleNode.h"
#include "Depends/Scribble/ScribbleShape.h"

class ScribbleShapeNode : public ScribbleNode {
public:
    static ScribbleShapeNode* create(const stage::Size& canvasSize);

    using ScribbleNode::init;
    bool init(const stage::Size& canvasSize) override;

    ScribbleShape* getScribble() const;

    // position in the canvas picture's coordinates; false when the picture cannot be loaded
    // (the current shape stays).
    bool setShape(const std::string& file, const stage::Vec2& position);
    bool setShape(const std::string& file);
    bool useTargetColor(const stage::Color4F& color);

protected:
    ScribbleShapeNode();
};
