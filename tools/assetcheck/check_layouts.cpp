/*
 * Reads each layout as JSON and walks its widget tree once, gathering widget names, looking up the
 * files that widgets refer to and measuring buttons and check boxes. The names a layout needs are
 * compared only after the walk, when the set is complete. A layout that is not found is skipped,
 * and one that does not parse gets one line and no further checks.
 */
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <set>

#include "asset_list.h"
#include "checks.h"
#include "image.h"

using nlohmann::json;

namespace assetcheck {

namespace {
constexpr int kMinTouch = 88;

void walk(const json& w, const std::function<void(const json&)>& visit) {
    if (!w.is_object()) return;
    visit(w);
    if (w.contains("children") && w["children"].is_array())
        for (const auto& c : w["children"]) walk(c, visit);
}

// `axis` is 0 for width, 1 for height. One number scales both, a pair scales each on its own, and
// other forms count as 1.
double scaleOf(const json& w, int axis) {
    if (!w.contains("scale")) return 1;
    const json& s = w["scale"];
    if (s.is_number()) return s.get<double>();
    if (s.is_array() && s.size() == 2) return s[axis].get<double>();
    return 1;
}
}  // namespace

void checkLayouts(const Resolver& r, Problems& problems) {
    for (const auto& need : layoutNeeds()) {
        std::string path = r.find(need.layout);
        if (path.empty()) continue;  // reported as missing already
        std::ifstream in(path);
        // The false turns off exceptions; bad JSON comes back as a discarded value.
        json doc = json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.contains("root")) {
            problems.push_back(need.layout + ": not a layout (invalid JSON or no root)");
            continue;
        }
        std::set<std::string> names;
        walk(doc["root"], [&](const json& w) {
            std::string name = w.value("name", "");
            names.insert(name);
            for (const char* key :
                 {"normal", "pressed", "disabled", "background", "cross", "file", "backgroundImage", "font"})
                if (w.contains(key) && w[key].is_string() && r.find(w[key].get<std::string>()).empty())
                    problems.push_back(need.layout + ": " + name + " names " + w[key].get<std::string>() +
                                       ", which is missing");
            std::string type = w.value("type", "");
            // Leaves only this visit; the widget's children are still walked.
            if (type != "Button" && type != "CheckBox") return;
            std::string picture = w.value(type == "Button" ? "normal" : "background", "");
            int pw = 0, ph = 0;
            std::string file = r.find(picture);
            if (w.contains("size")) {
                pw = w["size"][0].get<int>();
                ph = w["size"][1].get<int>();
            } else if (file.empty() || !pictureSize(file, pw, ph)) {
                // Without a size or a readable picture nothing can be measured.
                return;
            }
            // A size of 100 x 60 at scale 1.4 gives 140 x 84 and is reported for its height.
            double tw = pw * scaleOf(w, 0), th = ph * scaleOf(w, 1);
            if (tw < kMinTouch || th < kMinTouch)
                problems.push_back(need.layout + ": " + name + " is " + std::to_string(int(tw)) + " x " +
                                   std::to_string(int(th)) + ", too small for a child's finger (88 x 88)");
        });
        for (const auto& widget : need.widgets)
            if (!names.count(widget)) problems.push_back(need.layout + ": no widget named " + widget);
    }
}

}  // namespace assetcheck
