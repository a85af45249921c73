// The framework's generic title screen: a layout with play / more-games buttons and a music
// check box, a background picture, the sound toggle and the exit question on the back key.
// The game's home screen (HomeLayer) builds on it.
#pragma once

#include <memory>
#include <string>

#include "CFSystemFunction.h"
#include "framework/LayerBase.h"

enum TAG_HOME_LAYER {
    kHomeTagPlay = 0x101,   // 257
    kHomeTagMore = 0x102,   // 258
    kHomeTagMusic = 0x106,  // 262
};

class HomeLayerBase : public LayerBase {
public:
    static constexpr const char* kPlayButton = "home_btn_play";
    static constexpr const char* kMoreButton = "home_btn_more";
    static constexpr const char* kMusicCheckBox = "home_btn_music";
    static constexpr int kExitDialogZOrder = 9909;

    // Loads the layout, binds the buttons and the music check box. False when the layout
    // cannot be read.
    virtual bool initWithStudio(const std::string& layoutPath);
    // Common button dispatch (ended phase only): "more" opens the platform's page.
    virtual void onUIButtonClicked(stage::Ref* sender, stage::ui::TouchEventType type);
    bool onKeyReleased() override;
    void onNegativeClicked(stage::Node* dialog) override;
    void onPositiveClicked(stage::Node* dialog) override;

    stage::ui::Widget* getStudioRoot() const { return m_pStudioRoot; }
    stage::ui::CheckBox* getMusicCheckBox() const { return m_pMusicCheckBox; }
    // The exit dialog open on the home screen, or null.
    static kids::KDDialog* getExitDialog();

protected:
    HomeLayerBase();
    ~HomeLayerBase() override;
    // Selected means muted.
    void syncMusicCheckBox();
    void bindButton(const std::string& name, int tag);

    std::unique_ptr<CFSystemFunction> m_pSystemFunction;
    stage::Sprite* m_pBackground = nullptr;      // child
    stage::ui::Widget* m_pStudioRoot = nullptr;  // child
    stage::ui::CheckBox* m_pMusicCheckBox = nullptr;
};
