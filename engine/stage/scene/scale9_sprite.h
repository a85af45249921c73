// A nine-slice sprite: corners keep their size, edges stretch along one axis and the centre
// rectangle (cap insets, in texture pixels, measured from the top-left) stretches both ways.
#pragma once

#include <string>

#include "stage/scene/node.h"

namespace stage {

class Texture2D;

class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets);
    bool initWithFile(const std::string& file, const Rect& capInsets);
    void setPreferredSize(const Size& size) { setContentSize(size); }
    // A frame whose middle is clear (or covered by something else) need not draw it: without
    // the centre quad the screen is not filled there for nothing.
    void setCentreDrawn(bool drawn) { m_centreDrawn = drawn; }
    bool isCentreDrawn() const { return m_centreDrawn; }
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

protected:
    Scale9Sprite() = default;
    RefPtr<Texture2D> m_texture;
    Rect m_capInsets;
    bool m_centreDrawn = true;
};

}  // namespace stage
