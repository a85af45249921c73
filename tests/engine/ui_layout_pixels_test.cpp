// What a layout's panels draw: their background colours, with pixels.
#include <gtest/gtest.h>

#include "support/headless.h"

namespace {

using namespace stage;
using namespace stage::ui;

// Builds nested panels from inline JSON, draws one frame and samples a pixel in each panel and one
// outside.
class LayoutReaderTest : public test_support::HeadlessTest {};

TEST_F(LayoutReaderTest, PanelBackgroundColourIsDrawn) {
    Widget* root = LayoutReader::widgetFromJsonString(
        R"({"root": {"type": "Panel", "size": [100, 100], "position": [50, 50],
            "backgroundColor": [0, 0, 255], "children": [
              {"type": "Panel", "size": [20, 20], "position": [10, 10],
               "backgroundColor": [255, 255, 0], "backgroundOpacity": 255}]}})",
        "inline");
    ASSERT_NE(root, nullptr);
    scene()->addChild(root);
    step();
    // Positions are lower-left corners: the root covers 50..150 and the child 60..80 on both axes.
    // So 100 hits only the root, 65 the child, and x = 160 the bare background.
    test_support::expectColorNear(readPixel(100, 100), Color4B(0, 0, 255, 255));
    test_support::expectColorNear(readPixel(65, 65), Color4B(255, 255, 0, 255));
    test_support::expectColorNear(readPixel(160, 100), Color4B(0, 0, 0, 255));
}

}  // namespace
