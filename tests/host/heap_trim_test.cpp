// The heap is trimmed once after each scene change, a few frames on, and on a screen that stays
// only when much of it is free, every couple of seconds.
#include <gtest/gtest.h>

#include <cstdint>

#include "HeapTrim.h"

namespace {

// Stand-ins: HeapTrim only compares the pointers.
const stage::Scene* scene(int n) {
    return reinterpret_cast<const stage::Scene*>(static_cast<uintptr_t>(0x1000 * n));
}

TEST(HeapTrimTest, OnceAFewFramesAfterEachSceneChange) {
    HeapTrim trim([] { return size_t(0); });
    trim.beforeFrame(scene(1));  // the first scene is a change too
    for (int f = 1; f < HeapTrim::kFramesAfterChange; ++f) trim.beforeFrame(scene(1));
    EXPECT_EQ(trim.trims(), 0) << "not while the old scene's pictures may still be going";
    trim.beforeFrame(scene(1));
    EXPECT_EQ(trim.trims(), 1);
    for (int f = 0; f < 600; ++f) trim.beforeFrame(scene(1));
    EXPECT_EQ(trim.trims(), 1) << "a screen that stays, with little free, is not trimmed again";

    // Changes in quick succession (a scene pushed and popped at once) give one trim, after the last.
    trim.beforeFrame(scene(2));
    trim.beforeFrame(scene(3));
    for (int f = 0; f < 10; ++f) trim.beforeFrame(scene(3));
    EXPECT_EQ(trim.trims(), 2);
}

TEST(HeapTrimTest, AScreenThatStaysIsTrimmedOnlyWhileMuchIsFree) {
    size_t free = HeapTrim::kFreeWorthATrim + 1;
    HeapTrim trim([&free] { return free; });
    trim.beforeFrame(scene(1));
    for (int f = 0; f < HeapTrim::kFramesAfterChange; ++f) trim.beforeFrame(scene(1));
    ASSERT_EQ(trim.trims(), 1);  // the scene change's own

    for (int f = 1; f < HeapTrim::kFramesBetweenChecks; ++f) trim.beforeFrame(scene(1));
    EXPECT_EQ(trim.trims(), 1) << "looked at only every few seconds";
    trim.beforeFrame(scene(1));
    EXPECT_EQ(trim.trims(), 2);
    for (int f = 0; f < 3 * HeapTrim::kFramesBetweenChecks; ++f) trim.beforeFrame(scene(1));
    EXPECT_EQ(trim.trims(), 5);

    free = HeapTrim::kFreeWorthATrim;
    for (int f = 0; f < 3 * HeapTrim::kFramesBetweenChecks; ++f) trim.beforeFrame(scene(1));
    EXPECT_EQ(trim.trims(), 5) << "not with little free";
}

}  // namespace
