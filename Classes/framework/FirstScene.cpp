#include "framework/FirstScene.h"

#include "layer/Loadinglayer.h"

// The game opens on the loading animation, which hands over to the home screen.
stage::Scene* createFirstScene() { return Loadinglayer::scene(); }
