/*
 * Masks dabs with a shape and colours them from a picture or a flat colour. The setters write
 * uniforms into the brush's program, so setBrushShader comes first. Queued dabs are flushed before
 * a uniform changes.
 */
#include "Depends/Scribble/ScribbleShape.h"

#include "Depends/Scribble/ScribbleShaders.h"

using namespace stage;

ScribbleShape::ScribbleShape(Sprite* brush) : Scribble(brush) {}

ScribbleShape::~ScribbleShape() = default;

void ScribbleShape::setBrushShader() {
    GLProgram* shader = loadShader(ScribbleShaders::kShapeFragment, "kScribbleShaderName");
    if (!shader || getBrush()->getGLProgram() == shader) return;
    // The setters below reach the program through the brush, so it must be installed first.
    setShaderPrograms(getBrush(), shader);
    setBrushAlphaTestValue(0);
    setTargetAlphaTestValue(0);
    setTargetSolid(true, 1.0f);
    setBrushTexture();
}

void ScribbleShape::setTarget(Sprite* target) {
    Scribble::setTarget(target);
    flushDabs();
    // Set even when the base returns early for an unchanged texture: picture A, a flat colour,
    // then A again must show A.
    if (GLProgram* shader = program()) shader->setUniformInt("v_taret_type_color", 0);
}

// Read by setPaintPosition: a 100 x 80 shape centred at (50, 40) gives the origin (0, 80).
Sprite* ScribbleShape::getTarget() const { return m_pShape.get(); }

void ScribbleShape::setTarget(const Color4F& color) {
    flushDabs();
    if (GLProgram* shader = program()) {
        shader->setUniformVec4("v_color_target", color);
        shader->setUniformInt("v_taret_type_color", 1);
    }
}

void ScribbleShape::setShape(Sprite* shape) {
    if (!shape) return;
    if (m_pShape && m_pShape->getTexture() == shape->getTexture()) return;
    m_pShape = shape;
    setShapeTexture(shape);
}

void ScribbleShape::setShapeTexture(Sprite* shape) {
    GLProgram* shader = program();
    if (!shape || !shader) return;
    flushDabs();
    const Size& size = shape->getContentSize();
    shader->setUniformVec2("v_texSize_shape", Vec2(size.width, size.height));
    shader->setUniformTexture("s_texture_shape", shape->getTexture());
}
