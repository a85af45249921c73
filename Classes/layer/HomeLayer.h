// The title screen: background, play, more games and the music toggle. It plays the home music,
// says the game's name on the first entry of the process, and starts the make screen on play.
#pragma once

#include "framework/HomeLayerBase.h"
#include "framework/PicturesWhileCovered.h"

class HomeLayer : public HomeLayerBase {
public:
    static constexpr const char* kLayoutFile = "config/home.json";
    // Shown while a makeover is saved: starts a new one after the reset question. (Play then
    // continues the saved one.)
    static constexpr const char* kNewButton = "home_btn_new";
    static constexpr const char* kNewPicture = "config/studio_ui/home/btn_new.png";
    static constexpr int kNewTag = 0x108;
    static constexpr const char* kNewDialog = "new_makeover";
    static constexpr const char* kGalleryButton = "home_btn_gallery";
    static constexpr int kHomeTagGallery = 0x107;
    static stage::Scene* scene();
    static HomeLayer* create();
    bool init() override;
    void onEnter() override;
    // Covered by the make screen: the background goes until the home screen shows again.
    void onExit() override;
    void onUIButtonClicked(stage::Ref* sender, stage::ui::TouchEventType type) override;
    void onNegativeClicked(stage::Node* dialog) override;
    void onPositiveClicked(stage::Node* dialog) override;
    stage::ui::Button* getNewButton() const { return m_pNewButton; }
    // Whether the next entry is the first of the process (tests reset it).
    static bool isFirstEntry();
    static void setFirstEntry(bool first);

protected:
    HomeLayer() = default;
    // The new-makeover button shows exactly while a makeover is saved.
    void refreshNewButton();
    // Pushes a make screen: the saved makeover when `resume` and one can be read, else a new one.
    void startMakeover(bool resume);

    stage::ui::Button* m_pNewButton = nullptr;  // child of the layout root
    PicturesWhileCovered m_covered;
};
