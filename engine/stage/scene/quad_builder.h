// Building sprite quads: the corners of a node-space rectangle taken to world space, with
// texture coordinates and a premultiplied vertex colour. Shared by every textured node.
#pragma once

#include <cstdint>

#include "stage/base/types.h"
#include "stage/renderer/renderer.h"

namespace stage {

// The node colour with the displayed opacity multiplied in, as premultiplied textures expect.
void premultipliedColor(const Color3B& color, uint8_t opacity, uint8_t out[4]);

// `local` in node space; (u0, v0) is the texture coordinate of its top-left corner and
// (u1, v1) that of its bottom-right corner.
void makeQuad(Quad& quad, const AffineTransform& nodeToWorld, const Rect& local, float u0, float v0, float u1,
              float v1, const uint8_t color[4]);

}  // namespace stage
