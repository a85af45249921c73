// A title card that stands in for the loading screen: the home background (or a soft colour
// when the picture is missing) and the game's name. It keeps the default back key of the screen
// base, so the return-to-menu dialog can be seen on it.
#pragma once

#include "framework/LayerBase.h"

class PlaceholderLayer : public LayerBase {
public:
    static stage::Scene* scene();
    static PlaceholderLayer* create();
    bool init() override;

protected:
    PlaceholderLayer() = default;
};
