// A sprite frame copied out of its sheet into a texture of its own, pixel for pixel, so that a
// sprite can keep showing it after the much bigger sheet is let go.
#pragma once

namespace stage {
class SpriteFrame;
}

// A new frame (auto-released) of a texture just the frame's size; null when the frame does not
// lie on whole pixels (it could not be copied exactly) or the copy could not be made.
stage::SpriteFrame* copyFrameToOwnTexture(stage::SpriteFrame* frame);
