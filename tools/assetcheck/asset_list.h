// Every asset path the game can ask for: the item catalogue's pictures (counts and patterns from
// Classes/layer/ItemCatalogue.h) and the fixed names the screens use.
#pragma once

#include <string>
#include <vector>

namespace assetcheck {

std::vector<std::string> catalogueAssets();
std::vector<std::string> screenAssets();
// Both, without duplicates, in a stable order.
std::vector<std::string> allAssets();

// The widget names each layout must hold, by layout path.
struct LayoutNeeds {
    std::string layout;
    std::vector<std::string> widgets;
};
std::vector<LayoutNeeds> layoutNeeds();

}  // namespace assetcheck
