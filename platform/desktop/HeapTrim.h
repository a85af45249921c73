// Gives the memory a screen freed back to the system once the next screen is up.
//
// glibc keeps freed memory resident inside its heap and only returns the top of the heap
// (above M_TRIM_THRESHOLD, see keepHeapSlackForTheGLDriver). A screen change frees a whole
// screen's pictures, canvases and nodes in the middle of the heap, and the next screen fills
// only part of that again, so over a long game the resident heap grew by what the largest
// screens ever left behind. malloc_trim hands the free pages back; it costs a few ms, so it
// runs once, a few frames after each scene change, when the old scene and the pictures only
// it used are gone. Within one screen (the make screen's views, the close-up's strokes) freed
// memory piles up too: tens of MiB of it in a long game, all resident when the next peak
// comes. So every couple of seconds the free memory is looked at, and trimmed when there is
// much of it. Elsewhere than glibc it does nothing.
#pragma once

#include <cstddef>
#include <functional>

namespace stage {
class Scene;
}

class HeapTrim {
public:
    // Frames after a scene change before the trim: the director drops the old scene at the
    // change and the pictures only it used at the end of that frame.
    static constexpr int kFramesAfterChange = 3;
    // Between scene changes: how often the free memory is looked at, how much of it is worth a
    // trim, and how much a trim leaves at the top of the heap (the GL driver's slack, which
    // painting would otherwise fault in again dab by dab).
    static constexpr int kFramesBetweenChecks = 120;
    static constexpr size_t kFreeWorthATrim = size_t(16) << 20;
    static constexpr size_t kKeptFree = size_t(8) << 20;

    // freeBytes: the heap's free bytes (glibc's count, 0 elsewhere); tests give their own.
    explicit HeapTrim(std::function<size_t()> freeBytes = heapFreeBytes);

    // Called once before every frame with the scene on screen.
    void beforeFrame(const stage::Scene* running);
    long trims() const { return m_trims; }

    static size_t heapFreeBytes();

private:
    void trim(size_t keep);

    std::function<size_t()> m_freeBytes;
    const stage::Scene* m_scene = nullptr;
    int m_framesSinceChange = -1;  // -1: no trim due
    int m_framesSinceCheck = 0;
    long m_trims = 0;
};
