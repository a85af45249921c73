// Pictures for the panel and workspace tests: plain one-colour PNGs written under the test's
// scratch folder at the relative names the game asks for, with that folder searched first.
#pragma once

#include <string>
#include <vector>

#include "stage.h"
#include "support/pictures.h"

namespace item_test {

// Puts `root` in front of the search folders, so pictures written there win.
inline void searchFirst(const std::string& root) {
    stage::FileUtils::getInstance()->addSearchPath(root, true);
}

// A w x h picture at root + name (folders are made as needed).
inline void writePicture(const std::string& root, const std::string& name, int w, int h,
                         stage::Color4B color = stage::Color4B(200, 120, 220, 255)) {
    test_support::writeSolidPng(root + name, w, h, color);
}

inline bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The file a sprite shows ("" for none).
inline std::string pictureOf(const stage::Node* node) {
    auto* sprite = dynamic_cast<const stage::Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
}

// The world point at the middle of a node's rectangle.
inline stage::Vec2 centreOf(const stage::Node* node) {
    const stage::Size& s = node->getContentSize();
    return node->convertToWorldSpace(stage::Vec2(s.width / 2, s.height / 2));
}

}  // namespace item_test
