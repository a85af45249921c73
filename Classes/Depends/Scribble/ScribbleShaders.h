// The painters' fragment shaders, paired with the engine's standard sprite vertex shader without
// a model-view matrix (it passes v_fragmentColor and v_texCoord on).
// Both are GLSL ES 1.00; the precision line is guarded so that desktop GL compilers, which do
// not know it in older GLSL versions, accept the same text.
#pragma once

namespace ScribbleShaders {

// Scribble: the brush's alpha lets the target picture through.
extern const char* const kBrushFragment;

// ScribbleShape: as above, but only where the shape picture has any alpha at all, and with an
// optional flat colour in place of the target picture.
extern const char* const kShapeFragment;

}  // namespace ScribbleShaders
