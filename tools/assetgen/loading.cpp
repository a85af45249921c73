// The loading screen: the splash "loading/loading.jpg", the bear "loading/bear.png" (its centre at
// design (320, 480)), the placeholder "loading/transparent.png", and four sprite sheets whose frames
// the game shows centred at fixed design points: the eyes blinking at (310, 570), the left paw
// waving at (66, 446), a twinkle at (545, 585) and the right paw waving at (510, 441).
//
// Every frame is cut from the very same drawing as the bear: a frame holds the moving part plus a
// patch of the bear as it looks without that part (only where the part lies at rest), so the
// frame covers the resting part exactly and the first and last frames match the bear pixel for
// pixel.
#include <cmath>
#include <functional>
#include <string>

#include "paint.h"
#include "palette.h"
#include "picture_job.h"
#include "rng.h"

using namespace paint;

namespace {

constexpr double kDeg = M_PI / 180.0;
const Rgba kFur = hex(0xe3b08a);
const Rgba kFurLight = hex(0xf6d7b8);
const Rgba kFurLine = hex(0xa66f52);

struct Pose {
    double eyesClosed = 0;  // 0 open .. 1 shut
    double leftArm = 0;     // degrees raised away from the body, 0 = resting
    double rightArm = 0;
    double leftWave = 0;  // extra turn of the paw at the end of the arm
    double rightWave = 0;
    bool eyes = true, leftArmOn = true, rightArmOn = true;
};

// Shoulders and the resting arms (all design units, y up).
// The resting arms lie wholly inside the body's outline, so a frame can paint them away.
constexpr double kLeftShoulderX = 222, kRightShoulderX = 418, kShoulderY = 372;
constexpr double kArmLength = 126, kArmHalfWidth = 32;
constexpr double kEyeY = 572, kLeftEyeX = 266, kRightEyeX = 354;

void bodyPath(cairo_t* cr) { ellipse(cr, 320, 322, 150, 152); }
void headPath(cairo_t* cr) { ellipse(cr, 310, 580, 152, 130); }

void furFill(cairo_t* cr, double top, double bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    stop(g, 0, lighten(kFur, 0.18));
    stop(g, 1, darken(kFur, 0.06));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set(cr, kFurLine);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

// Resting, the arms lean in towards the tummy; raising turns an arm outwards and up from there.
constexpr double kRestTurn = -22;

// The outline of an arm in its own frame: from the shoulder (0, 0) down to the paw.
void armOutline(cairo_t* cr) {
    double L = kArmLength, w = kArmHalfWidth;
    cairo_new_path(cr);
    cairo_move_to(cr, -w, 0);
    cairo_line_to(cr, -w * 0.9, -L + w);
    cairo_arc(cr, 0, -L + w, w * 0.9, M_PI, 2 * M_PI);  // the paw end, through the bottom
    cairo_line_to(cr, w, 0);
    cairo_arc(cr, 0, 0, w, 0, M_PI);  // the shoulder, through the top
    cairo_close_path(cr);
}

// Moves into an arm's frame; side -1 is the bear's arm on the viewer's left.
void enterArm(cairo_t* cr, double shoulderX, double side, double raise) {
    cairo_translate(cr, shoulderX, kShoulderY);
    cairo_rotate(cr, side * (raise + kRestTurn) * kDeg);
}

// An arm raised by `raise` degrees from rest, its paw tilted by `wave`.
void drawArm(cairo_t* cr, double shoulderX, double side, double raise, double wave) {
    cairo_save(cr);
    enterArm(cr, shoulderX, side, raise);
    armOutline(cr);
    furFill(cr, -kArmLength, 20);
    double w = kArmHalfWidth;
    cairo_translate(cr, 0, -kArmLength + w);
    cairo_rotate(cr, -side * wave * kDeg);
    ellipse(cr, 0, -4, w * 0.55, w * 0.45);
    set(cr, hex(0xffb3bd));
    cairo_fill(cr);
    for (int i = -1; i <= 1; ++i) {
        circle(cr, i * w * 0.42, w * 0.42 - std::abs(i) * 4, w * 0.16);
        set(cr, hex(0xffb3bd));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void drawEyes(cairo_t* cr, double closed) {
    for (double x : {kLeftEyeX, kRightEyeX}) {
        if (closed > 0.85) {
            cairo_new_path(cr);
            cairo_move_to(cr, x - 17, kEyeY + 2);
            cairo_curve_to(cr, x - 8, kEyeY - 10, x + 8, kEyeY - 10, x + 17, kEyeY + 2);
            set(cr, palette::kPlumDark);
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
            continue;
        }
        double ry = 22 * (1 - closed);
        ellipse(cr, x, kEyeY, 17, std::max(ry, 4.0));
        set(cr, palette::kPlumDark);
        cairo_fill(cr);
        if (closed < 0.4) {
            circle(cr, x - 6, kEyeY + ry * 0.4, 6);
            set(cr, hex(0xffffff));
            cairo_fill(cr);
            circle(cr, x + 6, kEyeY - ry * 0.35, 3);
            cairo_fill(cr);
        }
    }
}

void drawBear(cairo_t* cr, const Pose& pose) {
    // Feet.
    for (double x : {232.0, 408.0}) {
        ellipse(cr, x, 190, 62, 42);
        furFill(cr, 150, 232);
        ellipse(cr, x, 186, 30, 20);
        set(cr, hex(0xffc8cf));
        cairo_fill(cr);
    }
    bodyPath(cr);
    softShadow(cr, 0, -6, 0.12);
    furFill(cr, 470, 170);
    ellipse(cr, 320, 300, 92, 104);
    set(cr, kFurLight);
    cairo_fill(cr);
    heart(cr, 320, 300, 46);  // a little heart on the tummy
    set(cr, withAlpha(palette::kPink, 0.75));
    cairo_fill(cr);
    if (pose.leftArmOn) drawArm(cr, kLeftShoulderX, -1, pose.leftArm, pose.leftWave);
    if (pose.rightArmOn) drawArm(cr, kRightShoulderX, 1, pose.rightArm, pose.rightWave);
    // Ears, head, face.
    for (double x : {184.0, 436.0}) {
        circle(cr, x, 688, 52);
        furFill(cr, 740, 636);
        circle(cr, x, 686, 30);
        set(cr, hex(0xffc8cf));
        cairo_fill(cr);
    }
    headPath(cr);
    furFill(cr, 710, 450);
    ellipse(cr, 310, 512, 64, 44);
    set(cr, kFurLight);
    cairo_fill(cr);
    for (double x : {206.0, 414.0}) {
        ellipse(cr, x, 520, 30, 18);
        set(cr, hex(0xff9fb4, 0.55));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 292, 538);
    cairo_curve_to(cr, 296, 550, 324, 550, 328, 538);
    cairo_curve_to(cr, 330, 524, 316, 518, 310, 518);
    cairo_curve_to(cr, 304, 518, 290, 524, 292, 538);
    cairo_close_path(cr);
    set(cr, palette::kPlumDark);
    cairo_fill(cr);
    ellipse(cr, 304, 538, 6, 3.5);
    set(cr, hex(0xffffff, 0.7));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 310, 518);
    cairo_line_to(cr, 310, 504);
    cairo_move_to(cr, 286, 504);
    cairo_curve_to(cr, 296, 490, 306, 494, 310, 504);
    cairo_curve_to(cr, 314, 494, 324, 490, 334, 504);
    set(cr, palette::kPlumDark);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // A pink bow by the right ear.
    for (int s : {-1, 1}) {
        cairo_new_path(cr);
        cairo_move_to(cr, 420, 660);
        cairo_curve_to(cr, 420 + s * 20, 700, 420 + s * 52, 690, 420 + s * 46, 660);
        cairo_curve_to(cr, 420 + s * 52, 630, 420 + s * 20, 620, 420, 660);
        fillCandy(cr, palette::kPink, 700, 620);
        set(cr, palette::kPinkDeep);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    circle(cr, 420, 660, 12);
    fillCandy(cr, palette::kPinkDeep, 672, 648);
    cairo_new_path(cr);
    if (pose.eyes) drawEyes(cr, pose.eyesClosed);
}

// Where a moving part lies at rest, a little widened: frames repaint this much of the bear.
// Each paints the region opaque (it becomes a mask).
void restArmRegion(cairo_t* cr, double shoulderX, double side) {
    cairo_save(cr);
    enterArm(cr, shoulderX, side, 0);
    armOutline(cr);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 16);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}
void eyeRegion(cairo_t* cr) {
    cairo_new_path(cr);
    for (double x : {kLeftEyeX, kRightEyeX}) ellipse(cr, x, kEyeY, 26, 32);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_fill(cr);
}

// Sets up design units (y up) for a picture of size w x h whose centre is the design point (cx, cy).
void designFrame(cairo_t* cr, double cx, double cy, double w, double h) {
    cairo_translate(cr, w / 2 - cx, h / 2 + cy);
    cairo_scale(cr, 1, -1);
}

constexpr int kBearW = 600, kBearH = 720;

void drawBearPicture(cairo_t* cr) {
    designFrame(cr, 320, 480, kBearW, kBearH);
    drawBear(cr, Pose{});
}

struct Sheet {
    std::string path;
    int rows, columns, frames;
    double cx, cy;  // design point of each frame's centre
    int cellW, cellH;
    std::function<void(cairo_t*, int frame)> drawFrame;  // in design units
};

void drawSheet(cairo_t* cr, const Sheet& s) {
    for (int f = 0; f < s.frames; ++f) {
        int r = f / s.columns, c = f % s.columns;
        cairo_save(cr);
        cairo_rectangle(cr, c * s.cellW, r * s.cellH, s.cellW, s.cellH);
        cairo_clip(cr);
        cairo_translate(cr, c * s.cellW, r * s.cellH);
        designFrame(cr, s.cx, s.cy, s.cellW, s.cellH);
        s.drawFrame(cr, f);
        cairo_restore(cr);
    }
}

// A patch of the bear without `without`, where `region` paints.
void bearPatch(cairo_t* cr, Pose without, const std::function<void(cairo_t*)>& region) {
    cairo_push_group(cr);
    drawBear(cr, without);
    cairo_pattern_t* bear = cairo_pop_group(cr);
    cairo_push_group(cr);
    region(cr);
    cairo_pattern_t* mask = cairo_pop_group(cr);
    cairo_set_source(cr, bear);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
    cairo_pattern_destroy(bear);
}

// Arm angles of a wave: up, a few swings, down again; ends at rest.
void waveAt(int frame, int frames, double& raise, double& wave) {
    int up = 3, down = 3;
    if (frame == 0 || frame == frames - 1) {
        raise = wave = 0;
    } else if (frame <= up) {
        raise = 147.0 * frame / (up + 1);
        wave = 0;
    } else if (frame >= frames - 1 - down) {
        int k = frames - 1 - frame;
        raise = 147.0 * k / (down + 1);
        wave = 0;
    } else {
        int k = frame - up;
        raise = 150 + ((k % 2) ? 12 : -10);
        wave = (k % 2) ? 22 : -18;
    }
}

Sheet eyesSheet() {
    return {"loading/eye_animation.png", 3, 6, 18, 310, 570, 200, 80, [](cairo_t* cr, int f) {
                static const double closed[18] = {0, 0, 0, 0, 0,   0, 0.5, 1, 0.5,
                                                  0, 0, 0, 0, 0.5, 1, 0.5, 0, 0};
                Pose bare;
                bare.eyes = false;
                bearPatch(cr, bare, eyeRegion);
                drawEyes(cr, closed[f]);
            }};
}

Sheet pawSheet(bool left) {
    double shoulder = left ? kLeftShoulderX : kRightShoulderX;
    int frames = left ? 15 : 18;
    Sheet s{left ? "loading/left.png" : "loading/right2.png",
            left ? 2 : 3,
            left ? 8 : 6,
            frames,
            left ? 66.0 : 510.0,
            left ? 446.0 : 441.0,
            480,
            420,
            nullptr};
    s.drawFrame = [left, shoulder, frames](cairo_t* cr, int f) {
        Pose bare;
        (left ? bare.leftArmOn : bare.rightArmOn) = false;
        double side = left ? -1 : 1;
        bearPatch(cr, bare, [shoulder, side](cairo_t* c) { restArmRegion(c, shoulder, side); });
        double raise, wave;
        waveAt(f, frames, raise, wave);
        drawArm(cr, shoulder, side, raise, wave);
    };
    return s;
}

Sheet twinkleSheet() {
    return {"loading/right1.png", 2, 8, 15, 545, 585, 200, 200, [](cairo_t* cr, int f) {
                // Stars pop out one after another beside the bow and fade away.
                const double stars[4][3] = {{545, 600, 0}, {505, 640, 3}, {585, 560, 5}, {560, 650, 7}};
                for (const auto& st : stars) {
                    double t = (f - st[2]) / 7.0;
                    if (t <= 0 || t >= 1) continue;
                    double size = 34 * std::sin(t * M_PI);
                    Rgba c = (static_cast<int>(st[2]) % 2) ? palette::kButter : hex(0xffffff);
                    sparkle(cr, st[0], st[1], size, c);
                }
            }};
}

void drawSplash(cairo_t* cr, int w, int h) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    stop(sky, 0, palette::kSkyLight);
    stop(sky, 0.5, palette::kPinkLight);
    stop(sky, 1, palette::kLilacLight);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    Rng rng(3);
    for (int i = 0; i < 10; ++i) {
        double x = rng.range(0, w), y = rng.range(0, h * 0.55);
        for (int k = 0; k < 4; ++k) circle(cr, x + k * 34 - 50, y + (k % 2) * -14, 34 + (k % 2) * 10);
        set(cr, hex(0xffffff, 0.55));
        cairo_fill(cr);
    }
    for (int i = 0; i < 26; ++i) {
        double x = rng.range(0, w), y = rng.range(0, h);
        if (i % 2) {
            heart(cr, x, y, rng.range(16, 30));
            set(cr, withAlpha(palette::kPink, 0.35));
            cairo_fill(cr);
        } else {
            sparkle(cr, x, y, rng.range(8, 16), hex(0xffffff, 0.9));
        }
    }
    // A soft rug for the bear to sit on.
    ellipse(cr, w / 2.0, h * 0.72, w * 0.48, h * 0.07);
    set(cr, withAlpha(palette::kMint, 0.6));
    cairo_fill(cr);
    ellipse(cr, w / 2.0, h * 0.72, w * 0.4, h * 0.05);
    set(cr, withAlpha(palette::kMintLight, 0.8));
    cairo_fill(cr);
}

}  // namespace

void addLoadingJobs(Jobs& jobs) {
    jobs.push_back({"loading/loading.jpg", 720, 1280, [](cairo_t* cr) { drawSplash(cr, 720, 1280); }});
    jobs.push_back({"loading/bear.png", kBearW, kBearH, drawBearPicture});
    jobs.push_back({"loading/transparent.png", 4, 4, [](cairo_t*) {}});
    for (const Sheet& s : {eyesSheet(), pawSheet(true), twinkleSheet(), pawSheet(false)})
        jobs.push_back(
            {s.path, s.columns * s.cellW, s.rows * s.cellH, [s](cairo_t* cr) { drawSheet(cr, s); }});
}
