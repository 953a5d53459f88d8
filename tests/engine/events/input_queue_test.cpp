// The input queue hands a frame everything queued before it, oldest first, and keeps its
// slots for the next frames.

#include <gtest/gtest.h>

#include "engine/events/InputQueue.h"

using namespace eng;

namespace {

TEST(InputQueue, MovesEverythingQueuedOldestFirstAndStartsEmptyAgain) {
    InputQueue queue;
    InputQueue frame;
    queue.push(TouchPhase::Began, 1, {10, 20});
    queue.push({TouchPhase::Moved, {{1, {11, 21}}, {2, {50, 60}}}});
    queue.moveAllInto(frame);
    EXPECT_TRUE(queue.empty());
    ASSERT_EQ(frame.pending().size(), 2u);
    EXPECT_EQ(frame.pending()[0].phase, TouchPhase::Began);
    ASSERT_EQ(frame.pending()[1].touches.size(), 2u);
    EXPECT_EQ(frame.pending()[1].touches[1].position, Vec2(50, 60));

    // Reused slots hold only what was pushed into them this time.
    queue.push(TouchPhase::Ended, 2, {5, 6});
    queue.moveAllInto(frame);
    ASSERT_EQ(frame.pending().size(), 1u);
    EXPECT_EQ(frame.pending()[0].phase, TouchPhase::Ended);
    ASSERT_EQ(frame.pending()[0].touches.size(), 1u);
    EXPECT_EQ(frame.pending()[0].touches[0].id, 2);
    queue.moveAllInto(frame);
    EXPECT_TRUE(frame.empty());
}

TEST(InputQueue, AnInputPushedFromItsOwnQueueIsCopiedWhole) {
    InputQueue queue;
    queue.push({TouchPhase::Moved, {{3, {1, 2}}, {4, {3, 4}}}});
    // Growing the queue for the copy must not lose the original's touches.
    for (int i = 0; i < 8; ++i) queue.push(queue.pending()[0]);
    const std::vector<TouchInput> all = queue.takeAll();
    ASSERT_EQ(all.size(), 9u);
    for (const TouchInput& input : all) {
        ASSERT_EQ(input.touches.size(), 2u);
        EXPECT_EQ(input.touches[1].position, Vec2(3, 4));
    }
    EXPECT_TRUE(queue.empty());
}

}  // namespace
