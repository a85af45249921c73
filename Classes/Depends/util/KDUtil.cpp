/*
 * Supplies a 32-bit millisecond clock reading and the wrap-safe difference of two readings, with a
 * replaceable source.
 */
#include "Depends/util/KDUtil.h"

#include <sys/time.h>

#include <utility>

namespace kids {

namespace {
std::function<int64_t()>& milliSecondSource() {
    // Created on first use, so static initialisers elsewhere may call it; replacing it takes no
    // lock.
    static std::function<int64_t()> source;
    return source;
}
}  // namespace

void KDUtil::setMilliSecondSource(std::function<int64_t()> source) {
    milliSecondSource() = std::move(source);
}

int32_t KDUtil::currentMilliSecond() {
    int64_t ms = 0;
    if (milliSecondSource()) {
        ms = milliSecondSource()();
    } else {
        timeval now{};
        gettimeofday(&now, nullptr);
        ms = int64_t(now.tv_sec) * 1000 + int64_t(now.tv_usec) / 1000;
    }
    // Keep the low 32 bits; going through unsigned keeps the cut well defined.
    return int32_t(uint32_t(uint64_t(ms)));
}

int32_t KDUtil::elapsedMilliSeconds(int32_t earlier, int32_t later) {
    // Unsigned subtraction wraps: from 2147483647 to -2147483648 gives 1.
    return int32_t(uint32_t(later) - uint32_t(earlier));
}

}  // namespace kids
