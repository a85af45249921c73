// Drawing less of a quad without changing a pixel: only the part of a textured quad that
// samples the texture's visible box (see Texture2D::getVisibleBox), grown by a texel so linear
// filtering at its edge reads exactly what it read before, can change what it is drawn over.
// Software GL pays for every pixel a quad covers, and many pictures have wide transparent
// margins.
#pragma once

#include "stage/base/types.h"
#include "stage/renderer/renderer.h"

namespace stage {

class Texture2D;

enum class QuadTrim {
    Whole,      // the quad is left as it was
    Trimmed,    // the quad now covers only the part that can show
    Invisible,  // nothing of it can show (the quad is left as it was)
};

// Texels of margin around the visible box: bilinear filtering reads half a texel beyond the
// sample point, so a pixel whose sample point lies a whole texel outside the box reads only
// transparent texels; the other half texel absorbs rounding.
constexpr float kTrimMarginTexels = 1;

// Whether a transparent black source leaves the target as it is under this blend function (its
// destination factor is one for a zero source), so leaving such pixels out changes nothing.
bool zeroSourceKeepsTarget(const BlendFunc& blend);

// Trims `quad` (drawn with the standard program and a blend for which zeroSourceKeepsTarget)
// to the texels of `texture` that can show. Only a quad whose vertices share one colour, whose
// corners and texture coordinates are parallelograms with u running along its top edge and v
// down its left edge (what sprites, labels and particles make, turned, scaled or flipped) is
// trimmed; any other is left whole. The trimmed quad keeps the original's mapping of texture
// coordinates onto the screen, so every pixel it still covers samples the same point.
QuadTrim trimToVisibleTexels(Quad& quad, const Texture2D& texture);

// The parts of a quad split at the texture's opaque box (see Texture2D::getOpaqueBox): up to
// eight around it, drawn blended as before, and the middle one, whose every pixel samples only
// opaque texels and so may be drawn without blending.
struct OpaqueSplit {
    Quad middle;
    Quad around[8];
    int aroundCount = 0;
};

// Splits `quad` (drawn with the standard program, full vertex alpha and a blend under which an
// opaque source replaces the target) into a middle part over the texels of the opaque box,
// shrunk by a texel on each side for linear filtering, and the parts around it; false, leaving
// `out` unset, when the quad is not an upright rectangle with u along x and v along y (flipped
// is fine), or when the middle part would be narrower or lower than minSide world units. The
// parts are the cells of a three by three grid whose lines are shared exactly, and the grid's
// outer lines are the quad's own, so together they cover each pixel the quad covers once, and
// every pixel samples the texture where it did.
bool splitAtOpaqueTexels(const Quad& quad, const Texture2D& texture, float minSide, OpaqueSplit& out);

}  // namespace stage
