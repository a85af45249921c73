#include "Depends/util/KDUtil.h"

#include <sys/time.h>

namespace kids {

int32_t KDUtil::currentMilliSecond() {
    timeval now{};
    gettimeofday(&now, nullptr);
    int64_t ms = int64_t(now.tv_sec) * 1000 + int64_t(now.tv_usec) / 1000;
    // Keep the low 32 bits; going through unsigned keeps the cut well defined.
    return int32_t(uint32_t(uint64_t(ms)));
}

int32_t KDUtil::elapsedMilliSeconds(int32_t earlier, int32_t later) {
    return int32_t(uint32_t(later) - uint32_t(earlier));
}

}  // namespace kids
