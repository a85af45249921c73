// The make screen's undo and redo buttons (a curved arrow back and forward, and a grey copy of
// each for when there is nothing to undo or redo) and the home screen's new-makeover button (a
// fresh hand with a sparkle). Pictures only, like every button a child taps, at least 88 x 88.
#include <cmath>
#include <string>

#include "paint.h"
#include "palette.h"
#include "picture_job.h"
#include "ui_art.h"

using namespace paint;

namespace {

const std::string kUi = "config/studio_ui/";
constexpr int kArrowButton = 92;
const Rgba kGrey = hex(0xc9c3d6);

// A thick arc turning back over the top, with its arrow head on the left: "go back a step".
void undoArrow(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_arc(cr, 4, 10, 28, M_PI * 1.05, M_PI * 2.2);
    ui::iconStroke(cr, 13);
    cairo_new_path(cr);
    cairo_move_to(cr, -44, 2);
    cairo_line_to(cr, -10, 4);
    cairo_line_to(cr, -28, 34);
    cairo_close_path(cr);
    ui::iconFill(cr);
}

void redoArrow(cairo_t* cr) {
    cairo_save(cr);
    cairo_scale(cr, -1, 1);
    undoArrow(cr);
    cairo_restore(cr);
}

// The hand of the hand button, bare, with a big four-pointed sparkle over its corner.
void freshHand(cairo_t* cr) {
    ui::icon::hand(cr);
    sparkle(cr, 30, -30, 22, palette::kWhite);
    sparkle(cr, 30, -30, 12, palette::kPink);
}

PictureJob arrowButton(const std::string& path, const Rgba& colour, ui::Icon icon) {
    return {kUi + path, kArrowButton, kArrowButton,
            [colour, icon](cairo_t* cr) { ui::candyButton(cr, kArrowButton, colour, icon); }};
}

}  // namespace

void addUndoButtonJobs(Jobs& jobs) {
    jobs.push_back(arrowButton("public/btn_undo.png", palette::kSky, undoArrow));
    jobs.push_back(arrowButton("public/btn_undo_off.png", kGrey, undoArrow));
    jobs.push_back(arrowButton("public/btn_redo.png", palette::kSky, redoArrow));
    jobs.push_back(arrowButton("public/btn_redo_off.png", kGrey, redoArrow));
    jobs.push_back({kUi + "home/btn_new.png", 140, 140,
                    [](cairo_t* cr) { ui::candyButton(cr, 140, palette::kPeach, freshHand); }});
}
