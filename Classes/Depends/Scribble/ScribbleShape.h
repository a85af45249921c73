// A painter that also masks with a shape picture (the nail outline): a dab pixel is painted
// only where the shape is not fully transparent. Dab offsets are measured from the shape's
// top-left corner (getTarget returns the shape), so the shape places both the mask and the
// target picture, whose own position is ignored. The target may be a flat colour instead.
#pragma once

#include "Depends/Scribble/Scribble.h"

class ScribbleShape : public Scribble {
public:
    explicit ScribbleShape(stage::Sprite* brush);
    ~ScribbleShape() override;

    void setBrushShader() override;
    using Scribble::setTarget;
    void setTarget(stage::Sprite* target) override;
    // The shape: dab positions are laid out against it.
    stage::Sprite* getTarget() const override;

    // A flat colour (each channel 0 to 1) in place of the target picture.
    void setTarget(const stage::Color4F& color);
    void setShape(stage::Sprite* shape);
    void setShapeTexture(stage::Sprite* shape);
    stage::Sprite* getShape() const { return m_pShape.get(); }

private:
    stage::RefPtr<stage::Sprite> m_pShape;
};
