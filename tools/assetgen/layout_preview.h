// Draws a layout file (docs/layout-format.md) the way the game lays it out, for the contact
// sheet's mock screens: positions, anchors, percent positions, list views, pictures and texts.
#pragma once

#include <cairo.h>

#include <string>

#include "picture_cache.h"

namespace layoutpreview {

// Draws `file` into a design frame of width x height whose origin is the bottom-left corner; the
// current user space must be y up in design units. Returns false when the file cannot be read.
bool draw(cairo_t* cr, PictureCache& pictures, const std::string& file, double width, double height);

}  // namespace layoutpreview
