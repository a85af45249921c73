// Small helpers of the shared kit that have no better home.
#ifndef KIDS_KD_UTIL_H
#define KIDS_KD_UTIL_H

#include <cstdint>
#include <functional>

namespace kids {

class KDUtil {
public:
    // Wall-clock time of day in milliseconds, cut to 32 bits. It wraps, so only differences
    // of two readings mean anything; take them with elapsedMilliSeconds.
    static int32_t currentMilliSecond();
    // Milliseconds from `earlier` to `later`, correct across the 32-bit wrap.
    static int32_t elapsedMilliSeconds(int32_t earlier, int32_t later);
    // Replaces the wall clock behind currentMilliSecond (milliseconds since the epoch), so tests
    // can measure time that does not depend on how busy the machine is; empty restores it.
    static void setMilliSecondSource(std::function<int64_t()> source);
};

}  // namespace kids

#endif
