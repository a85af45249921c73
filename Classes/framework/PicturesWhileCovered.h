// Full-screen pictures that a screen lets go of while another screen covers it, and takes back
// when it shows again. A covered screen is not drawn, and each of its backgrounds holds
// megabytes of texture that the screen on top needs more.
#pragma once

#include <string>
#include <vector>

#include "stage/base/ref_ptr.h"

namespace stage {
class Sprite;
}

class PicturesWhileCovered {
public:
    PicturesWhileCovered();
    ~PicturesWhileCovered();
    // The sprites (each showing one whole picture) as they are when the screen is covered:
    // each lets go of its picture, and the texture cache drops it unless someone else shows
    // it too.
    void letGo(const std::vector<stage::Sprite*>& sprites);
    // The screen shows again: every sprite let go of shows its picture again, whole.
    void takeBack();

private:
    struct Held {
        stage::RefPtr<stage::Sprite> sprite;
        std::string picture;
    };
    std::vector<Held> m_held;
};
