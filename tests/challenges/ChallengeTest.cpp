/*
 * Checks Challenge on bare objects, without a runtime: when a swish condition is out of reach, and
 * what Reset restores.
 */
#include <gtest/gtest.h>

#include "core/Challenge.h"

// The arguments are the swishes and the plain passes so far.
TEST(ChallengeTest, CannotWinCondition) {
    Challenge equal;
    equal.testCondition = Challenge::Condition::Equal;
    equal.swishAmount = 3;
    for (int i = 0; i < 5; ++i) equal.AddHoop({});
    EXPECT_FALSE(equal.CannotWinCondition(3, 0));
    EXPECT_TRUE(equal.CannotWinCondition(4, 0));  // one swish too many
    // The condition is left at its default, which means at least: 4 swishes with 3 wanted is still
    // winnable.
    Challenge greater;
    greater.swishAmount = 3;
    for (int i = 0; i < 5; ++i) greater.AddHoop({});
    EXPECT_FALSE(greater.CannotWinCondition(4, 0));

    // 10 hoops less 7 wanted swishes leave room for 3 plain passes; the fourth loses.
    Challenge ten;
    ten.swishAmount = 7;
    for (int i = 0; i < 10; ++i) ten.AddHoop({});
    EXPECT_FALSE(ten.CannotWinCondition(0, 3));
    EXPECT_TRUE(ten.CannotWinCondition(0, 4));  // only 3 hoops may be plain passes
}

TEST(ChallengeTest, RecordsStartEmptyAndResetCopiesDefaults) {
    Challenge c;
    EXPECT_EQ(c.GetHoopCount(), 0);
    EXPECT_TRUE(c.hoops().empty());
    AbstractHoop h;
    EXPECT_TRUE(h.GetTriggers().empty());
    h.AddTrigger({"gravity", -20});
    h.AddTrigger({"timeScale", 1.5f});
    ASSERT_EQ(h.GetTriggers().size(), 2u);
    EXPECT_FLOAT_EQ(float(h.GetTriggers()[1]), 1.5f);
    c.defaultGravity = -30;
    // A value changed during play; Reset must replace -5 with the default -30.
    c.gravity = -5;
    c.Reset();
    EXPECT_FLOAT_EQ(c.gravity, -30);
    EXPECT_FLOAT_EQ(c.flapForce, 12);
    EXPECT_FLOAT_EQ(c.scrollSpeed, 4);
    EXPECT_FLOAT_EQ(c.timeScale, 1);
}
