// A library with thread-local storage of its own, loaded with dlopen by dynamic_tls_exit.cpp.
// Its block is 24 bytes, the size of the thread-local block of the LLVM library that Mesa's
// software GL driver loads (the driver's shader compiler touches it on the first draw).
#include <cstdint>

namespace {
thread_local char g_block[24];
}

// Touches the block, so that the C library allocates it for the calling thread, and says where
// it lies.
extern "C" uintptr_t touchModuleTls() {
    g_block[0] = 1;
    return reinterpret_cast<uintptr_t>(&g_block[0]);
}
