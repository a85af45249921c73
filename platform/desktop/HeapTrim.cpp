#include "HeapTrim.h"

#include <cstdlib>  // defines __GLIBC__ where it is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void HeapTrim::beforeFrame(const stage::Scene* running) {
    if (running != m_scene) {
        m_scene = running;
        m_framesSinceChange = 0;
        return;
    }
    if (m_framesSinceChange < 0 || ++m_framesSinceChange < kFramesAfterChange) return;
    m_framesSinceChange = -1;
    ++m_trims;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
