// The program's entry on the desktop; everything else is the host library (HostMain.h).
#include <cstdlib>  // defines __GLIBC__ where it is glibc

#include "HostMain.h"
#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // glibc gives every thread that allocates its own arena, and freed memory stays resident in
    // the arena it came from. Pictures are decoded on worker threads and freed on the main
    // thread after upload, and the GL driver's threads allocate too, so the arenas together
    // held some 15 MiB that no one used. One arena for the whole game keeps that memory
    // where it can be reused; the threads that allocate are few and allocate rarely.
    mallopt(M_ARENA_MAX, 1);
#endif
    return runHost(argc, argv);
}
