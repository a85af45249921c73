// The last screen of a makeover: the finished hand over one of four backgrounds with a burst of
// stars. The player can change the background, save a photo of the screen (without the
// buttons) into the album, go back to the hand, or go home.
#pragma once

#include "framework/StudioLayer.h"

class ShareLayer : public StudioLayer {
public:
    static constexpr const char* kLayoutFile = "config/share.json";
    static constexpr const char* kAlbumName = "Glimmerly";
    static constexpr int kDialogTag = 9999;
    static constexpr int kHomeDialogZOrder = 400;
    static constexpr int kSaveDialogZOrder = 9909;
    static constexpr int kBackgroundCount = 4;

    // The canvas holds the hand; the screen shows it at the screen centre and owns it.
    static ShareLayer* create(stage::RenderTexture* handCanvas);
    virtual bool initWithCanvas(stage::RenderTexture* handCanvas);
    // A new scene holding this screen.
    stage::Scene* createScene();

    void onEnter() override;
    void onExit() override;
    void onUIButtonClicked(stage::Ref* sender, stage::ui::TouchEventType type) override;
    bool onKeyReleased() override;
    void onPositiveClicked(stage::Node* dialog) override;
    void onNegativeClicked(stage::Node* dialog) override;

    bool isReady() const { return m_bReady; }
    // The process-wide background counter (never reset; tests read it).
    static int getBackgroundCounter();

protected:
    ShareLayer() = default;
    void savePhoto();
    void onSaved(bool success);
    bool isDialogOpen() const { return getChildByTag(kDialogTag) != nullptr; }

    bool m_bReady = true;
};
