#include <gtest/gtest.h>

#include <vector>

#include "game/actors/FootstepPacer.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Times of the steps walked over `seconds` at `speed` points a frame, frame by frame.
std::vector<double> stepTimes(FootstepPacer& pacer, double speed, double seconds,
                              double start = 0.0) {
    std::vector<double> at;
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int f = 1; f <= frames; ++f) {
        if (pacer.advance(kFrame, speed))
            at.push_back(start + f * kFrame);
    }
    return at;
}

TEST(FootstepPacer, StepsComeAsOftenAsTheWalkIsFast) {
    struct Case {
        double speed;  // points a frame
        double interval;
    };
    // Full stick, half stick or half speed on blood, a quarter, and a touch over full.
    for (const Case c : {Case{2.0, 0.2}, Case{1.0, 0.4}, Case{0.5, 0.8}, Case{3.0, 0.2 / 1.5}}) {
        FootstepPacer pacer;
        const std::vector<double> at = stepTimes(pacer, c.speed, 2.0);
        ASSERT_GE(at.size(), 2u) << c.speed;
        EXPECT_NEAR(at.front(), c.interval, kFrame) << c.speed;
        // Over many steps the average interval is exact, whatever the frames round to.
        EXPECT_NEAR((at.back() - at.front()) / static_cast<double>(at.size() - 1), c.interval,
                    kFrame / 2)
            << c.speed;
    }
}

TEST(FootstepPacer, FullSpeedStepsLandOnTheirFrameNotOneLate) {
    FootstepPacer pacer;
    const std::vector<double> at = stepTimes(pacer, 2.0, 0.61);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 0.2, 1e-9);
    EXPECT_NEAR(at[1], 0.4, 1e-9);
    EXPECT_NEAR(at[2], 0.6, 1e-9);
}

TEST(FootstepPacer, AStrideBegunFastIsFinishedSlowly) {
    FootstepPacer pacer;
    EXPECT_TRUE(stepTimes(pacer, 2.0, 0.1).empty());  // half a stride
    // The other half at half speed takes 0.2 s more.
    const std::vector<double> at = stepTimes(pacer, 1.0, 0.3, 0.1);
    ASSERT_FALSE(at.empty());
    EXPECT_NEAR(at.front(), 0.3, 1e-9);
}

TEST(FootstepPacer, StandingStillKeepsTheStrideAndALongFrameGivesOneStep) {
    FootstepPacer pacer;
    EXPECT_TRUE(stepTimes(pacer, 2.0, 0.15).empty());
    EXPECT_TRUE(stepTimes(pacer, 0.0, 5.0).empty());
    EXPECT_FALSE(pacer.advance(-1.0, 2.0));
    EXPECT_FALSE(pacer.advance(kFrame, -2.0));
    EXPECT_TRUE(pacer.advance(0.05, 2.0));  // the held three quarters plus this quarter
    // A one-second stall: one step now and the next at once, never a burst in one frame.
    EXPECT_TRUE(pacer.advance(1.0, 2.0));
    EXPECT_TRUE(pacer.advance(0.0, 2.0));
    EXPECT_FALSE(pacer.advance(0.0, 2.0));
}

}  // namespace
