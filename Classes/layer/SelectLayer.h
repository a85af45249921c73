// The item panel of the single-finger workspace: one horizontal row of sticker or decoration
// icons. The tapped icon is raised a little to show that it is chosen.
#pragma once

#include "layer/SelectLayerBase.h"

class SelectLayer : public SelectLayerBase {
public:
    static constexpr float kRaise = 10;
    static constexpr float kRaiseTime = 0.3f;

    static SelectLayer* create(const stage::Size& size);
    bool initWithSize(const stage::Size& size) override;
    // "gelnail/<category>/icon/<i>.png" for i in 0..count-1.
    std::vector<stage::Sprite*> initTypeIcon(const std::string& category, int count) override;
    // The icons of one sticker colour page: numbers page * 15 + i. Each carries the page.
    virtual std::vector<stage::Sprite*> initTypeIcon(const std::string& category, int count, int page);
    // Refills the panel with the 15 patterns of another colour page of the current category.
    virtual void onColorChange(int page);
    void onBtnSelected(const std::vector<stage::MenuItem*>& items, stage::MenuItem* item);

protected:
    SelectLayer() = default;
};
