// The scene the launch starts with. Kept in one function so the launch never needs to know
// which screen comes first.
#pragma once

namespace stage {
class Scene;
}

stage::Scene* createFirstScene();
