/*
 * Counts frames in beforeFrame towards two kinds of trim: a full one on the third call after a
 * scene change, and a partial one when a check, made after 120 calls without a change, finds
 * enough free bytes.
 */
#include "HeapTrim.h"

#include <cstdlib>  // defines __GLIBC__ where it is glibc
#include <utility>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

HeapTrim::HeapTrim(std::function<size_t()> freeBytes) : m_freeBytes(std::move(freeBytes)) {}

size_t HeapTrim::heapFreeBytes() {
#if defined(__GLIBC__)
    return mallinfo2().fordblks;
#else
    return 0;
#endif
}

void HeapTrim::trim(size_t keep) {
    ++m_trims;
#if defined(__GLIBC__)
    malloc_trim(keep);
#else
    (void)keep;
#endif
}

void HeapTrim::beforeFrame(const stage::Scene* running) {
    // The old scene may be gone by now, so its pointer is only compared, never followed.
    if (running != m_scene) {
        m_scene = running;
        m_framesSinceChange = 0;
        m_framesSinceCheck = 0;
        return;
    }
    if (m_framesSinceChange >= 0 && ++m_framesSinceChange >= kFramesAfterChange) {
        m_framesSinceChange = -1;
        m_framesSinceCheck = 0;
        trim(0);
        return;
    }
    if (++m_framesSinceCheck < kFramesBetweenChecks) return;
    m_framesSinceCheck = 0;
    if (m_freeBytes && m_freeBytes() > kFreeWorthATrim) trim(kKeptFree);
}
