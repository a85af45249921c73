// Gives the memory a screen freed back to the system once the next screen is up.
//
// glibc keeps freed memory resident inside its heap and only returns the top of the heap
// (above M_TRIM_THRESHOLD, see keepHeapSlackForTheGLDriver). A screen change frees a whole
// screen's pictures, canvases and nodes in the middle of the heap, and the next screen fills
// only part of that again, so over a long game the resident heap grew by what the largest
// screens ever left behind. malloc_trim hands the free pages back; it costs a few ms, so it
// runs once, a few frames after each scene change, when the old scene and the pictures only
// it used are gone. Elsewhere than glibc it does nothing.
#pragma once

namespace stage {
class Scene;
}

class HeapTrim {
public:
    // Frames after a scene change before the trim: the director drops the old scene at the
    // change and the pictures only it used at the end of that frame.
    static constexpr int kFramesAfterChange = 3;

    // Called once before every frame with the scene on screen.
    void beforeFrame(const stage::Scene* running);
    long trims() const { return m_trims; }

private:
    const stage::Scene* m_scene = nullptr;
    int m_framesSinceChange = -1;  // -1: no trim due
    long m_trims = 0;
};
