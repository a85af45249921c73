// The scene the launch starts with. Kept in one function so the launch never needs to know
// which screen comes first.
#pragma once

#include <string>
#include <vector>

namespace stage {
class Scene;
}

stage::Scene* createFirstScene();

// The pictures the first scene shows in its first frame, so the launch can decode them while
// the window opens.
std::vector<std::string> firstScenePictures();
