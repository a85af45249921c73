// The heap is trimmed once after each scene change, a few frames on, never on ordinary frames.
#include <gtest/gtest.h>

#include <cstdint>

#include "HeapTrim.h"

namespace {

// Stand-ins: HeapTrim only compares the pointers.
const stage::Scene* scene(int n) {
    return reinterpret_cast<const stage::Scene*>(static_cast<uintptr_t>(0x1000 * n));
}

TEST(HeapTrimTest, OnceAFewFramesAfterEachSceneChange) {
    HeapTrim trim;
    trim.beforeFrame(scene(1));  // the first scene is a change too
    for (int f = 1; f < HeapTrim::kFramesAfterChange; ++f) trim.beforeFrame(scene(1));
    EXPECT_EQ(trim.trims(), 0) << "not while the old scene's pictures may still be going";
    trim.beforeFrame(scene(1));
    EXPECT_EQ(trim.trims(), 1);
    for (int f = 0; f < 600; ++f) trim.beforeFrame(scene(1));
    EXPECT_EQ(trim.trims(), 1) << "a screen that stays is never trimmed again";

    // Changes in quick succession (a scene pushed and popped at once) give one trim, after the last.
    trim.beforeFrame(scene(2));
    trim.beforeFrame(scene(3));
    for (int f = 0; f < 10; ++f) trim.beforeFrame(scene(3));
    EXPECT_EQ(trim.trims(), 2);
}

}  // namespace
