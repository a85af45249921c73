// Reads the JSON layout format of docs/layout-format.md with nlohmann-json.
// Structural faults (bad JSON, a wrong type on a known key, too deep nesting) abort the whole
// file with one log line, because a half-built screen would fail later in a way that hides
// the cause. A missing picture or an unknown widget type is only logged: the screen can still
// work without one picture, and unknown types are kept as plain widgets so names survive.
#include "stage/ui/layout_reader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <vector>

#include "stage/base/log.h"
#include "stage/os/file_utils.h"
#include "stage/os/json_depth.h"
#include "stage/ui/widget.h"

namespace stage {
namespace ui {

namespace {

using json = nlohmann::json;

constexpr int kFormatVersion = 1;
// Each widget level is two JSON levels (the object and its children array), and a property
// adds one; anything deeper than that cannot be a valid layout and is refused before parsing.
constexpr int kMaxJsonDepth = 2 * LayoutReader::kMaxDepth + 4;
// Layouts are drawn in a 640 x 960 design frame. A number further out than this (a position, a
// rotation, a scale) is no layout, and a size beyond kMaxExtent would ask for a picture or text
// texture of gigabytes; like any other bad value, either refuses the file.
constexpr double kMaxMagnitude = 16384;
constexpr double kMaxExtent = 4096;

// Thrown by Builder::fail and caught in widgetFromJsonString, which puts the layout's name in
// front of the text.
struct BadLayout {
    std::string what;
};

// Parser messages and dumped values can hold line breaks; blanks in their place keep each fault on
// one log line.
std::string oneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

// These sets only decide which keys are reported as unknown; the apply methods do the reading.
// Keep the two in step: a key that is read but not listed works and is still logged as ignored,
// and a key that is listed but not read is dropped without a word.
const std::set<std::string> kCommonKeys = {"type",   "name",    "tag",          "position", "positionPercent",
                                           "anchor", "size",    "sizePercent",  "scale",    "rotation",
                                           "z",      "visible", "touchEnabled", "enabled",  "opacity",
                                           "color",  "margin",  "children"};
const std::set<std::string> kPanelKeys = {"backgroundColor", "backgroundOpacity", "backgroundImage",
                                          "capInsets", "clipping"};
const std::set<std::string> kButtonKeys = {"normal", "pressed",  "disabled",   "title",
                                           "font",   "fontSize", "titleColor", "pressedAction"};
const std::set<std::string> kCheckBoxKeys = {"background", "cross", "selected"};
const std::set<std::string> kImageKeys = {"file", "scale9", "capInsets"};
const std::set<std::string> kTextKeys = {"text",     "font",   "fontSize", "textColor",
                                         "areaSize", "hAlign", "vAlign"};
const std::set<std::string> kListKeys = {"direction", "itemsMargin"};

// Turns one widget object into a widget tree by recursion. Each build call makes the widget,
// applies the keys of its type, then the common keys, then builds and attaches the children. Any
// structural fault throws out of the whole recursion, so no partly built tree is returned.
class Builder {
public:
    explicit Builder(const std::string& file) : m_file(file) {}

    Widget* build(const json& j, int depth, const std::string& path) {
        // The root has depth 1. Counting the outer object as JSON level 1, a widget at depth d
        // sits at level 2d, so one at kMaxDepth + 1 is at 2 * kMaxDepth + 2 and still passes the
        // check made before parsing. This line is what holds the widget limit.
        if (depth > LayoutReader::kMaxDepth)
            fail("nests deeper than " + std::to_string(LayoutReader::kMaxDepth) + " levels");
        if (!j.is_object()) fail("widget '" + path + "' must be an object");
        // Set before any getter runs, because where() and the log lines take the widget's path
        // from here.
        m_path = path;
        auto type = j.find("type");
        if (type == j.end() || !type->is_string()) fail("widget '" + path + "' has no \"type\"");
        const std::string kind = type->get<std::string>();

        // The widget kinds a layout can name: how each is made, the keys of its own, and what
        // reads them. A new kind is one row here.
        struct Kind {
            // Matched exactly, including case.
            const char* type;
            Widget* (*make)();
            const std::set<std::string>* keys;
            // Null when the type has no keys of its own. The Builder is passed in because a lambda
            // without captures is needed to convert to a plain function pointer.
            void (*apply)(Builder&, const json&, Widget*);
        };
        static const std::set<std::string> kNoKeys;
        // The static_cast in each row is valid only because make in the same row created that
        // class; keep the two together when adding or changing a row.
        static const Kind kKinds[] = {
            {"Widget", [] { return Widget::create(); }, &kNoKeys, nullptr},
            {"Panel", []() -> Widget* { return Layout::create(); }, &kPanelKeys,
             [](Builder& b, const json& j, Widget* w) { b.applyPanel(j, static_cast<Layout*>(w)); }},
            {"Button", []() -> Widget* { return Button::create(); }, &kButtonKeys,
             [](Builder& b, const json& j, Widget* w) { b.applyButton(j, static_cast<Button*>(w)); }},
            {"CheckBox", []() -> Widget* { return CheckBox::create("", ""); }, &kCheckBoxKeys,
             [](Builder& b, const json& j, Widget* w) { b.applyCheckBox(j, static_cast<CheckBox*>(w)); }},
            {"Image", []() -> Widget* { return ImageView::create(); }, &kImageKeys,
             [](Builder& b, const json& j, Widget* w) { b.applyImage(j, static_cast<ImageView*>(w)); }},
            {"Text", []() -> Widget* { return Text::create(); }, &kTextKeys,
             [](Builder& b, const json& j, Widget* w) { b.applyText(j, static_cast<Text*>(w)); }},
            {"ListView", []() -> Widget* { return ListView::create(); }, &kListKeys,
             [](Builder& b, const json& j, Widget* w) { b.applyList(j, static_cast<ListView*>(w)); }},
        };
        const Kind* found = nullptr;
        for (const Kind& k : kKinds) {
            if (kind == k.type) found = &k;
        }
        Widget* w = nullptr;
        if (found) {
            w = found->make();
        } else {
            log("LayoutReader: %s: widget '%s': unknown type '%s', kept as a plain Widget", m_file.c_str(),
                path.c_str(), kind.c_str());
            w = Widget::create();
        }
        if (!w) fail("widget '" + path + "' could not be made");

        // For an unknown type there is no key list to check against, so its special keys go
        // unreported. The common keys and the children below are still handled.
        if (found) {
            reportUnknownKeys(j, *found->keys, kind == "ListView");
            if (found->apply) found->apply(*this, j, w);
        }
        // Runs after the type's own keys, so a size, anchor or color given in the layout is set
        // last and is not overwritten by loading pictures or text.
        applyCommon(j, w);

        auto children = j.find("children");
        if (children != j.end()) {
            if (!children->is_array()) fail("widget '" + path + "': \"children\" must be an array");
            // Null for everything but a ListView, whose children must be added as list items
            // instead of plain child nodes.
            auto* list = dynamic_cast<ListView*>(w);
            for (size_t i = 0; i < children->size(); ++i) {
                const json& c = (*children)[i];
                // Used for the path in messages only: the third child of "menu", if unnamed,
                // appears as "root/menu/#2". A name of the wrong type also gets the number here,
                // and the child's own applyCommon then refuses the file.
                std::string childName = c.is_object() && c.contains("name") && c["name"].is_string()
                                            ? c["name"].get<std::string>()
                                            : "#" + std::to_string(i);
                // The child comes back complete, so its z order and tag have already been read
                // from its JSON and can be passed on to addChild below.
                Widget* child = build(c, depth + 1, path + "/" + childName);
                if (list)
                    list->pushBackCustomItem(child);
                else
                    w->addChild(child, child->getLocalZOrder(), child->getTag());
            }
            // The recursive calls left m_path at a descendant; put this widget's path back.
            m_path = path;
        }
        return w;
    }

private:
    // Being noreturn, it lets the getters go straight on after a failed check without a return of
    // their own.
    [[noreturn]] void fail(const std::string& what) { throw BadLayout{what}; }

    std::string where(const char* key) const { return "widget '" + m_path + "': \"" + key + "\""; }

    // Logs and carries on, so a misspelt key costs one setting and not the screen. A ListView also
    // accepts the panel keys, since applyList begins with applyPanel.
    void reportUnknownKeys(const json& j, const std::set<std::string>& own, bool isList) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if (kCommonKeys.count(k) || own.count(k) || (isList && kPanelKeys.count(k))) continue;
            log("LayoutReader: %s: widget '%s': unknown key '%s' ignored", m_file.c_str(), m_path.c_str(),
                k.c_str());
        }
    }

    // --- typed getters: absent -> false; present but wrong -> the whole file is refused ---

    const json* find(const json& j, const char* key) {
        // A key whose value is JSON null counts as present, so "name": null fails the type check
        // and refuses the file instead of being taken as absent. The pointer leads into the
        // document and is valid as long as that is.
        auto it = j.find(key);
        return it == j.end() ? nullptr : &*it;
    }

    // Wants exactly n numbers; shape is the wording shown in the message, such as "[x, y]". out
    // may be partly filled when an element is bad, but fail throws, so no caller goes on to use
    // it.
    bool getNumbers(const json& j, const char* key, size_t n, float* out, const char* shape) {
        const json* v = find(j, key);
        if (!v) return false;
        if (!v->is_array() || v->size() != n) fail(where(key) + " must be " + shape);
        for (size_t i = 0; i < n; ++i) {
            if (!(*v)[i].is_number()) fail(where(key) + " must be " + shape);
            out[i] = inRange((*v)[i], key);
        }
        return true;
    }

    // A finite number within the layout's range, as a float.
    float inRange(const json& v, const char* key) {
        const double d = v.get<double>();
        // Checked as a double, before narrowing to float. The isfinite test is needed as well,
        // because a comparison with NaN is false and would let it through. 16384 is accepted,
        // 16385 refused.
        if (!std::isfinite(d) || std::fabs(d) > kMaxMagnitude)
            fail(where(key) + " is out of range (" + oneLine(v.dump()) + ")");
        return static_cast<float>(d);
    }

    bool getVec2(const json& j, const char* key, Vec2& out) {
        float f[2];
        if (!getNumbers(j, key, 2, f, "[x, y]")) return false;
        out = Vec2(f[0], f[1]);
        return true;
    }

    bool getSize(const json& j, const char* key, Size& out) {
        float f[2];
        if (!getNumbers(j, key, 2, f, "[w, h]")) return false;
        // Zero is allowed, and so is 4096 exactly. The limits apply to each side: [4096, 0]
        // passes, [4097, 10] refuses the file.
        if (f[0] < 0 || f[1] < 0) fail(where(key) + " must not be negative");
        if (f[0] > kMaxExtent || f[1] > kMaxExtent)
            fail(where(key) + " is larger than " + std::to_string(int(kMaxExtent)) + " design units");
        out = Size(f[0], f[1]);
        return true;
    }

    bool getRect(const json& j, const char* key, Rect& out) {
        float f[4];
        if (!getNumbers(j, key, 4, f, "[x, y, w, h]")) return false;
        out = Rect(f[0], f[1], f[2], f[3]);
        return true;
    }

    bool getNumber(const json& j, const char* key, float& out) {
        const json* v = find(j, key);
        if (!v) return false;
        if (!v->is_number()) fail(where(key) + " must be a number");
        out = inRange(*v, key);
        return true;
    }

    bool getInt(const json& j, const char* key, int& out) {
        const json* v = find(j, key);
        if (!v) return false;
        // A number written with a fraction is a float to the parser, so 3.0 is refused too.
        if (!v->is_number_integer()) fail(where(key) + " must be an integer");
        // The parser keeps non-negative integers as unsigned and negative ones as signed, so each
        // is compared in its own type. Without this get<int> would narrow silently: 3000000000 is
        // above 2147483647 and is refused here instead of turning into some other number.
        const bool fits = v->is_number_unsigned()
                              ? v->get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                              : v->get<int64_t>() >= std::numeric_limits<int>::min() &&
                                    v->get<int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) fail(where(key) + " is out of range (" + oneLine(v->dump()) + ")");
        out = v->get<int>();
        return true;
    }

    bool getBool(const json& j, const char* key, bool& out) {
        const json* v = find(j, key);
        if (!v) return false;
        if (!v->is_boolean()) fail(where(key) + " must be true or false");
        out = v->get<bool>();
        return true;
    }

    bool getString(const json& j, const char* key, std::string& out) {
        const json* v = find(j, key);
        if (!v) return false;
        if (!v->is_string()) fail(where(key) + " must be a string");
        out = v->get<std::string>();
        return true;
    }

    bool getByte(const json& j, const char* key, uint8_t& out) {
        int i = 0;
        if (!getInt(j, key, i)) return false;
        // Tested while still an int, since the cast would turn 256 into 0.
        if (i < 0 || i > 255) fail(where(key) + " must be 0..255");
        out = static_cast<uint8_t>(i);
        return true;
    }

    bool getBytes(const json& j, const char* key, size_t n, uint8_t* out, const char* shape) {
        const json* v = find(j, key);
        if (!v) return false;
        if (!v->is_array() || v->size() != n) fail(where(key) + " must be " + shape);
        for (size_t i = 0; i < n; ++i) {
            const json& e = (*v)[i];
            // The same signed and unsigned split as in getInt: 255 passes, while 256, -1 and 1.0
            // refuse the file.
            const bool byte = e.is_number_integer() &&
                              (e.is_number_unsigned() ? e.get<uint64_t>() <= 255
                                                      : e.get<int64_t>() >= 0 && e.get<int64_t>() <= 255);
            if (!byte) fail(where(key) + " must be " + shape + " with values 0..255");
            out[i] = static_cast<uint8_t>(e.get<int>());
        }
        return true;
    }

    bool getColor3(const json& j, const char* key, Color3B& out) {
        uint8_t c[3];
        if (!getBytes(j, key, 3, c, "[r, g, b]")) return false;
        out = Color3B(c[0], c[1], c[2]);
        return true;
    }

    // A picture name, or "" when absent or missing (a missing picture is logged here, once).
    std::string picture(const json& j, const char* key) {
        std::string file;
        // An empty name means no picture and is not logged. A value that is not a string still
        // refuses the file, unlike a picture that cannot be found.
        if (!getString(j, key, file) || file.empty()) return "";
        if (!FileUtils::getInstance()->isFileExist(file)) {
            log("LayoutReader: %s: widget '%s': missing picture '%s'", m_file.c_str(), m_path.c_str(),
                file.c_str());
            return "";
        }
        return file;
    }

    // --- per type ---

    void applyPanel(const json& j, Layout* panel) {
        Color3B c;
        // Giving a color also switches the background to SOLID. An opacity alone does not, so
        // backgroundOpacity without backgroundColor leaves the background type as it was.
        if (getColor3(j, "backgroundColor", c)) {
            panel->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
            panel->setBackGroundColor(c);
        }
        uint8_t o = 255;
        if (getByte(j, "backgroundOpacity", o)) panel->setBackGroundColorOpacity(o);
        Rect insets;
        // Read ahead of the picture because both go into one call. Insets without a usable
        // backgroundImage are checked for form and then have no effect.
        getRect(j, "capInsets", insets);
        std::string bg = picture(j, "backgroundImage");
        if (!bg.empty()) panel->setBackGroundImage(bg, insets);
        bool clip = false;
        if (getBool(j, "clipping", clip)) panel->setClippingEnabled(clip);
    }

    // A list is a panel as well, so background, insets and clipping work on it in the same way.
    void applyList(const json& j, ListView* list) {
        applyPanel(j, list);
        std::string dir;
        if (getString(j, "direction", dir)) {
            if (dir == "vertical")
                list->setDirection(ListView::Direction::VERTICAL);
            else if (dir == "horizontal")
                list->setDirection(ListView::Direction::HORIZONTAL);
            else
                fail(where("direction") + " must be \"vertical\" or \"horizontal\"");
        }
        float margin = 0;
        if (getNumber(j, "itemsMargin", margin)) list->setItemsMargin(margin);
    }

    void applyButton(const json& j, Button* b) {
        // Each picture is looked up separately, so one missing state does not stop the others.
        // loadTextures is called even when all three names are empty.
        std::string normal = picture(j, "normal"), pressed = picture(j, "pressed"),
                    disabled = picture(j, "disabled");
        b->loadTextures(normal, pressed, disabled);
        float size = 0;
        if (getNumber(j, "fontSize", size)) b->setTitleFontSize(size);
        Color3B color;
        if (getColor3(j, "titleColor", color)) b->setTitleColor(color);
        std::string font, title;
        if (getString(j, "font", font)) b->setTitleFontName(font);
        if (getString(j, "title", title)) b->setTitleText(title);
        // Not a default: the setter runs only if the key is present, so an absent key leaves the
        // button as it was created. The starting values of size and color above work the same way.
        bool zoom = true;
        if (getBool(j, "pressedAction", zoom)) b->setPressedActionEnabled(zoom);
    }

    void applyCheckBox(const json& j, CheckBox* box) {
        // C++ does not fix the order in which the two arguments are evaluated, so if both pictures
        // are missing their log lines can come in either order.
        box->loadTextures(picture(j, "background"), picture(j, "cross"));
        bool selected = false;
        if (getBool(j, "selected", selected)) box->setSelected(selected);
    }

    void applyImage(const json& j, ImageView* image) {
        bool nine = false;
        // The result is ignored because an absent key should simply mean false. The insets matter
        // only together with scale9; on their own they are checked and then dropped.
        getBool(j, "scale9", nine);
        Rect insets;
        getRect(j, "capInsets", insets);
        // Scale9 mode and its insets are set before the picture is loaded.
        if (nine) image->setScale9Enabled(true, insets);
        std::string file = picture(j, "file");
        if (!file.empty()) image->loadTexture(file);
    }

    void applyText(const json& j, Text* t) {
        float size = 0;
        if (getNumber(j, "fontSize", size)) t->setFontSize(size);
        uint8_t c[4];
        // Four values here, alpha included, while titleColor and the common color take three;
        // [255, 255, 255] refuses the file.
        if (getBytes(j, "textColor", 4, c, "[r, g, b, a]")) t->setTextColor(Color4B(c[0], c[1], c[2], c[3]));
        Size area;
        if (getSize(j, "areaSize", area)) t->setTextAreaSize(area);
        std::string align;
        // An unknown word refuses the file instead of falling back to a default. The numbers run
        // left, center, right as 0, 1, 2 and, for vAlign, top, center, bottom in the same way.
        if (getString(j, "hAlign", align)) {
            if (align == "left")
                t->setTextHorizontalAlignment(0);
            else if (align == "center")
                t->setTextHorizontalAlignment(1);
            else if (align == "right")
                t->setTextHorizontalAlignment(2);
            else
                fail(where("hAlign") + " must be \"left\", \"center\" or \"right\"");
        }
        if (getString(j, "vAlign", align)) {
            if (align == "top")
                t->setTextVerticalAlignment(0);
            else if (align == "center")
                t->setTextVerticalAlignment(1);
            else if (align == "bottom")
                t->setTextVerticalAlignment(2);
            else
                fail(where("vAlign") + " must be \"top\", \"center\" or \"bottom\"");
        }
        std::string text, font;
        if (getString(j, "text", text)) t->setString(text);
        if (getString(j, "font", font)) t->setFontName(font);
    }

    // The locals are shared between keys, which works because a getter writes its output only when
    // it returns true and the setter runs only then. A tag therefore cannot leak into z when z is
    // absent.
    void applyCommon(const json& j, Widget* w) {
        std::string name;
        if (getString(j, "name", name)) w->setName(name);
        int i = 0;
        if (getInt(j, "tag", i)) w->setTag(i);
        if (getInt(j, "z", i)) w->setLocalZOrder(i);
        Vec2 v;
        if (getVec2(j, "anchor", v)) w->setAnchorPoint(v);
        Size s;
        if (getSize(j, "size", s)) w->setContentSize(s);
        // If both size and sizePercent are given, the percent form comes second and the size type
        // ends as PERCENT. The same goes for position and positionPercent.
        if (getVec2(j, "sizePercent", v)) {
            w->setSizeType(Widget::SizeType::PERCENT);
            w->setSizePercent(v);
        }
        if (getVec2(j, "position", v)) w->setPosition(v);
        if (getVec2(j, "positionPercent", v)) {
            w->setPositionType(Widget::PositionType::PERCENT);
            w->setPositionPercent(v);
        }
        // Takes one number for both axes or an [x, y] pair. Anything else, such as a string, falls
        // to getVec2, whose shape check refuses the file.
        if (const json* scale = find(j, "scale")) {
            if (scale->is_number()) {
                w->setScale(inRange(*scale, "scale"));
            } else if (getVec2(j, "scale", v)) {
                w->setScale(v.x, v.y);
            }
        }
        float f = 0;
        if (getNumber(j, "rotation", f)) w->setRotation(f);
        bool b = false;
        if (getBool(j, "visible", b)) w->setVisible(b);
        if (getBool(j, "touchEnabled", b)) w->setTouchEnabled(b);
        if (getBool(j, "enabled", b)) w->setEnabled(b);
        uint8_t o = 255;
        if (getByte(j, "opacity", o)) w->setOpacity(o);
        Color3B c;
        if (getColor3(j, "color", c)) w->setColor(c);
        float m[4];
        // The order in the file is left, top, right, bottom, which is not the order CSS uses.
        if (getNumbers(j, "margin", 4, m, "[left, top, right, bottom]")) {
            Margin margin;
            margin.left = m[0];
            margin.top = m[1];
            margin.right = m[2];
            margin.bottom = m[3];
            w->setLayoutMargin(margin);
        }
    }

    // A reference, not a copy: the string given to the constructor must outlive the Builder. In
    // widgetFromJsonString it is a parameter of the same call.
    const std::string& m_file;
    // Path of the widget being read, for messages only.
    std::string m_path;
};

}  // namespace

// Finds and reads the file, then leaves the rest to widgetFromJsonString. Returns null after a log
// line when the file cannot be found, is too large or cannot be read.
Widget* LayoutReader::widgetFromJsonFile(const std::string& file) {
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(file);
    if (full.empty()) {
        log("LayoutReader: cannot find layout %s", file.c_str());
        return nullptr;
    }
    // With an error_code, file_size reports failure instead of throwing. A failure skips the size
    // message and ends in the "cannot read" branch below, without trying to read.
    std::error_code ec;
    auto bytes = std::filesystem::file_size(full, ec);
    if (!ec && bytes > kMaxFileBytes) {
        log("LayoutReader: layout %s is larger than %zu bytes", file.c_str(), kMaxFileBytes);
        return nullptr;
    }
    std::vector<uint8_t> data;
    // The limit is passed on to the read too, as the file could have grown since its size was
    // taken.
    if (ec || !fu->getData(file, data, kMaxFileBytes)) {
        log("LayoutReader: cannot read layout %s", file.c_str());
        return nullptr;
    }
    return widgetFromJsonString(std::string(data.begin(), data.end()), file);
}

// Checks size, nesting, syntax, version and root in that order, and each failure logs one line and
// returns null. The widget returned is autoreleased, so the caller must retain it or add it to a
// parent to keep it.
Widget* LayoutReader::widgetFromJsonString(const std::string& text, const std::string& nameForLog) {
    const char* file = nameForLog.c_str();
    // Repeated here because this method can be called directly with text that never came from a
    // file.
    if (text.size() > kMaxFileBytes) {
        log("LayoutReader: layout %s is larger than %zu bytes", file, kMaxFileBytes);
        return nullptr;
    }
    // Tests against the JSON limit but names the widget limit in the message, as that is the
    // number a layout's writer can count.
    if (jsonNestsDeeperThan(text, kMaxJsonDepth)) {
        log("LayoutReader: %s: nests deeper than %d levels", file, kMaxDepth);
        return nullptr;
    }
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        log("LayoutReader: %s is not valid JSON: %s", file, oneLine(e.what()).c_str());
        return nullptr;
    }
    if (!doc.is_object()) {
        log("LayoutReader: %s: the file must hold an object with \"root\"", file);
        return nullptr;
    }
    auto version = doc.find("version");
    // A layout without a version is accepted. When present it must be the integer 1; "1" and 1.0
    // are both refused.
    if (version != doc.end() && (!version->is_number_integer() || version->get<int>() != kFormatVersion)) {
        log("LayoutReader: %s: unsupported \"version\" %s (expected %d)", file,
            oneLine(version->dump()).c_str(), kFormatVersion);
        return nullptr;
    }
    auto root = doc.find("root");
    if (root == doc.end() || !root->is_object()) {
        log("LayoutReader: %s: \"root\" must be a widget object", file);
        return nullptr;
    }
    try {
        Builder builder(nameForLog);
        // Serves only as the start of the path in messages; applyCommon sets the real name later,
        // and refuses one that is not a string.
        std::string rootName = root->contains("name") && (*root)["name"].is_string()
                                   ? (*root)["name"].get<std::string>()
                                   : "root";
        // Widgets are autoreleased as they are made, so a refused file leaks nothing.
        return builder.build(*root, 1, rootName);
    } catch (const BadLayout& bad) {
        log("LayoutReader: %s: %s", file, bad.what.c_str());
    } catch (const json::exception& e) {
        log("LayoutReader: %s: %s", file, oneLine(e.what()).c_str());
    }
    return nullptr;
}

}  // namespace ui
}  // namespace stage
