// Shared UI art: the round "candy" button and the icons drawn on buttons. Icons are drawn in
// white with a soft plum edge, centred on (0, 0) in a box about 100 units across.
#pragma once

#include <cairo.h>

#include <functional>

#include "paint.h"

namespace ui {

using Icon = std::function<void(cairo_t*)>;

// A round glossy button filling a size x size picture, with `icon` scaled to fit on it.
void candyButton(cairo_t* cr, double size, const paint::Rgba& colour, const Icon& icon);
// A rounded-rectangle glossy tile of w x h.
void candyTile(cairo_t* cr, double w, double h, double radius, const paint::Rgba& colour);
// Fills the current path as an icon part: white body with a plum rim (keeps nothing).
void iconFill(cairo_t* cr);
void iconStroke(cairo_t* cr, double width);

namespace icon {
void play(cairo_t* cr);
void more(cairo_t* cr);
void hand(cairo_t* cr);
void next(cairo_t* cr);
void back(cairo_t* cr);
void home(cairo_t* cr);
void gear(cairo_t* cr);
void close(cairo_t* cr);
void soundOn(cairo_t* cr);
void soundOff(cairo_t* cr);
void music(cairo_t* cr);
void reset(cairo_t* cr);
void ring(cairo_t* cr);
void bracelet(cairo_t* cr);
void bottle(cairo_t* cr);
void glitterBottle(cairo_t* cr);
void sticker(cairo_t* cr);
void gem(cairo_t* cr);
void applyAll(cairo_t* cr);
void camera(cairo_t* cr);
void picture(cairo_t* cr);
void check(cairo_t* cr);
void cross(cairo_t* cr);
}  // namespace icon

}  // namespace ui
