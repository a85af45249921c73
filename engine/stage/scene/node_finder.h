// Finding a node the way a player sees it: by name, among the nodes shown on screen. Hosts use
// it to touch buttons by name (scripts, the browser test); the game itself never needs it.
#pragma once

#include <string>

namespace stage {

class Node;

// "NAME" is the front-most visible node of that name under root (the last met in drawing
// order); "NAME:N" the N-th of them in drawing order, from 0 (the icons of a panel share one
// name). Null when there is none.
Node* findShownNode(Node* root, const std::string& target);

}  // namespace stage
