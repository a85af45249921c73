#include "framework/FirstScene.h"

#include "framework/PlaceholderLayer.h"

// Until the loading screen exists the game opens on a simple title card.
stage::Scene* createFirstScene() { return PlaceholderLayer::scene(); }
