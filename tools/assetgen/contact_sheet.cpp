/*
 * Composes one large PNG for judging the generated pictures by eye: a strip of eight mock game
 * screens on top, and below it captioned rows of the pictures grouped by kind. Everything is
 * fetched by path from a single picture cache, which the Sheet owns and lends to the rows. Mock
 * code gives positions as the game's y-up design points and Sheet flips them into the y-down frame
 * that mock() has set up and clipped. Further down, each row returns the y at which the next one
 * starts, so the rows must be drawn in order.
 */
#include "contact_sheet.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "layout_preview.h"
#include "nail_geometry.h"
#include "nail_pictures.h"
#include "paint.h"
#include "palette.h"
#include "picture_cache.h"

using namespace paint;

namespace contactsheet {
namespace {

// A mock screen comes out 384 x 576 on the sheet.
constexpr double kMockScale = 0.6;
constexpr double kScreenW = 640, kScreenH = 960;

// A finished nail as the game renders it: bare nail, polish or flash inside the outline, an
// optional sticker, the gloss.
void finishedNail(cairo_t* cr, int number, int polish, bool flash, int sticker) {
    // The number packs shape x 4 + length, so 6 is shape 1 at length 2 and 14 is shape 3 at length
    // 2.
    int shape = number / 4, length = number % 4;
    nailpic::drawBareNail(cr, shape, length);
    // The colour and sticker pictures are held inside the nail's outline by a clip, which has to
    // end before the gloss goes on top of them.
    cairo_save(cr);
    nail::outline(cr, shape, length);
    cairo_clip(cr);
    // A negative polish or sticker means none. The same polish number picks from either the flash
    // or the polish set.
    if (polish >= 0) (flash ? nailpic::drawFlash : nailpic::drawPolish)(cr, polish);
    // Stickers come in pages of 15: number 286 is page 19, place 1.
    if (sticker >= 0) nailpic::drawSticker(cr, sticker / 15, sticker % 15);
    cairo_restore(cr);
    nailpic::drawGloss(cr, shape, length);
}

// Runs `draw` in a y-down 640 x 960 design frame placed at (x, y) of the sheet.
template <typename F>
void mock(cairo_t* cr, double x, double y, const char* title, F draw) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_select_font_face(cr, "Comic Neue", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 22);
    set(cr, palette::kPlum);
    cairo_move_to(cr, 4, 20);
    cairo_show_text(cr, title);
    // The title is written at sheet scale in a 30-pixel band; only what follows is moved below it
    // and shrunk.
    cairo_translate(cr, 0, 30);
    cairo_scale(cr, kMockScale, kMockScale);
    cairo_rectangle(cr, 0, 0, kScreenW, kScreenH);
    cairo_clip(cr);
    // The callback works in design units and must undo its own transforms, because the border
    // below relies on the same ones.
    draw();
    // Without dropping the clip, the outer half of the 3-wide border would be cut away.
    cairo_reset_clip(cr);
    cairo_rectangle(cr, 0, 0, kScreenW, kScreenH);
    set(cr, palette::kPlum);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

class Sheet {
public:
    Sheet(const Jobs& jobs, const std::string& layouts) : m_pictures(jobs), m_layouts(layouts) {}

    void background(cairo_t* cr, const std::string& path) {
        // Backgrounds are larger than the frame, so they are centred at full size and the mock's
        // clip trims 40 from each side and 280 from top and bottom.
        m_pictures.place(cr, path, kScreenW / 2, kScreenH / 2);
    }
    // Design point (y up) to the mock's y-down space.
    void at(cairo_t* cr, const std::string& path, double x, double y, double scale = 1, double deg = 0) {
        // A button at design y 899 lands 61 below the frame's top.
        m_pictures.place(cr, path, x, kScreenH - y, scale, deg);
    }
    void layout(cairo_t* cr, const std::string& name) {
        // With no layout folder the mocks are still drawn, just without their layouts.
        if (m_layouts.empty()) return;
        cairo_save(cr);
        // Puts the origin at the bottom left with y upwards, the space the layout is drawn in.
        cairo_translate(cr, 0, kScreenH);
        cairo_scale(cr, 1, -1);
        // An unreadable layout is reported and left out; the sheet carries on.
        if (!layoutpreview::draw(cr, m_pictures, m_layouts + "/config/" + name, kScreenW, kScreenH))
            std::fprintf(stderr, "contact sheet: cannot read layout %s\n", name.c_str());
        cairo_restore(cr);
    }
    void handWithNails(cairo_t* cr, bool jewellery) {
        at(cr, "gelnail/hand.png", nail::kHandX, nail::kHandY);
        const int polish[5] = {0, 19, 13, 7, 1};
        for (int i = 0; i < 5; ++i) {
            const auto& f = nail::kFingers[i];
            cairo_save(cr);
            // Read from the last call to the first: the nail's centre is moved to the origin,
            // scaled, turned, then carried to the finger. Any other order would swing the nail
            // away from its fingertip.
            cairo_translate(cr, f.x, kScreenH - f.y);
            cairo_rotate(cr, f.rotation * M_PI / 180);
            cairo_scale(cr, f.scale, f.scale);
            cairo_translate(cr, -nail::kCenterX, -nail::kCenterY);
            // Every finger wears nail 6 in its own polish. The third has glitter, the second
            // sticker 286 and the fourth sticker 112, which is page 7, place 7.
            finishedNail(cr, 6, polish[i], i == 2, i == 1 ? 15 * 19 + 1 : i == 3 ? 7 * 15 + 7 : -1);
            cairo_restore(cr);
        }
        if (jewellery) {
            at(cr, "gelnail/ring/0.png", nail::kRingX, nail::kRingY);
            at(cr, "gelnail/bracelet/1.png", nail::kBraceletX, nail::kBraceletY);
        }
    }
    PictureCache& pictures() { return m_pictures; }

private:
    PictureCache m_pictures;
    std::string m_layouts;
};

void drawMocks(cairo_t* cr, Sheet& s, double top) {
    // Each mock takes 408 pixels with its gap; the sheet's width in write() counts on eight of
    // them.
    double step = kScreenW * kMockScale + 24;
    double x = 20;
    mock(cr, x, top, "loading (frame 6)", [&] {
        cairo_save(cr);
        // The loading picture is placed in a 720 x 1280 space and squeezed to the frame unevenly,
        // by 0.89 across and 0.75 down.
        cairo_scale(cr, kScreenW / 720.0, kScreenH / 1280.0);
        s.pictures().place(cr, "loading/loading.jpg", 360, 640);
        cairo_restore(cr);
        s.at(cr, "loading/bear.png", 320, 480);
        struct {
            const char* path;
            int rows, cols;
            double x, y;
        } sheets[] = {{"loading/eye_animation.png", 3, 6, 310, 570},
                      {"loading/left.png", 2, 8, 66, 446},
                      {"loading/right1.png", 2, 8, 545, 585},
                      {"loading/right2.png", 3, 6, 510, 441}};
        for (const auto& q : sheets) {
            cairo_surface_t* t = s.pictures().get(q.path);
            // A sheet that the cache cannot supply is skipped, leaving the rest of the mock
            // intact.
            if (!t) continue;
            double fw = cairo_image_surface_get_width(t) / double(q.cols),
                   fh = cairo_image_surface_get_height(t) / double(q.rows);
            // Frames count from 0 along the rows: frame 6 is row 1, column 0 in a sheet of six
            // columns, and row 0, column 6 in one of eight.
            int frame = 6, r = frame / q.cols, c = frame % q.cols;
            cairo_save(cr);
            cairo_translate(cr, q.x - fw / 2, kScreenH - q.y - fh / 2);
            cairo_rectangle(cr, 0, 0, fw, fh);
            cairo_clip(cr);
            // The whole sheet is shifted up and left until the wanted frame lies on the clipped
            // rectangle, which hides its neighbours.
            cairo_set_source_surface(cr, t, -c * fw, -r * fh);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    });
    x += step;
    mock(cr, x, top, "home", [&] {
        s.background(cr, "bg/bg_home.jpg");
        s.layout(cr, "home.json");
    });
    x += step;
    mock(cr, x, top, "hand: shape, length, tips", [&] {
        s.background(cr, "bg/bg_select.jpg");
        s.handWithNails(cr, false);
        s.layout(cr, "select.json");
        const double tips[5][2] = {
            {94.5, 387.5}, {201.5, 682.5}, {317.5, 720.5}, {416.5, 687.5}, {533.5, 572.5}};
        for (const auto& t : tips) s.at(cr, "select/select_hint.png", t[0], t[1]);
        s.at(cr, "config/studio_ui/select/finger_length_1.png", kScreenW - 105, kScreenH / 2);
        // The track is centred at (535, 480) and is 300 x 560, so its middle is also the thumb's
        // x. Half the height up and a quarter back down gives y 620, the second of the four
        // lengths.
        s.at(cr, "config/studio_ui/select/finger_length_2.png", kScreenW - 105 - 150 + 150,
             kScreenH / 2 + 280 - 140);
        s.at(cr, "hand.png", kScreenW - 105, kScreenH / 2 + 280 - 65 - 100);
        s.at(cr, "config/studio_ui/public/public_btn_settings_on.png", 62, 899);
    });
    x += step;
    mock(cr, x, top, "close-up: polish", [&] {
        s.background(cr, "bg/bg_make.jpg");
        s.layout(cr, "make.json");
        s.at(cr, "gelnail/finger.png", nail::kCloseFingerX, nail::kCloseFingerY);
        cairo_save(cr);
        // Puts the nail's own centre on the close-up point at full size, with no turn or scale.
        cairo_translate(cr, nail::kCloseNailX - nail::kCenterX,
                        kScreenH - nail::kCloseNailY - nail::kCenterY);
        finishedNail(cr, 10, 21, true, -1);
        cairo_restore(cr);
        // Swatch with its bottle frame.
        s.at(cr, "gelnail/nail_polish1/icon/21.png", 321, 179);
        s.at(cr, "gelnail/color_ld/nail_2.png", 320.5, 221.5);
        // The dial, its visible entries and the marker.
        double hx = -48, hy = 554;
        s.at(cr, "gelnail/color_ld/color_bg.png", hx, hy);
        // Five entries sit 30 degrees apart on a circle of radius 156, whose hub is beyond the
        // left edge. The middle one, number 21, is at (108, 554) and k = 2 is at (30, 689). Adding
        // 33 before the remainder keeps the index from going negative for a low selection.
        for (int k = -2; k <= 2; ++k) {
            double a = k * 30 * M_PI / 180;
            s.at(cr, "gelnail/color_ld/nail_polish2/" + std::to_string((21 + k + 33) % 33) + ".png",
                 hx + 156 * std::cos(a), hy + 156 * std::sin(a), 1, -k * 30);
        }
        // The sums give (154, 554), level with the middle entry and to its right.
        s.at(cr, "gelnail/color_ld/arrows.png", hx - 240 + 442, hy - 220 + 220);
        s.at(cr, "config/studio_ui/public/public_btn_settings_on.png", 62, 899);
    });
    x += step;
    mock(cr, x, top, "close-up: stickers, decoration", [&] {
        s.background(cr, "bg/bg_make.jpg");
        s.layout(cr, "make.json");
        s.at(cr, "config/studio_ui/make/desk.png", 320, 187);
        // Icons 60 to 65 open page 4. The sixth is centred at x 722, past the 640-wide frame, so
        // the clip hides it as on a strip that scrolls.
        for (int i = 0; i < 6; ++i)
            s.at(cr, "gelnail/sticker/icon/" + std::to_string(15 * 4 + i) + ".png", 52 + i * 134, 187);
        s.at(cr, "gelnail/finger.png", nail::kCloseFingerX, nail::kCloseFingerY);
        cairo_save(cr);
        cairo_translate(cr, nail::kCloseNailX - nail::kCenterX,
                        kScreenH - nail::kCloseNailY - nail::kCenterY);
        finishedNail(cr, 14, 2, false, 15 * 0 + 4);
        cairo_restore(cr);
        s.at(cr, "gelnail/deco/8.png", nail::kCloseNailX, nail::kCloseNailY);
        s.at(cr, "gelnail/rotate.png", nail::kCloseNailX + 70, nail::kCloseNailY - 60);
    });
    x += step;
    mock(cr, x, top, "decorate: ring, bracelet", [&] {
        s.background(cr, "bg/bg_make.jpg");
        s.handWithNails(cr, true);
        s.layout(cr, "decorate.json");
        s.at(cr, "config/studio_ui/decorate/decorate_main.png", -3 + 65, 227 + 300);
        s.at(cr, "gelnail/icon_cancel.png", -3 + 10 + 55, 827 - 15 - 55);
        // Ring icons go down from y 647 in steps of 110, continuing the spacing from the cancel
        // icon at 757; the mark drawn last lies over ring 0.
        for (int i = 0; i < 4; ++i)
            s.at(cr, "gelnail/ring/icon/" + std::to_string(i) + ".png", -3 + 10 + 55,
                 827 - 15 - 165 - i * 110);
        s.at(cr, "gelnail/icon_s.png", -3 + 10 + 55, 827 - 15 - 165);
    });
    x += step;
    mock(cr, x, top, "show and save", [&] {
        s.background(cr, "bg/bg_show1.jpg");
        s.handWithNails(cr, true);
        // Different angle steps for x and y spread the stars without random numbers, so their
        // places are the same on every run; the scale cycles from 0.4 to 0.6.
        for (int i = 0; i < 14; ++i)
            s.at(cr, "plist/stars.png", 320 + 250 * std::cos(i * 0.9), 560 + 300 * std::sin(i * 1.3),
                 0.4 + 0.05 * (i % 5));
        s.layout(cr, "share.json");
    });
    x += step;
    mock(cr, x, top, "dialog", [&] {
        s.background(cr, "bg/bg_home.jpg");
        s.layout(cr, "home.json");
        s.layout(cr, "popup.json");  // its root is centred on the screen by the game
    });
}

// A row of pictures, each scaled to fit `cell` x `cell`, with a caption.
double row(cairo_t* cr, PictureCache& pics, double y, const char* caption,
           const std::vector<std::string>& paths, double cell, double width,
           const Rgba& backdrop = hex(0xffffff, 0.5)) {
    cairo_select_font_face(cr, "Comic Neue", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 22);
    set(cr, palette::kPlum);
    cairo_move_to(cr, 20, y + 22);
    cairo_show_text(cr, caption);
    y += 30;
    double x = 20;
    for (const auto& p : paths) {
        // Wraps before a cell would cross the right margin. At width 3284, cells of 100 fit 30 to
        // a line, so a set of 33 takes two.
        if (x + cell > width - 10) {
            x = 20;
            y += cell + 8;
        }
        cairo_surface_t* s = pics.get(p);
        // A picture that is not there leaves its cell empty but still takes up space, so the
        // others keep their places and can be counted.
        if (s) {
            double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
            // Pictures are only ever shrunk: a 640 x 170 panel in a 130 cell gets 0.2, while a
            // small icon stays at full size.
            double k = std::min(1.0, std::min(cell / w, cell / h));
            cairo_save(cr);
            cairo_rectangle(cr, x, y, cell, cell);
            set(cr, backdrop);
            cairo_fill(cr);
            cairo_restore(cr);
            pics.place(cr, p, x + cell / 2, y + cell / 2, k);
        }
        x += cell + 8;
    }
    return y + cell + 20;
}

std::vector<std::string> numbered(const std::string& pattern, int from, int to, int stride = 1) {
    std::vector<std::string> out;
    // Both ends are included. The pattern must hold exactly one integer conversion, and names over
    // 159 characters would be cut short.
    for (int i = from; i <= to; i += stride) {
        char buf[160];
        std::snprintf(buf, sizeof buf, pattern.c_str(), i);
        out.push_back(buf);
    }
    return out;
}

}  // namespace

bool write(const Jobs& jobs, const std::string& file, const std::string& layoutDir) {
    const double width = 8 * (kScreenW * kMockScale + 24) + 20;
    const double height = 4300;
    Surface out(static_cast<int>(width), static_cast<int>(height));
    cairo_t* cr = out.cr();
    set(cr, hex(0xf4eef6));
    cairo_paint(cr);
    Sheet sheet(jobs, layoutDir);
    drawMocks(cr, sheet, 10);
    PictureCache& p = sheet.pictures();
    // Starts below the mocks: 10 above, 30 for titles, 576 of screen and a gap of 30 make 646.
    double y = 10 + 30 + kScreenH * kMockScale + 30;
    y = row(cr, p, y, "nails 0-15 (shape x 4 + length)", numbered("gelnail/nail/%d.png", 0, 15), 150, width);
    // White shine shows only on a colour.
    y = row(cr, p, y, "their glosses", numbered("gelnail/nail/%d_1.png", 0, 15), 150, width,
            palette::kPinkDeep);
    y = row(cr, p, y, "gel polish targets", numbered("gelnail/nail_polish1/%d.png", 0, 32), 100, width);
    y = row(cr, p, y, "glitter (flash) targets", numbered("gelnail/flash/%d.png", 0, 32), 100, width);
    auto swatches = numbered("gelnail/nail_polish1/icon/%d.png", 0, 32);
    auto entries = numbered("gelnail/color_ld/nail_polish2/%d.png", 0, 32);
    // Both sets share one row call, giving 66 cells with all the swatches ahead of the wheel
    // entries.
    swatches.insert(swatches.end(), entries.begin(), entries.end());
    y = row(cr, p, y, "swatches and wheel entries", swatches, 64, width);
    y = row(cr, p, y, "wheel, marker, bottle frames",
            {"gelnail/color_ld/color_bg.png", "gelnail/color_ld/arrows.png", "gelnail/color_ld/nail_1.png",
             "gelnail/color_ld/nail_2.png"},
            200, width);
    y = row(
        cr, p, y, "sticker patterns (page 0, 12, 27)",
        [] {
            auto a = numbered("gelnail/sticker/%d.png", 0, 14);
            // Page 12 starts at 12 x 15 = 180, and page 27 at 405.
            auto b = numbered("gelnail/sticker/%d.png", 180, 194);
            auto c = numbered("gelnail/sticker/%d.png", 405, 419);
            a.insert(a.end(), b.begin(), b.end());
            a.insert(a.end(), c.begin(), c.end());
            return a;
        }(),
        120, width);
    // A stride of 16 over pages of 15 also moves one place along each time: 16 is page 1, place 1
    // and 32 is page 2, place 2.
    y = row(cr, p, y, "sticker icons (one per page)", numbered("gelnail/sticker/icon/%d.png", 0, 494, 16), 90,
            width);
    auto decos = numbered("gelnail/deco/%d.png", 0, 23);
    auto decoIcons = numbered("gelnail/deco/icon/%d.png", 0, 23);
    decos.insert(decos.end(), decoIcons.begin(), decoIcons.end());
    y = row(cr, p, y, "decorations and icons", decos, 110, width);
    auto jewels = numbered("gelnail/ring/%d.png", 0, 14);
    for (auto& s : numbered("gelnail/ring/icon/%d.png", 0, 14)) jewels.push_back(s);
    for (auto& s : numbered("gelnail/bracelet/%d.png", 0, 9)) jewels.push_back(s);
    for (auto& s : numbered("gelnail/bracelet/icon/%d.png", 0, 9)) jewels.push_back(s);
    jewels.push_back("gelnail/icon_cancel.png");
    jewels.push_back("gelnail/icon_s.png");
    y = row(cr, p, y, "rings, bracelets, their icons", jewels, 110, width);
    std::vector<std::string> ui;
    // Taking the buttons from the job list brings new ones onto the sheet by themselves; pictures
    // outside that folder have to be named below.
    for (const auto& j : jobs)
        if (j.path.rfind("config/studio_ui/", 0) == 0) ui.push_back(j.path);
    for (const char* m : {"dialog_bg.png", "dialog_btn.png", "pen/solid_32.png", "pen/solid_brush.png",
                          "select/select_hint.png", "hand.png", "gelnail/rotate.png", "plist/stars.png",
                          "gelnail/hand.png", "gelnail/finger.png", "loading/bear.png"})
        ui.push_back(m);
    y = row(cr, p, y, "buttons, panels, hints, brushes", ui, 130, width);
    y = row(cr, p, y, "loading sheets",
            {"loading/eye_animation.png", "loading/left.png", "loading/right1.png", "loading/right2.png"},
            560, width);
    row(cr, p, y, "backgrounds",
        {"bg/bg_home.jpg", "bg/bg_select.jpg", "bg/bg_make.jpg", "bg/bg_gelnail.jpg", "bg/bg_show0.jpg",
         "bg/bg_show1.jpg", "bg/bg_show2.jpg", "bg/bg_show3.jpg"},
        330, width);
    // The result tells only whether the PNG was written; absent pictures or layouts do not make it
    // false.
    return out.writePng(file);
}

}  // namespace contactsheet
