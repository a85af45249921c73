// Helpers shared by the application-shell tests: the display metrics of the fixture's frame, a
// small popup layout and plain pictures written into a test's scratch folder, and a dialog
// delegate that records what it hears.
#pragma once

#include <string>
#include <vector>

#include "Depends/extend/KDDialog.h"
#include "framework/DisplayMetrics.h"
#include "stage.h"
#include "support/pictures.h"

namespace shell_test {

// The metrics the launch would compute for this frame (the fixture's view has a 640 x 960
// design resolution, so the design frame and the screen coincide at 640 x 960).
inline void useMetricsFor(const stage::Size& frame) {
    pavoFramework::applyDisplayMetrics(pavoFramework::computeDisplayMetrics(
        frame, stage::Size(640, 960), false, stage::TargetPlatform::LINUX, 0));
}

// A popup in the shape the game's layout has: a full-screen root that takes touches, the
// question "text1" and the two buttons, all in design coordinates.
constexpr float kYesX = 200, kNoX = 440, kButtonsY = 400, kTextX = 320, kTextY = 560;

inline std::string writePopupLayout(const std::string& folder) {
    const std::string path = folder + "popup_test.json";
    const std::string json = R"({
  "version": 1,
  "root": { "type": "Panel", "name": "popup", "size": [640, 960], "touchEnabled": true,
    "children": [
      { "type": "Text", "name": "text1", "position": [320, 560], "text": "", "fontSize": 30 },
      { "type": "Button", "name": "popup_btn_yes", "position": [200, 400], "size": [160, 80] },
      { "type": "Button", "name": "popup_btn_no", "position": [440, 400], "size": [160, 80] }
    ] }
})";
    stage::FileUtils::getInstance()->writeFileAtomically(path, json);
    return path;
}

// A PNG of one colour, w x h, at folder + name. Returns the full path.
inline std::string writePicture(const std::string& folder, const std::string& name, int w, int h,
                                stage::Color4B color) {
    const std::string path = folder + name;
    test_support::writeSolidPng(path, w, h, color);
    return path;
}

struct RecordingDelegate : kids::KDDialogDelegate {
    std::vector<std::string> events;
    void onNegativeClicked(stage::Node*) override { events.push_back("negative"); }
    void onPositiveClicked(stage::Node*) override { events.push_back("positive"); }
    void onDialogDismiss() override { events.push_back("dismiss"); }
};

// The dialogs (KDDialog children) of a node.
inline std::vector<kids::KDDialog*> dialogsOf(stage::Node* parent) {
    std::vector<kids::KDDialog*> found;
    for (stage::Node* child : parent->getChildren()) {
        if (auto* d = dynamic_cast<kids::KDDialog*>(child)) found.push_back(d);
    }
    return found;
}

// The running scene's first child of type T, or null.
template <typename T>
T* runningLayer() {
    stage::Scene* running = stage::Director::getInstance()->getRunningScene();
    if (!running) return nullptr;
    for (stage::Node* child : running->getChildren()) {
        if (T* layer = dynamic_cast<T*>(child)) return layer;
    }
    return nullptr;
}

// Restores the dialog statics a test changes.
struct DialogDefaults {
    int initType = kids::KDDialog::DefaultInitType;
    std::string json = kids::KDDialog::m_strStudioJsonPath;
    std::string bg = kids::KDDialog::m_strResBg;
    std::string btn = kids::KDDialog::m_strResBtn;
    ~DialogDefaults() {
        kids::KDDialog::DefaultInitType = initType;
        kids::KDDialog::m_strStudioJsonPath = json;
        kids::KDDialog::m_strResBg = bg;
        kids::KDDialog::m_strResBtn = btn;
    }
};

}  // namespace shell_test
