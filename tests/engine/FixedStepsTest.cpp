// The window's loop: real time between drawn frames becomes whole 1/60 s
// steps, and each frame is drawn at its own moment between two of them.
#include <gtest/gtest.h>

#include <string>

#include "engine/FixedSteps.h"

namespace {

using engine::FixedSteps;
constexpr double STEP = 1.0 / 60.0;

// On a display of any rate, the game makes 60 steps a second, and the moment
// each frame shows moves on by exactly the time between frames: nothing
// stutters, nothing jumps back.
TEST(FixedSteps, EveryDisplayRateGetsSixtyStepsASecondAndEvenlySpacedPictures) {
    for (double rate : {50.0, 59.94, 60.0, 75.0, 120.0, 144.0, 240.0}) {
        SCOPED_TRACE("display at " + std::to_string(rate) + " Hz");
        FixedSteps steps(STEP);
        const double frame = 1.0 / rate;
        FixedSteps::Plan first = steps.Advance(0);
        ASSERT_EQ(first.steps, 1) << "the first frame shows the first step";
        long stepped = first.steps;
        double shown = (stepped - 1 + first.alpha) * STEP;  // the game time the frame shows
        int framesWithoutAStep = 0;
        const int frames = int(rate * 10);
        for (int k = 0; k < frames; ++k) {
            FixedSteps::Plan plan = steps.Advance(frame);
            ASSERT_GE(plan.steps, 0);
            ASSERT_LE(plan.steps, rate < 60 ? 2 : 1) << "frame " << k;
            ASSERT_GE(plan.alpha, 0.0f);
            ASSERT_LE(plan.alpha, 1.0f);
            stepped += plan.steps;
            framesWithoutAStep += plan.steps == 0;
            double now = (stepped - 1 + plan.alpha) * STEP;
            ASSERT_NEAR(now - shown, frame, 1e-5) << "frame " << k;
            shown = now;
        }
        EXPECT_NEAR(double(stepped - 1), 600.0 * frames / (rate * 10), 1.0);
        if (rate > 60) EXPECT_NEAR(framesWithoutAStep, frames - 600, 1);
    }
}

TEST(FixedSteps, AStallIsNotCaughtUp) {
    FixedSteps steps(STEP);
    steps.Advance(0);
    FixedSteps::Plan stalled = steps.Advance(3.0);  // three seconds lost
    EXPECT_EQ(stalled.steps, FixedSteps::MAX_STEPS);
    // Then the game goes on at its own pace, with no backlog left.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(steps.Advance(STEP).steps, 1) << "frame " << k;
    // A clock that jumped back gives no steps, and no backlog either.
    EXPECT_EQ(steps.Advance(-5).steps, 0);
    EXPECT_EQ(steps.Advance(STEP).steps, 1);
}

// A step taken before its time (the menu's first, right after it is built)
// leaves no debt and no credit: the clock counts on from it.
TEST(FixedSteps, AStepTakenAtOnceRestartsTheCount) {
    FixedSteps steps(STEP);
    steps.Advance(0);
    ASSERT_EQ(steps.Advance(STEP * 0.4).steps, 0);
    FixedSteps::Plan now = steps.StepAtOnce();
    EXPECT_EQ(now.steps, 1);
    EXPECT_EQ(now.alpha, 1.0f);
    FixedSteps::Plan half = steps.Advance(STEP * 0.5);
    EXPECT_EQ(half.steps, 0) << "the time before the early step was stepped twice";
    EXPECT_NEAR(half.alpha, 0.5f, 1e-4);
    EXPECT_EQ(steps.Advance(STEP * 0.5).steps, 1);
}

}  // namespace
