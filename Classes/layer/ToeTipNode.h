// A hint bubble over one nail of the hand: the hint picture, pulsing for ever. The bubble
// passes its opacity on to the picture, so the make screen can blink the whole bubble.
#pragma once

#include "stage/scene/node.h"

class ToeTipNode : public stage::Node {
public:
    static constexpr int kTag = 667;
    static constexpr const char* kPicture = "select/select_hint.png";

    static ToeTipNode* create();
    ~ToeTipNode() override = default;
    bool init() override;
    // Adds the picture (when it exists) and starts the 2-second pulse.
    void initData();

protected:
    ToeTipNode() = default;
};
