// Counts the calls of operator new in this binary (the bench replaces the global operator new
// and delete), so a benchmark can tell how many heap allocations a frame makes. Allocations
// made by C libraries with malloc (SDL, Mesa) are not seen.
#pragma once

#include <cstdint>

namespace bench {

uint64_t allocationCount();

}  // namespace bench
