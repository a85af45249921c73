// The layout reader on small layout files written by the tests. (What a panel draws is in
// engine/ui_layout_pixels_test.cpp.)
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/headless.h"

namespace {

using namespace stage;
using namespace stage::ui;

// Writes small JSON layouts into the scratch directory, has LayoutReader load them, and checks
// both the widgets that come back and the lines that were logged. The tests share two things: a 40
// by 20 picture, whose path is spliced into the layouts and whose size turns up in the
// expectations, and the log, which has to be empty before a load whose lines are counted. A faulty
// file must give null and one line. A missing picture, an unknown type or an unknown key costs a
// line each, but the rest of the tree is still built.
class LayoutReaderTest : public test_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        pic = picture("pic.png", 40, 20);
        // Cleared last, so that nothing logged while the engine starts or the picture is made
        // counts towards a test's lines.
        clearLog();
    }

    // Saves an opaque white picture, every byte being 255, and returns its path. The image is
    // created with new, so the reference is given back here once the file is saved.
    std::string picture(const std::string& name, int w, int h) {
        std::vector<uint8_t> px(size_t(w) * h * 4, 255);
        Image* image = new Image();
        EXPECT_TRUE(image->initWithRawData(px.data(), w, h, false));
        std::string path = scratchDir() + name;
        EXPECT_TRUE(image->saveToFile(path));
        image->release();
        return path;
    }

    std::string write(const std::string& name, const std::string& text) {
        std::string path = scratchDir() + name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the reader opens it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Gives back just what the reader returned, null included, so a test has to assert on it
    // before using the widget. Loading the same name again overwrites the earlier file.
    Widget* load(const std::string& name, const std::string& text) {
        return LayoutReader::widgetFromJsonFile(write(name, text));
    }

    // A file of nested Widgets, `levels` deep counting the root.
    static std::string nested(int levels) {
        // The opening text grows to the right and the closing text to the left, so the brackets
        // pair up. With 2 levels, w0 opens a children list holding w1, and the close becomes
        // "}]}". The innermost widget has no children key. At least one level is needed for the
        // result to be valid JSON.
        std::string open, close;
        for (int i = 0; i < levels; ++i) {
            open += R"({"type":"Widget","name":"w)" + std::to_string(i) + R"(")";
            if (i + 1 < levels) open += R"(,"children":[)";
            close = (i + 1 < levels ? "]}" : "}") + close;
        }
        return R"({"version":1,"root":)" + open + close + "}";
    }

    std::string pic;
};

TEST_F(LayoutReaderTest, BuildsTheWidgetTree) {
    // The picture's path goes between the raw string pieces unescaped, so it must not contain a
    // quote or a backslash.
    const std::string json = R"({
      "version": 1,
      "root": { "type": "Panel", "name": "root", "size": [640, 960], "children": [
        { "type": "Button", "name": "btn_play", "position": [320, 480], "tag": 257, "z": 3,
          "normal": ")" + pic +
                             R"(", "pressedAction": false },
        { "type": "CheckBox", "name": "music", "positionPercent": [0.9, 0.1],
          "background": ")" + pic +
                             R"(", "cross": ")" + pic + R"(", "selected": true },
        { "type": "Image", "name": "logo", "file": ")" +
                             pic + R"(", "size": [80, 40],
          "anchor": [0, 1], "position": [10, 950], "opacity": 128, "color": [255, 0, 0] },
        { "type": "Text", "name": "caption", "text": "Hello" },
        { "type": "ListView", "name": "list", "size": [200, 300], "direction": "horizontal",
          "itemsMargin": 5, "children": [
            { "type": "Image", "name": "item0", "file": ")" +
                             pic + R"(", "margin": [3, 0, 0, 0] },
            { "type": "Image", "name": "item1", "file": ")" +
                             pic + R"(" } ] },
        { "type": "Panel", "name": "sub", "visible": false, "touchEnabled": true,
          "scale": [2, 0.5], "rotation": 30, "children": [ { "type": "Widget", "name": "deep" } ] }
      ] }
    })";
    Widget* root = load("good.json", json);
    ASSERT_NE(root, nullptr);
    // The message is evaluated only when the expectation fails, that is when there is a line, so
    // front() is not called on an empty list.
    EXPECT_TRUE(logLines().empty()) << logLines().front();
    EXPECT_NE(dynamic_cast<Layout*>(root), nullptr);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0)) << "panels sit on their corner";
    EXPECT_EQ(root->getContentSize(), Size(640, 960));
    EXPECT_FALSE(root->isTouchEnabled());

    auto* play = dynamic_cast<Button*>(seekWidgetByName(root, "btn_play"));
    // The cast gives null both for a missing name and for a widget of another class. Asserting
    // here stops the test before the pointer is used.
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getContentSize(), Size(40, 20)) << "the picture's size";
    EXPECT_EQ(play->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(play->getPosition(), Vec2(320, 480));
    EXPECT_EQ(play->getTag(), 257);
    EXPECT_EQ(play->getLocalZOrder(), 3);
    EXPECT_TRUE(play->isTouchEnabled());

    auto* music = dynamic_cast<CheckBox*>(seekWidgetByName(root, "music"));
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isSelected());
    EXPECT_EQ(music->getPositionType(), Widget::PositionType::PERCENT);
    // The percentages are taken of the parent's 640 by 960: 0.9 * 640 = 576 and 0.1 * 960 = 96.
    EXPECT_EQ(music->getPosition(), Vec2(576, 96));

    auto* logo = dynamic_cast<ImageView*>(seekWidgetByName(root, "logo"));
    ASSERT_NE(logo, nullptr);
    // A size given in the layout wins over the picture's own 40 by 20.
    EXPECT_EQ(logo->getContentSize(), Size(80, 40));
    EXPECT_EQ(logo->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(logo->getOpacity(), 128);
    EXPECT_EQ(logo->getColor(), Color3B(255, 0, 0));

    auto* caption = dynamic_cast<Text*>(seekWidgetByName(root, "caption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), "Hello");

    auto* list = dynamic_cast<ListView*>(seekWidgetByName(root, "list"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getDirection(), ListView::Direction::HORIZONTAL);
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 5);
    EXPECT_EQ(list->getItems()[1]->getName(), "item1");
    EXPECT_FLOAT_EQ(list->getItems()[0]->getLayoutMargin().left, 3);
    // The layout does not mention touch for the list, so this is the type's default, unlike the
    // root panel, which stays off.
    EXPECT_TRUE(list->isTouchEnabled());
    // Left margin 3, the first item's width 40 and the items' margin 5 put the second item at 48.
    // No frame is stepped before this, so the list has to be laid out by the time the box is read.
    EXPECT_FLOAT_EQ(list->getItems()[1]->getBoundingBox().getMinX(), 3 + 40 + 5);

    Node* sub = seekWidgetByName(root, "sub");
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->isVisible());
    EXPECT_TRUE(static_cast<Widget*>(sub)->isTouchEnabled());
    EXPECT_FLOAT_EQ(sub->getScaleX(), 2);
    EXPECT_FLOAT_EQ(sub->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(sub->getRotation(), 30);
    EXPECT_NE(seekWidgetByName(root, "deep"), nullptr);

    // What the reader made works under a finger.
    int ended = 0;
    // Adds 1 for an ENDED event and 0 for other types, so one tap must come out as exactly 1.
    play->addTouchEventListener([&](Ref*, TouchEventType t) { ended += t == TouchEventType::ENDED; });
    scene()->addChild(root);
    tap(320, 480);
    EXPECT_EQ(ended, 1);
}

TEST_F(LayoutReaderTest, MalformedFilesGiveNullAndOneLineNamingTheFile) {
    // The version may be left out, as later tests do, so entries without one are refused for their
    // other fault. The last two numbers check that the range is tested before narrowing: in 32
    // bits, 4294967296 would wrap to 0 and 4294967551 to 255, both of which would pass as ordinary
    // values.
    const char* bad[] = {
        "{ \"root\": { \"type\": \"Panel\" ",
        "[1, 2]",
        R"({"version": 2, "root": {"type": "Panel"}})",
        R"({"root": 5})",
        R"({"root": {"name": "no type"}})",
        R"({"root": {"type": "Panel", "position": "left"}})",
        R"({"root": {"type": "Panel", "position": [1, 2, 3]}})",
        R"({"root": {"type": "Panel", "color": [300, 0, 0]}})",
        R"({"root": {"type": "Panel", "size": [-5, 10]}})",
        R"({"root": {"type": "Panel", "children": {}}})",
        R"({"root": {"type": "Panel", "children": [{"type": "Button", "tag": "one"}]}})",
        R"({"root": {"type": "ListView", "direction": "diagonal"}})",
        R"({"root": {"type": "Text", "hAlign": "middle"}})",
        // Numbers a layout never holds: past float, far outside any screen, or a text area that
        // would need a texture of gigabytes.
        R"({"root": {"type": "Text", "areaSize": [3.3e84, 210]}})",
        R"({"root": {"type": "Text", "areaSize": [30000, 30000]}})",
        R"({"root": {"type": "Panel", "position": [1e300, 0]}})",
        R"({"root": {"type": "Panel", "position": [0, -17000]}})",
        R"({"root": {"type": "Panel", "scale": 1e39}})",
        R"({"root": {"type": "Panel", "rotation": -1e20}})",
        R"({"root": {"type": "Text", "fontSize": 1e10}})",
        R"({"root": {"type": "Panel", "tag": 4294967296}})",
        R"({"root": {"type": "Panel", "opacity": 4294967551}})",
        "",
    };
    int n = 0;
    for (const char* text : bad) {
        clearLog();
        // A file name of its own for each entry lets the log check tell which file a line is
        // about.
        const std::string name = "bad_" + std::to_string(n++) + ".json";
        EXPECT_EQ(load(name, text), nullptr) << text;
        EXPECT_EQ(logLines().size(), 1u) << text;
        // Together with the count above, this proves that the single line is the one naming the
        // file.
        EXPECT_EQ(countLogged(name), 1) << text;
    }
}

TEST_F(LayoutReaderTest, NestingIsCapped) {
    // The limit itself is still allowed and one level more is refused; the root counts as the
    // first level.
    EXPECT_NE(load("deep_ok.json", nested(LayoutReader::kMaxDepth)), nullptr);
    EXPECT_TRUE(logLines().empty());

    EXPECT_EQ(load("deep_bad.json", nested(LayoutReader::kMaxDepth + 1)), nullptr);
    EXPECT_EQ(countLogged("deep_bad.json"), 1);

    clearLog();
    // Depth made of plain arrays instead of widgets. Code that recursed once per bracket could run
    // out of stack here, which would end the whole test program rather than give null.
    std::string brackets = R"({"root":)" + std::string(200000, '[') + std::string(200000, ']') + "}";
    EXPECT_EQ(load("brackets.json", brackets), nullptr);
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_EQ(countLogged("brackets.json"), 1);
}

TEST_F(LayoutReaderTest, UnreadableFilesGiveNullAndOneLine) {
    // Calls the reader directly, because load() would create the file first.
    EXPECT_EQ(LayoutReader::widgetFromJsonFile(scratchDir() + "absent.json"), nullptr);
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_EQ(countLogged("absent.json"), 1);

    clearLog();
    // Spaces after the closing brace are valid JSON and the layout itself is fine, so size is the
    // only reason to refuse this file.
    std::string huge = R"({"root": {"type": "Panel"}})" + std::string(LayoutReader::kMaxFileBytes, ' ');
    EXPECT_EQ(load("huge.json", huge), nullptr);
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_EQ(countLogged("huge.json"), 1);
}

TEST_F(LayoutReaderTest, MissingPictureIsLoggedAndTheRestIsBuilt) {
    Widget* root = load("nopic.json", R"({"root": {"type": "Panel", "children": [
        {"type": "Button", "name": "b", "normal": "nowhere/missing.png", "size": [50, 50]},
        {"type": "Image", "name": "ok", "file": ")" +
                                          pic + R"("}]}})");
    ASSERT_NE(root, nullptr);
    // One line in all, and both names are found once, so the same line names the picture and the
    // layout that asked for it.
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_EQ(countLogged("missing.png"), 1);
    EXPECT_EQ(countLogged("nopic.json"), 1);
    Node* b = seekWidgetByName(root, "b");
    ASSERT_NE(b, nullptr);
    // With no picture to measure, the size has to come from the layout.
    EXPECT_EQ(b->getContentSize(), Size(50, 50));
    Node* ok = seekWidgetByName(root, "ok");
    ASSERT_NE(ok, nullptr);
    // The sibling after the failed button still loads its picture and takes its size.
    EXPECT_EQ(ok->getContentSize(), Size(40, 20));
}

TEST_F(LayoutReaderTest, UnknownTypesAndKeysAreLoggedAndKept) {
    Widget* root = load("unknown.json", R"({"root": {"type": "Panel", "children": [
        {"type": "Slider", "name": "odd", "children": [{"type": "Widget", "name": "inside"}]},
        {"type": "Image", "name": "img", "flavour": "lemon"}]}})");
    ASSERT_NE(root, nullptr);
    // One line for the type and one for the key; the child inside the unknown type adds none.
    EXPECT_EQ(logLines().size(), 2u);
    EXPECT_EQ(countLogged("Slider"), 1);
    EXPECT_EQ(countLogged("flavour"), 1);
    EXPECT_NE(seekWidgetByName(root, "odd"), nullptr);
    EXPECT_NE(seekWidgetByName(root, "inside"), nullptr) << "children of an unknown type survive";
}

}  // namespace
