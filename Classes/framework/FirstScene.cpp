#include "framework/FirstScene.h"

#include "layer/Loadinglayer.h"
#include "layer/PicturesAhead.h"

// The game opens on the loading animation, which hands over to the home screen.
stage::Scene* createFirstScene() { return Loadinglayer::scene(); }

std::vector<std::string> firstScenePictures() { return loadingPictures(); }
