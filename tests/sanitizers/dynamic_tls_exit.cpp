// Shows the fault behind LeakSanitizer's "Tracer caught signal 11" at the exit of a sanitized
// test, on purpose and every time:
//
//   dynamic_tls_exit MODULE
//
// The sanitizer runtime notes the thread-local block of every dynamically loaded library as the
// program first touches it (its __tls_get_addr interceptor) and scans it at the leak check. It
// guesses the block's size: when the block starts 16 bytes into a page it takes the 16 bytes
// before it for a header that the C library wrote in glibc 2.19 to 2.24, and reads a start and
// a size from it. Newer C libraries write no such header; the block is a plain malloc, so the
// runtime reads AddressSanitizer's own chunk header instead, and the leak check's tracer scans a
// made-up range and dies. For any other address the guess finds nothing and the block is not
// scanned at all. In the tests the block is the LLVM library's (24 bytes, on the main thread,
// allocated when the GL driver compiles its first shader); whether it starts at that offset
// depends on what was allocated before it, which is why the crash came about one exit in four
// hundred, and more often under load.
//
// This program loads MODULE (dynamic_tls_module.cpp) and makes its block start 16 bytes into a
// page: with the quarantine off (below) a freed chunk is the next one the allocator hands out,
// so it frees one that lies there just before the C library allocates the block. It then exits
// normally, and the exit-time leak check runs. Exit status 3 means the block could not be placed,
// so the run shows nothing.
#include <dlfcn.h>
#include <link.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// The runtime reads these before the environment's ASAN_OPTIONS, which can still add to them.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
}

namespace {

constexpr uintptr_t kPage = 4096;
constexpr uintptr_t kMisreadOffset = 16;  // where the runtime expects the old header's end

struct Lookup {
    const char* path;
    size_t tlsSize = 0;
};

size_t tlsSizeOf(const char* path) {
    Lookup lookup{path};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            Lookup* l = static_cast<Lookup*>(data);
            if (!info->dlpi_name || std::strcmp(info->dlpi_name, l->path) != 0) return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                if (info->dlpi_phdr[i].p_type == PT_TLS) l->tlsSize = info->dlpi_phdr[i].p_memsz;
            }
            return 1;
        },
        &lookup);
    return lookup.tlsSize;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dynamic_tls_exit MODULE\n");
        return 2;
    }
    void* module = dlopen(argv[1], RTLD_NOW);
    if (!module) {
        std::fprintf(stderr, "dynamic_tls_exit: cannot load %s: %s\n", argv[1], dlerror());
        return 2;
    }
    auto touch = reinterpret_cast<uintptr_t (*)()>(dlsym(module, "touchModuleTls"));
    const size_t size = tlsSizeOf(argv[1]);
    if (!touch || size == 0) {
        std::fprintf(stderr, "dynamic_tls_exit: %s has no thread-local block to touch\n", argv[1]);
        return 2;
    }

    // Chunks of the block's size until one starts at the offset; the others are kept until the
    // block is placed, so the allocator cannot hand them out instead.
    std::vector<void*> passed;
    void* spot = nullptr;
    while (!spot && passed.size() < 100000) {
        void* p = std::malloc(size);
        if (reinterpret_cast<uintptr_t>(p) % kPage == kMisreadOffset)
            spot = p;
        else
            passed.push_back(p);
    }
    // Only the address is compared after the free; the chunk is never touched through it.
    const uintptr_t spotAddress = reinterpret_cast<uintptr_t>(spot);
    std::free(spot);
    const uintptr_t block = touch();
    for (void* p : passed) std::free(p);
    if (!spot || block != spotAddress) {
        std::fprintf(stderr, "dynamic_tls_exit: the %zu-byte block lies at page offset %lu, not %lu\n", size,
                     static_cast<unsigned long>(block % kPage), static_cast<unsigned long>(kMisreadOffset));
        return 3;
    }
    std::printf("dynamic_tls_exit: the %zu-byte block of %s starts %lu bytes into a page\n", size, argv[1],
                static_cast<unsigned long>(kMisreadOffset));
    return 0;
}
