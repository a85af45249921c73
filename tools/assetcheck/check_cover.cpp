// Pictures that must cover the whole screen (or reach its edge) do so at every screen shape the game lays out
// in: the widest frame (3:4, a tablet) and the tallest (9:21, a tall phone). On such a screen the 640 x 960
// design frame is widened to the screen's shape, so the screen is 720 x 960 or 640 x 1493.3 design units.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>

#include "checks.h"
#include "image.h"

using nlohmann::json;

namespace assetcheck {

namespace {

constexpr double kDesignW = 640, kDesignH = 960;

struct Screen {
    const char* shape;
    double w, h;  // design units
};

Screen screenOf(const char* shape, double frameW, double frameH) {
    const double scale = std::min(frameW / kDesignW, frameH / kDesignH);
    return {shape, frameW / scale, frameH / scale};
}

std::string units(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", v);
    return text;
}

// The "position" of the widget named `name` in a layout, if it has a plain one.
bool layoutPosition(const Resolver& r, const std::string& layout, const std::string& name, double& x,
                    double& y) {
    const std::string path = r.find(layout);
    if (path.empty()) return false;
    std::ifstream in(path);
    const json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("root")) return false;
    bool found = false;
    std::function<void(const json&)> walk = [&](const json& w) {
        if (found || !w.is_object()) return;
        if (w.value("name", "") == name && w.contains("position") && w["position"].is_array() &&
            w["position"].size() == 2 && w["position"][0].is_number() && w["position"][1].is_number()) {
            x = w["position"][0].get<double>();
            y = w["position"][1].get<double>();
            found = true;
            return;
        }
        if (w.contains("children") && w["children"].is_array())
            for (const auto& c : w["children"]) walk(c);
    };
    walk(doc["root"]);
    return found;
}

}  // namespace

void checkScreenCover(const Resolver& r, Problems& problems) {
    const Screen screens[] = {screenOf("3:4", 3, 4), screenOf("9:21", 9, 21)};

    // Backgrounds are shown unscaled at the screen's centre.
    for (const char* bg : {"bg/bg_home.jpg", "bg/bg_select.jpg", "bg/bg_make.jpg", "bg/bg_gelnail.jpg",
                           "bg/bg_show0.jpg", "bg/bg_show1.jpg", "bg/bg_show2.jpg", "bg/bg_show3.jpg"}) {
        const std::string path = r.find(bg);
        int w = 0, h = 0;
        if (path.empty() || !pictureSize(path, w, h)) continue;
        for (const Screen& s : screens) {
            if (w + 0.5 < s.w || h + 0.5 < s.h)
                problems.push_back(std::string(bg) + " is " + std::to_string(w) + " x " + std::to_string(h) +
                                   ", which leaves the edges of a " + s.shape + " screen (" + units(s.w) +
                                   " x " + units(s.h) + ") uncovered");
        }
    }

    // The arm runs off the bottom of the screen: on the show screen (and in the photo) a sleeve
    // that ends above the bottom edge leaves the hand floating. The hand is shown unscaled with
    // its centre at the design point below; the sleeve's middle column must be opaque down to
    // the tallest screen's bottom.
    constexpr double kHandX = 349, kHandY = 264, kSleeveX = 372;
    Image hand;
    const std::string handPath = r.find("gelnail/hand.png");
    if (!handPath.empty() && readPng(handPath, hand)) {
        for (const Screen& s : screens) {
            const double bottom = (kDesignH - s.h) / 2;  // design y of the screen's bottom edge
            const int px = int(kSleeveX - kHandX + hand.width / 2.0);
            const int py = int(hand.height / 2.0 - (bottom - kHandY)) - 1;
            if (hand.alpha(px, py) < 200)
                problems.push_back("gelnail/hand.png ends above the bottom of a " + std::string(s.shape) +
                                   " screen (design y " + units(bottom) + "): the arm would float");
        }
    }

    // The item strip of the close-up spans the screen from its left edge; the desk behind it
    // must reach both edges, or icons run past their backing.
    double deskX = 0, deskY = 0;
    int deskW = 0, deskH = 0;
    const std::string desk = "config/studio_ui/make/desk.png";
    const std::string deskPath = r.find(desk);
    if (layoutPosition(r, "config/make.json", "desk", deskX, deskY) && !deskPath.empty() &&
        pictureSize(deskPath, deskW, deskH)) {
        for (const Screen& s : screens) {
            if (deskX - deskW / 2.0 > 0 || deskX + deskW / 2.0 < s.w)
                problems.push_back(desk + " (" + std::to_string(deskW) + " wide at x " + units(deskX) +
                                   ") does not reach both edges of a " + s.shape + " screen (" + units(s.w) +
                                   " wide), where the item strip does");
        }
    }
}

}  // namespace assetcheck
