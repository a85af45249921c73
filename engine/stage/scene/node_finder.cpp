/*
 * Walks a node tree depth-first with its own stack, collects the visible nodes whose name matches,
 * and returns the last one or the one at the given index.
 */
#include "stage/scene/node_finder.h"

#include <cstdlib>
#include <vector>

#include "stage/scene/node.h"

namespace stage {

Node* findShownNode(Node* root, const std::string& target) {
    if (!root) return nullptr;
    std::string name = target;
    long index = -1;
    const size_t hash = target.rfind(':');
    if (hash != std::string::npos && hash + 1 < target.size()) {
        char* end = nullptr;
        index = std::strtol(target.c_str() + hash + 1, &end, 10);
        // Only a wholly numeric, non-negative suffix is an index: "icon:2" looks for "icon" and
        // takes index 2, while "a:b" stays a whole name.
        if (*end == '\0' && index >= 0) {
            name = target.substr(0, hash);
        } else {
            index = -1;
        }
    }
    std::vector<Node*> found;
    std::vector<Node*> stack{root};
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        // Skipping here leaves the children unpushed, so a hidden node hides its subtree.
        if (!node->isVisible()) continue;
        if (node->getName() == name) found.push_back(node);
        const auto& children = node->getChildren();
        // Pushed in reverse so that the first child is popped first.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    if (found.empty()) return nullptr;
    if (index < 0) return found.back();
    return index < static_cast<long>(found.size()) ? found[size_t(index)] : nullptr;
}

}  // namespace stage
