// The ring and bracelet panel of the decorate view: one vertical column of icons over a
// background picture. Position 0 is the icon that takes the current item off; the chosen icon
// carries a check mark.
#pragma once

#include "layer/SelectLayerBase.h"

class DecoSelectLayer : public SelectLayerBase {
public:
    static DecoSelectLayer* create(const stage::Size& size);
    bool initWithSize(const stage::Size& size) override;
    // The take-off icon, then "gelnail/<category>/icon/<i>.png" for i in 0..count-1.
    std::vector<stage::Sprite*> initTypeIcon(const std::string& category, int count) override;
    // The first call adds the picture under the grid; later calls change what it shows.
    void setBackground(const std::string& file);
    void onBtnSelected(const std::vector<stage::MenuItem*>& items, stage::MenuItem* item);

protected:
    DecoSelectLayer();
    stage::Sprite* m_pBackground = nullptr;  // child at z-order 0
};
