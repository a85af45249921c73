// The title screen: background, play, more games and the music toggle. It plays the home music,
// says the game's name on the first entry of the process, and starts the make screen on play.
#pragma once

#include "framework/HomeLayerBase.h"

class HomeLayer : public HomeLayerBase {
public:
    static constexpr const char* kLayoutFile = "config/home.json";
    static constexpr const char* kGalleryButton = "home_btn_gallery";
    static constexpr int kHomeTagGallery = 0x107;
    static stage::Scene* scene();
    static HomeLayer* create();
    bool init() override;
    void onEnter() override;
    void onUIButtonClicked(stage::Ref* sender, stage::ui::TouchEventType type) override;
    // Whether the next entry is the first of the process (tests reset it).
    static bool isFirstEntry();
    static void setFirstEntry(bool first);

protected:
    HomeLayer() = default;
};
