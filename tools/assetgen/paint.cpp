/*
 * Turns colours, paths and gradients into cairo drawing, and saves finished surfaces as PNG or
 * JPEG. The path helpers append a closed sub-path to whatever path the context already holds; the
 * finishes then shade that path or build their own from the same helpers. The context carries the
 * path, source, line width and transform from call to call, and cairo_save does not cover the
 * path, so the helpers that fill need it empty or holding just the intended shape on entry.
 */
#include "paint.h"

#include <turbojpeg.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace paint {

// Each byte is scaled to 0..1 and bits above the low 24 are ignored: 0xff8fb8 gives 1, 143/255 =
// 0.561 and 184/255 = 0.722.
Rgba hex(uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

Rgba mix(const Rgba& a, const Rgba& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The white or black target takes c's own alpha, so the blend changes the colour but not the
// opacity. A channel of 0.5 lightened by 0.25 becomes 0.625.
Rgba lighten(const Rgba& c, double t) { return mix(c, {1, 1, 1, c.a}, t); }
Rgba darken(const Rgba& c, double t) { return mix(c, {0, 0, 0, c.a}, t); }
Rgba withAlpha(const Rgba& c, double a) { return {c.r, c.g, c.b, a}; }
// The weights add up to 1, so white gives 1 and black 0; alpha plays no part.
double luma(const Rgba& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

void set(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }
void stop(cairo_pattern_t* p, double offset, const Rgba& c) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}

Surface::Surface(int width, int height) : m_width(width), m_height(height) {
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    m_cr = cairo_create(m_surface);
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_BEST);
    // Set once here, so strokes on this context get round joins and ends unless a drawing changes
    // them.
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
}

Surface::~Surface() {
    // The context holds its own reference to the surface, so the pixels go only when both are
    // released.
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

bool makeParentDirs(const std::string& path) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent: nothing is created, ec stays clear and the result is
    // true. A folder that already exists is no error either.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return !ec;
}

bool Surface::writePng(const std::string& path) const {
    cairo_surface_flush(m_surface);
    if (!makeParentDirs(path)) return false;
    // Write to a temporary name first so an interrupted run never leaves a truncated picture.
    std::string tmp = path + ".part";
    // A failed write returns before the rename, so a picture already at the final path is left as
    // it was.
    if (cairo_surface_write_to_png(m_surface, tmp.c_str()) != CAIRO_STATUS_SUCCESS) return false;
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

bool Surface::writeJpeg(const std::string& path, int quality) const {
    cairo_surface_flush(m_surface);
    if (!makeParentDirs(path)) return false;
    tjhandle tj = tjInitCompress();
    if (!tj) return false;
    // A null buffer with size 0 makes TurboJPEG allocate the output itself, which is why it is
    // released with tjFree.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // cairo keeps ARGB32 as native-endian 32-bit words: B, G, R, A in memory on little endian.
    int rc = tjCompress2(tj, cairo_image_surface_get_data(m_surface), m_width,
                         cairo_image_surface_get_stride(m_surface), m_height, TJPF_BGRX, &jpeg, &size,
                         TJSAMP_420, quality, TJFLAG_ACCURATEDCT);
    bool ok = false;
    if (rc == 0) {
        std::string tmp = path + ".part";
        if (FILE* f = std::fopen(tmp.c_str(), "wb")) {
            ok = std::fwrite(jpeg, 1, size, f) == size;
            // fclose stands on the left so the file is closed even after a short write. Its result
            // counts too, because buffered bytes may fail to reach the disk only at this point.
            ok = (std::fclose(f) == 0) && ok;
            ok = ok && std::rename(tmp.c_str(), path.c_str()) == 0;
        }
    }
    // Reached whether or not compression and writing succeeded, so neither the buffer nor the
    // handle leaks.
    tjFree(jpeg);
    tjDestroy(tj);
    return ok;
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side so the corners cannot overlap: a 100 x 40 box
    // with r = 30 gets r = 20 and half-circle ends.
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path the first arc would be joined by a line to the previous current
    // point. Between the arcs that same joining is wanted, as it draws the straight edges.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A zero radius would make the matrix singular and put the context into an error state, so rx
    // and ry must be non-zero.
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // The path keeps its shape when the transform is restored, so a later stroke has an even width
    // instead of one stretched by rx and ry.
    cairo_restore(cr);
}

void heart(cairo_t* cr, double cx, double cy, double size) {
    // Offsets are in half sizes from the centre. With size 100 the bottom tip is 47.5 below it,
    // the notch 27.5 above, and the sides end their curves 50 to the left and right.
    double s = size / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.95);
    cairo_curve_to(cr, cx - s * 0.35, cy + s * 0.6, cx - s * 1.05, cy + s * 0.15, cx - s * 1.0,
                   cy - s * 0.35);
    cairo_curve_to(cr, cx - s * 0.95, cy - s * 0.85, cx - s * 0.3, cy - s * 1.05, cx, cy - s * 0.55);
    cairo_curve_to(cr, cx + s * 0.3, cy - s * 1.05, cx + s * 0.95, cy - s * 0.85, cx + s * 1.0,
                   cy - s * 0.35);
    cairo_curve_to(cr, cx + s * 1.05, cy + s * 0.15, cx + s * 0.35, cy + s * 0.6, cx, cy + s * 0.95);
    cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double r = (i % 2 == 0) ? rOuter : rInner;
        // Subtracting a quarter turn puts corner 0 at the top, since y grows downwards. Five
        // points give ten corners 36 degrees apart, tips at even i and inner corners at odd i.
        double a = rotation - M_PI / 2 + i * M_PI / points;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void softStar(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double rotation) {
    // Quadratic-looking curves through the inner corners round the tips off.
    cairo_new_sub_path(cr);
    int n = points * 2;
    auto pt = [&](int i, double& x, double& y) {
        double r = (i % 2 == 0) ? rOuter : rInner;
        double a = rotation - M_PI / 2 + i * M_PI / points;
        x = cx + r * std::cos(a);
        y = cy + r * std::sin(a);
    };
    double x0, y0;
    pt(1, x0, y0);
    cairo_move_to(cr, x0, y0);
    for (int i = 2; i <= n; i += 2) {
        double tx, ty, ix, iy, px, py;
        pt(i % n, tx, ty);
        // The wrap brings the last curve back to the start: with 5 points, n is 10, and i = 10
        // uses tip 0 and inner corner 1.
        pt((i + 1) % n, ix, iy);
        pt(i - 1, px, py);
        // Control points pulled slightly back from the tip.
        double k = 0.78;
        // The tip only pulls on the curve, which peaks about 58% of the way from the line between
        // the two inner corners to the tip (0.75 * 0.78). The star therefore looks smaller than
        // rOuter suggests.
        cairo_curve_to(cr, px + (tx - px) * k, py + (ty - py) * k, ix + (tx - ix) * k, iy + (ty - iy) * k, ix,
                       iy);
    }
    cairo_close_path(cr);
}

void sparkle(cairo_t* cr, double cx, double cy, double size, const Rgba& c) {
    cairo_save(cr);
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, size * 0.9);
    stop(glow, 0, withAlpha(c, 0.55 * c.a));
    stop(glow, 1, withAlpha(c, 0));
    cairo_set_source(cr, glow);
    circle(cr, cx, cy, size * 0.9);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // w sets how close the control points sit to the centre, and so how thin the arms are: size 50
    // gives w = 8, with control points 8 and 3.2 away along the axes.
    double r = size, w = size * 0.16;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - r);
    cairo_curve_to(cr, cx + w * 0.4, cy - w, cx + w, cy - w * 0.4, cx + r, cy);
    cairo_curve_to(cr, cx + w, cy + w * 0.4, cx + w * 0.4, cy + w, cx, cy + r);
    cairo_curve_to(cr, cx - w * 0.4, cy + w, cx - w, cy + w * 0.4, cx - r, cy);
    cairo_curve_to(cr, cx - w, cy - w * 0.4, cx - w * 0.4, cy - w, cx, cy - r);
    cairo_close_path(cr);
    set(cr, c);
    cairo_fill(cr);
    cairo_restore(cr);
}

void fillCandy(cairo_t* cr, const Rgba& base, double top, double bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    stop(g, 0, lighten(base, 0.35));
    stop(g, 0.55, base);
    stop(g, 1, darken(base, 0.12));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // Drops only this function's reference; the context keeps the gradient alive as its current
    // source.
    cairo_pattern_destroy(g);
}

void softShadow(cairo_t* cr, double dx, double dy, double alpha) {
    // Copied because each stroke and fill below consumes the path. The copy is in user
    // coordinates, so appending it after the translate shifts it, and appending it after the
    // restore puts it back in place.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_translate(cr, dx, dy);
    // Wide faint strokes under a fill make an edge that fades out like a blur.
    for (int i = 4; i >= 1; --i) {
        cairo_append_path(cr, path);
        // Widths run 12, 9, 6, 3, reaching 6, 4.5, 3 and 1.5 units past the edge. The strip
        // nearest the shape gets all four layers and the outermost just one. The widths do not
        // grow with the shape.
        cairo_set_line_width(cr, i * 3.0);
        cairo_set_source_rgba(cr, 0.35, 0.15, 0.3, alpha / 5.0);
        cairo_stroke(cr);
    }
    cairo_append_path(cr, path);
    cairo_set_source_rgba(cr, 0.35, 0.15, 0.3, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
}

void roundGem(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    cairo_save(cr);
    circle(cr, cx, cy, r);
    // Relies on softShadow handing the circle back, since the body fill and the outline below use
    // it.
    softShadow(cr, 0, r * 0.08, 0.25);
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r);
    stop(body, 0, lighten(c, 0.55));
    stop(body, 0.6, c);
    stop(body, 1, darken(c, 0.3));
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    set(cr, darken(c, 0.35));
    // The floor keeps small gems outlined: r = 10 would give 0.6 and is raised to 1, while r = 50
    // gives 3.
    cairo_set_line_width(cr, std::max(1.0, r * 0.06));
    cairo_stroke(cr);
    // Facets: an inner octagon table and spokes to the rim.
    double t = r * 0.52;
    cairo_new_path(cr);
    for (int i = 0; i < 8; ++i) {
        double a = M_PI / 8 + i * M_PI / 4;
        double x = cx + t * std::cos(a), y = cy + t * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_set_line_width(cr, std::max(0.8, r * 0.035));
    cairo_stroke(cr);
    for (int i = 0; i < 8; ++i) {
        double a = M_PI / 8 + i * M_PI / 4;
        cairo_move_to(cr, cx + t * std::cos(a), cy + t * std::sin(a));
        // Each spoke ends an eighth of pi further round than its octagon corner, so it leans; for
        // r = 50 it runs from radius 26 to 47.5. The octagon's line width still applies.
        cairo_line_to(cr, cx + r * 0.95 * std::cos(a + M_PI / 8), cy + r * 0.95 * std::sin(a + M_PI / 8));
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
    cairo_stroke(cr);
    // Highlight.
    ellipse(cr, cx - r * 0.35, cy - r * 0.4, r * 0.28, r * 0.16);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_fill(cr);
    circle(cr, cx + r * 0.38, cy + r * 0.35, r * 0.07);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_fill(cr);
    cairo_restore(cr);
}

void pearl(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    circle(cr, cx, cy, r);
    softShadow(cr, 0, r * 0.1, 0.22);
    cairo_pattern_t* body =
        cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r * 1.05);
    stop(body, 0, hex(0xffffff));
    stop(body, 0.45, hex(0xfbf1f4));
    stop(body, 0.8, hex(0xe9d9e6));
    stop(body, 1, hex(0xcdb8d0));
    cairo_set_source(cr, body);
    cairo_fill(cr);
    // Iridescent sheen near the rim.
    cairo_pattern_t* sheen = cairo_pattern_create_linear(cx - r, cy + r, cx + r, cy - r);
    stop(sheen, 0, hex(0xffc7e0, 0.35));
    stop(sheen, 0.5, hex(0xffffff, 0));
    stop(sheen, 1, hex(0xbfe3ff, 0.35));
    cairo_set_source(cr, sheen);
    // The body fill consumed the first circle, so the sheen needs a new one. Its gradient runs
    // from pink at the lower left to blue at the upper right and is clear in the middle.
    circle(cr, cx, cy, r);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    cairo_pattern_destroy(sheen);
    ellipse(cr, cx - r * 0.35, cy - r * 0.4, r * 0.3, r * 0.2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace paint
