// Small copies of a finished nail for the hand. A nail shown at about a fifth of its size with
// plain linear filtering samples only a few of the texels under each screen pixel, so its
// outline and sparkle come out jagged and grainy; averaging blocks of texels first (a box
// filter) gives each screen pixel the mean of what it covers.
#pragma once

namespace stage {
class RenderTexture;
class Texture2D;
}  // namespace stage

namespace nail_thumbnail {

// How many texels of a picture drawn at `screenScale` screen pixels per texel are averaged into
// one along each side: the whole number that leaves between one and two texels per pixel, at
// least 1 and at most kMaxFactor.
constexpr int kMaxFactor = 8;
int averagingFactor(float screenScale);

// A new texture (autoreleased) of the canvas shrunk by `factor` along each side, each texel the
// mean of a factor x factor block (partial blocks at the right and top edges average what they
// cover), upright. Null when the canvas cannot be read back.
stage::Texture2D* averagedCopy(stage::RenderTexture* canvas, int factor);

}  // namespace nail_thumbnail
