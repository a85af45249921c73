// Nail drawing shared by the nail pictures, the icons (sticker and shape buttons) and the
// contact sheet's mock screens.
#pragma once

#include <cairo.h>

#include "paint.h"

namespace nailpic {

// Both draw at nail picture size (nail::kWidth x nail::kHeight) in the current user space.
void drawBareNail(cairo_t* cr, int shape, int length);
void drawGloss(cairo_t* cr, int shape, int length);
// Polish pictures: flat polish with soft shading, and glitter ("flash") polish.
void drawPolish(cairo_t* cr, int colour);
void drawFlash(cairo_t* cr, int colour);
// Sticker pattern `pattern` (0..14) of colour page `page`, at nail picture size.
void drawSticker(cairo_t* cr, int page, int pattern);
constexpr int kStickerPatterns = 15;

}  // namespace nailpic
