// The root of a screen's node tree; the director runs one scene at a time. A scene ignores its
// anchor and has the visible size as its content size.
#pragma once

#include "stage/scene/node.h"

namespace stage {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

}  // namespace stage
