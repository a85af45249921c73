// The painters' shaders: one vertex shader (the standard sprite one, which also passes each
// pixel's canvas position on as v_canvasPos) and a fragment shader per painter.
// Both are GLSL ES 1.00; the precision line is guarded so that desktop GL compilers, which do
// not know it in older GLSL versions, accept the same text.
#pragma once

namespace ScribbleShaders {

extern const char* const kPainterVertex;

// Scribble: the brush's alpha lets the target picture through.
extern const char* const kBrushFragment;

// ScribbleShape: as above, but only where the shape picture has any alpha at all, and with an
// optional flat colour in place of the target picture.
extern const char* const kShapeFragment;

}  // namespace ScribbleShaders
