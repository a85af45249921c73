/*
 * Hands out stamps from one static counter, starting at 1.
 */
#include "stage/base/change_stamp.h"

namespace stage {

uint64_t nextChangeStamp() {
    static uint64_t last = 0;
    return ++last;
}

}  // namespace stage
