// Drawing functions shared by every picture family: colours, an owned cairo surface, common paths
// (rounded boxes, hearts, stars, sparkles) and the soft "candy" looks (gloss, drop shadow).
// Everything here is deterministic: the same call draws the same pixels on every machine.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

namespace paint {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgba hex(uint32_t rgb, double alpha = 1.0);
Rgba mix(const Rgba& a, const Rgba& b, double t);
Rgba lighten(const Rgba& c, double t);
Rgba darken(const Rgba& c, double t);
Rgba withAlpha(const Rgba& c, double a);
// Relative brightness 0..1, used to pick readable light or dark details over a colour.
double luma(const Rgba& c);
void set(cairo_t* cr, const Rgba& c);
void stop(cairo_pattern_t* p, double offset, const Rgba& c);

// An ARGB32 surface with its drawing context, freed on destruction.
class Surface {
public:
    Surface(int width, int height);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    cairo_t* cr() const { return m_cr; }
    cairo_surface_t* surface() const { return m_surface; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Both create missing parent folders. JPEG drops alpha (backgrounds are opaque).
    bool writePng(const std::string& path) const;
    bool writeJpeg(const std::string& path, int quality = 90) const;

private:
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
    int m_width, m_height;
};

bool makeParentDirs(const std::string& path);

// ---- paths (each starts a new sub-path; the caller fills or strokes) ----
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void circle(cairo_t* cr, double cx, double cy, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A heart whose bounding box is about size x size, centred on (cx, cy).
void heart(cairo_t* cr, double cx, double cy, double size);
// A star with `points` tips; rotation in radians, 0 = a tip pointing up.
void star(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double rotation = 0);
// A star with rounded tips (friendlier for small children).
void softStar(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points,
              double rotation = 0);

// ---- looks ----
// A four-pointed twinkle with a soft glow.
void sparkle(cairo_t* cr, double cx, double cy, double size, const Rgba& c);
// Fills the current path with a top-lit vertical gradient of `base` and keeps the path.
void fillCandy(cairo_t* cr, const Rgba& base, double top, double bottom);
// A blurred-looking shadow of the current path, drawn under whatever comes next: the path is
// filled several times with falling alpha, each time slightly offset. Keeps the path.
void softShadow(cairo_t* cr, double dx, double dy, double alpha);
// Glossy round gem: body, facets and highlight.
void roundGem(cairo_t* cr, double cx, double cy, double r, const Rgba& c);
// A pearl: pale sphere with a pink-blue sheen.
void pearl(cairo_t* cr, double cx, double cy, double r);

}  // namespace paint
