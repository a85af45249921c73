// What undo and the saved makeover keep of a nail's decorations: picture, place, turn, scale
// and z-order of each, in the nail's list order. Restoring builds fresh decorations exactly as a
// pick from the panel does (handler, drop target, collision square), then puts each where it was.
#pragma once

#include <string>
#include <vector>

#include "stage/base/types.h"

class DecoSprite;
class NailNode;

struct DecoState {
    std::string file;
    stage::Vec2 position;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    int zOrder = 0;
    bool operator==(const DecoState& o) const;
    bool operator!=(const DecoState& o) const { return !(*this == o); }
};

std::vector<DecoState> captureDecos(const NailNode* nail);
// Replaces every decoration of the nail by ones made from `states` (a missing picture is
// skipped). The decoration editor's selection is cleared first.
void restoreDecos(NailNode* nail, const std::vector<DecoState>& states);
// A new decoration of that picture on the nail, bound to it as a pick from the panel binds it
// (handler, collision square; the nail gives it its place and drop target). Null when the
// picture cannot be loaded.
DecoSprite* adoptDecoration(NailNode* nail, const std::string& file);
