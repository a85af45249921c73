// Change stamps: numbers that never repeat within a run. An object stamps itself whenever what
// it shows changes; comparing stamps tells "unchanged" without comparing contents, and an object
// made where a freed one lived never carries the stamp of its predecessor.
// Single-threaded, like the rest of the scene and renderer.
#pragma once

#include <cstdint>

namespace stage {

uint64_t nextChangeStamp();

}  // namespace stage
