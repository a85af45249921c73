// Builds a widget tree from a JSON layout file (docs/layout-format.md). Pictures named in the
// layout are resolved through FileUtils. An unreadable, oversized, too deeply nested or
// malformed file logs one line naming the file and gives null; an unknown widget kind or a
// missing picture logs one line and the rest of the tree is still built.
#pragma once

#include <string>

namespace stage {
namespace ui {

class Widget;

class LayoutReader {
public:
    static constexpr size_t kMaxFileBytes = 4u * 1024 * 1024;
    static constexpr int kMaxDepth = 64;
    // Returns an autoreleased root widget, or null.
    static Widget* widgetFromJsonFile(const std::string& file);
    static Widget* widgetFromJsonString(const std::string& json, const std::string& nameForLog);
};

}  // namespace ui
}  // namespace stage
