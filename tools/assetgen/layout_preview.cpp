/*
 * Turns a JSON widget tree into cairo drawing. draw parses the file and hands its root to
 * drawWidget, which settles a widget's size and place, paints it and calls drawChildren, which
 * calls drawWidget again for the children. They are drawn inside their parent's transform and
 * group, so their coordinates count from its bottom-left corner and they inherit its turn, scale
 * and opacity.
 */
#include "layout_preview.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

#include "paint.h"

using nlohmann::json;

namespace layoutpreview {
namespace {

struct Box {
    double w = 0, h = 0;
};

// A plain number answers for every index: "size": 50 gives 50 for both width and height, while
// [50] gives 50 for index 0 and the fallback for index 1.
double num(const json& j, const char* key, int index, double fallback) {
    if (!j.contains(key)) return fallback;
    const json& v = j[key];
    if (v.is_array() && static_cast<int>(v.size()) > index) return v[index].get<double>();
    if (v.is_number()) return v.get<double>();
    return fallback;
}

std::string str(const json& j, const char* key) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : "";
}

// Picture drawn upright in a y-up space, filling (0, 0, w, h).
void picture(cairo_t* cr, PictureCache& pictures, const std::string& path, double w, double h) {
    cairo_surface_t* s = pictures.get(path);
    if (!s) return;
    double pw = cairo_image_surface_get_width(s), ph = cairo_image_surface_get_height(s);
    cairo_save(cr);
    // Picture rows run downwards, so start at the top edge and flip y. A 100 x 50 picture in a 200
    // x 100 box scales by 2 and -2, putting its bottom edge at 100 - 2 * 50 = 0.
    cairo_translate(cr, 0, h);
    cairo_scale(cr, w / pw, -h / ph);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Gives 0 x 0 for other types and for pictures the cache cannot supply; callers use it as the
// fallback for "size".
Box naturalSize(PictureCache& pictures, const json& w) {
    std::string type = str(w, "type");
    std::string file = type == "Image"      ? str(w, "file")
                       : type == "Button"   ? str(w, "normal")
                       : type == "CheckBox" ? str(w, "background")
                                            : "";
    Box b;
    if (!file.empty())
        if (cairo_surface_t* s = pictures.get(file)) {
            b.w = cairo_image_surface_get_width(s);
            b.h = cairo_image_surface_get_height(s);
        }
    return b;
}

void drawWidget(cairo_t* cr, PictureCache& pictures, const json& w, Box parent, bool inList, double listX,
                double listY);

void drawChildren(cairo_t* cr, PictureCache& pictures, const json& w, Box self) {
    if (!w.contains("children")) return;
    bool list = str(w, "type") == "ListView";
    bool horizontal = str(w, "direction") == "horizontal";
    double gap = w.value("itemsMargin", 0.0);
    // Rows fill from the left, columns from the top, which is self.h in y-up space. In a list 400
    // high with a gap of 10, children 100 high get their centres at y = 350, then 240.
    double cursor = horizontal ? 0 : self.h;
    for (const auto& c : w["children"]) {
        if (!list) {
            drawWidget(cr, pictures, c, self, false, 0, 0);
            continue;
        }
        Box b = naturalSize(pictures, c);
        b.w = num(c, "size", 0, b.w);
        b.h = num(c, "size", 1, b.h);
        double x, y;
        if (horizontal) {
            x = cursor + b.w / 2;
            y = self.h / 2;
            cursor += b.w + gap;
        } else {
            x = self.w / 2;
            y = cursor - b.h / 2;
            cursor -= b.h + gap;
        }
        drawWidget(cr, pictures, c, self, true, x, y);
    }
}

void drawWidget(cairo_t* cr, PictureCache& pictures, const json& w, Box parent, bool inList, double listX,
                double listY) {
    if (!w.value("visible", true)) return;
    std::string type = str(w, "type");
    Box size = naturalSize(pictures, w);
    size.w = num(w, "size", 0, size.w);
    size.h = num(w, "size", 1, size.h);
    // Percent values are fractions of the parent and win over "size": 0.5 in a parent 720 wide
    // gives 360. A missing entry means the full parent.
    if (w.contains("sizePercent")) {
        size.w = num(w, "sizePercent", 0, 1) * parent.w;
        size.h = num(w, "sizePercent", 1, 1) * parent.h;
    }
    bool panel = type == "Panel" || type == "ListView";
    double ax = num(w, "anchor", 0, panel ? 0 : 0.5), ay = num(w, "anchor", 1, panel ? 0 : 0.5);
    double x = num(w, "position", 0, 0), y = num(w, "position", 1, 0);
    if (w.contains("positionPercent")) {
        x = num(w, "positionPercent", 0, 0) * parent.w;
        y = num(w, "positionPercent", 1, 0) * parent.h;
    }
    // The list hands over the centre of the slot, so the widget's own position and anchor must not
    // count.
    if (inList) {
        x = listX;
        y = listY;
        ax = ay = 0.5;
    }
    cairo_save(cr);
    // The anchor shift comes last, so turning and scaling pivot on the anchor point, which stays
    // at (x, y). The minus sign makes positive rotations clockwise in y-up space.
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -num(w, "rotation", 0, 0) * M_PI / 180);
    double sx = num(w, "scale", 0, 1),
           sy = (w.contains("scale") && w["scale"].is_array()) ? num(w, "scale", 1, 1) : sx;
    cairo_scale(cr, sx, sy);
    cairo_translate(cr, -ax * size.w, -ay * size.h);
    double alpha = w.value("opacity", 255.0) / 255.0;
    // Widget and children are painted into one group that is faded as a whole, so overlapping
    // parts do not show through each other. Nested opacities multiply.
    cairo_push_group(cr);
    if (panel && w.contains("backgroundColor")) {
        const auto& c = w["backgroundColor"];
        cairo_set_source_rgba(cr, c[0].get<double>() / 255, c[1].get<double>() / 255,
                              c[2].get<double>() / 255, w.value("backgroundOpacity", 255.0) / 255);
        cairo_rectangle(cr, 0, 0, size.w, size.h);
        cairo_fill(cr);
    }
    if (panel && w.contains("backgroundImage"))
        picture(cr, pictures, str(w, "backgroundImage"), size.w, size.h);
    if (type == "Image") picture(cr, pictures, str(w, "file"), size.w, size.h);
    if (type == "Button") picture(cr, pictures, str(w, "normal"), size.w, size.h);
    if (type == "CheckBox") {
        picture(cr, pictures, str(w, "background"), size.w, size.h);
        if (w.value("selected", false)) picture(cr, pictures, str(w, "cross"), size.w, size.h);
    }
    if (type == "Text") {
        std::string text = str(w, "text");
        double fs = w.value("fontSize", 24.0);
        cairo_save(cr);
        // Glyphs need y down, so undo the flip for the text; the box now spans y from 0 to
        // -size.h, with its middle at -size.h / 2.
        cairo_scale(cr, 1, -1);
        cairo_select_font_face(cr, "Comic Neue", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, fs);
        cairo_text_extents_t e;
        cairo_text_extents(cr, text.c_str(), &e);
        double tw = size.w > 0 ? size.w : e.width;
        cairo_move_to(cr, (tw - e.width) / 2 - e.x_bearing, -size.h / 2 + e.height / 2);
        double r = 0.4, g = 0.2, b = 0.35;
        if (w.contains("textColor")) {
            r = w["textColor"][0].get<double>() / 255;
            g = w["textColor"][1].get<double>() / 255;
            b = w["textColor"][2].get<double>() / 255;
        }
        cairo_set_source_rgb(cr, r, g, b);
        cairo_show_text(cr, text.c_str());
        cairo_restore(cr);
    }
    drawChildren(cr, pictures, w, size);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

}  // namespace

bool draw(cairo_t* cr, PictureCache& pictures, const std::string& file, double width, double height) {
    std::ifstream in(file);
    if (!in) return false;
    // With exceptions turned off, a syntax error yields a discarded value instead of a throw.
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("root")) return false;
    drawWidget(cr, pictures, doc["root"], Box{width, height}, false, 0, 0);
    return true;
}

}  // namespace layoutpreview
