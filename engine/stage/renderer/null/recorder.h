// The null backend: the renderer, textures, programs and render targets with no GPU and no GL
// library, for tests that need no pixels. Textures and targets keep their sizes, programs the
// uniforms their sources declare; render() executes nothing but records every command here.
// It does NOT draw: read-backs give transparent pixels.
#pragma once

#include <vector>

#include "stage/base/types.h"

namespace stage {

class GLProgram;
class RenderTarget;
class Texture2D;

namespace null_backend {

struct Command {
    enum class Kind { Quads, Custom, PushTarget, PopTarget, Clear, PushScissor, PopScissor, Copy };
    Kind kind = Kind::Quads;
    const Texture2D* texture = nullptr;    // Quads: null means the flat-colour white texture
    const GLProgram* program = nullptr;    // Quads: null means the standard program
    const RenderTarget* target = nullptr;  // PushTarget; Copy: the target copied to
    const RenderTarget* source = nullptr;  // Copy: the target copied from
    BlendFunc blend{1, 0};
    unsigned int quads = 0;
    Color4F color;  // Clear
    Rect rect;      // PushScissor, in world units; Copy, in pixels
};

// Every command the renderer's render() calls have executed, oldest first.
const std::vector<Command>& executed();
void clearExecuted();

}  // namespace null_backend
}  // namespace stage
