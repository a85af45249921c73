// Panel icons: the sticker and decoration icons of the workspace's item row, and the ring and
// bracelet icons of the decorate view's column. Icons of one panel share a size, because the
// panel takes its cell size from the first icon.
#pragma once

#include <cairo.h>

#include <functional>

namespace icons {

constexpr int kPanelIconWidth = 104, kPanelIconHeight = 132;  // workspace row (stickers, decos)
constexpr int kColumnIconSize = 110;                          // decorate column (rings, bracelets)

// A little nail (round, long) filled by `fill`, which draws at nail picture size.
void drawNailIcon(cairo_t* cr, const std::function<void(cairo_t*)>& fill);
// A soft round tile with `art` drawn inside a box of the given size, scaled to fit.
void drawTileIcon(cairo_t* cr, int width, int height, double artWidth, double artHeight,
                  const std::function<void(cairo_t*)>& art);

}  // namespace icons
