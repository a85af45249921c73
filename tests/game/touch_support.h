// Shared bits of the touch-sprite, decoration, hand and wheel tests: small one-colour pictures
// written into the test's scratch folder, and a delegate that writes down every report it gets.
#pragma once

#include <string>
#include <vector>

#include "Depends/extend/KDTargetRectSprite.h"
#include "stage.h"
#include "support/pictures.h"

namespace touch_test {

// A w x h picture of one colour, saved as PNG into `dir`; returns its full path.
inline std::string makePicture(const std::string& dir, const std::string& name, int w, int h,
                               stage::Color4B color = stage::Color4B(255, 0, 0, 255)) {
    const std::string path = dir + name + ".png";
    test_support::writeSolidPng(path, w, h, color);
    return path;
}

// Every report as a short word, in arrival order ("began", "cancel:null", "in:1", ...).
class Recorder : public kids::KDTargetRectSpriteDelegate {
public:
    std::vector<std::string> events;
    std::vector<kids::KDTargetRectSpriteParam> params;

    void itemTouchDidBegan(kids::KDBaseSprite*, stage::Touch*) override { events.push_back("began"); }
    void itemTouchDidMoved(kids::KDBaseSprite*, stage::Touch*) override { events.push_back("moved"); }
    void itemTouchDidEnded(kids::KDBaseSprite*, stage::Touch*) override { events.push_back("ended"); }
    void itemTouchDidCancel(kids::KDBaseSprite*, stage::Touch* touch) override {
        events.push_back(touch ? "cancel" : "cancel:null");
    }
    void onItemBackToStartLocation(kids::KDSprite*) override { events.push_back("back"); }
    void onItemClicked(kids::KDSprite*) override { events.push_back("clicked"); }
    void onItemBecomeActive(kids::KDSprite*) override { events.push_back("active"); }
    void onItemDidMovedInTarget(kids::KDTargetRectSprite*, int index,
                                kids::KDTargetRectSpriteParam param) override {
        events.push_back("in:" + std::to_string(index));
        params.push_back(param);
    }
    void onItemDidMovedOutTarget(kids::KDTargetRectSprite*, int index) override {
        events.push_back("out:" + std::to_string(index));
    }
    void onItemDidEndedInTarget(kids::KDTargetRectSprite*, int index) override {
        events.push_back("endedIn:" + std::to_string(index));
    }
    void onItemDidEndedInNoneOfTarget(kids::KDTargetRectSprite*) override { events.push_back("endedInNone"); }

    int count(const std::string& word) const {
        int n = 0;
        for (const auto& e : events) n += e == word ? 1 : 0;
        return n;
    }
    // The reports without the touch phases, for tests about clicks and targets only.
    std::vector<std::string> without(const std::vector<std::string>& words) const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            bool skip = false;
            for (const auto& w : words) skip = skip || e == w;
            if (!skip) out.push_back(e);
        }
        return out;
    }
};

}  // namespace touch_test
