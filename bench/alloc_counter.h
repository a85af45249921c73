// Counts the calls of operator new in this binary (the bench replaces the global operator new
// and delete), so a benchmark can tell how many heap allocations a frame makes. Allocations
// made by C libraries with malloc (SDL, Mesa) are not seen.
#pragma once

#include <cstdint>

namespace bench {

uint64_t allocationCount();
// While on, every allocation also writes its call stack to standard error (addresses; resolve
// them with addr2line -f -C -e <binary>). For finding what allocates in a frame.
void traceAllocations(bool on);

}  // namespace bench
