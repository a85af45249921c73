/*
 * Replaces the global operator new and delete so that heap allocations can be counted. The new
 * forms end in allocate() or allocateAligned(), which bump one shared counter before asking the C
 * library for memory; the delete forms free it and leave the counter alone. Tracing is a switch
 * that allocate() alone looks at.
 */
#include "alloc_counter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<uint64_t> g_allocations{0};
bool g_tracing = false;

void traceThisAllocation() {
    // backtrace() may allocate on its first call; tracing is off meanwhile.
    g_tracing = false;
    void* frames[16];
    const int n = backtrace(frames, 16);
    static const char kRule[] = "-- allocation\n";
    // The length leaves out the string's terminating zero. If the write fails, this return leaves
    // tracing off until traceAllocations(true) is called again.
    if (write(STDERR_FILENO, kRule, sizeof kRule - 1) < 0) return;
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
    g_tracing = true;
}

void* allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_tracing) traceThisAllocation();
    // malloc(0) may return null, which the loop below would take for exhausted memory.
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) return p;
        // The standard contract for operator new: the handler may free memory, so the allocation
        // is tried again after it. With no handler installed, bad_alloc ends the loop.
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* allocateAligned(std::size_t size, std::size_t alignment) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (alignment < sizeof(void*)) alignment = sizeof(void*);
    // aligned_alloc wants a size that is a multiple of the alignment.
    size = (size + alignment - 1) / alignment * alignment;
    // With alignment 16, a size of 20 rounds up to 35 / 16 * 16 = 32. A size of 0 stays 0 after
    // rounding and becomes 16 here.
    if (size == 0) size = alignment;
    for (;;) {
        if (void* p = std::aligned_alloc(alignment, size)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

}  // namespace

namespace bench {

// Relaxed order is enough for a plain tally, since no other data is published through it.
uint64_t allocationCount() { return g_allocations.load(std::memory_order_relaxed); }

void traceAllocations(bool on) { g_tracing = on; }

}  // namespace bench

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // The handler loop reports failure by throwing, and an exception leaving a noexcept function
    // would end the program, so it becomes null here.
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t a) { return allocateAligned(size, std::size_t(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocateAligned(size, std::size_t(a)); }

// Plain and aligned blocks come from malloc and aligned_alloc, both released by free(), so the
// size and alignment arguments of the other forms are not needed.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
