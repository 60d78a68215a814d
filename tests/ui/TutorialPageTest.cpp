/*
 * Checks when the tutorial shows: hidden on the menu, shown on play while the stored best streak
 * is below three, and gone after the first tap.
 */
#include <gtest/gtest.h>

#include "engine/store/Store.h"
#include "tests/helpers/GameHarness.h"
#include "ui/TutorialPage.h"

namespace {

TEST(TutorialPageTest, ShownOverEndlessRunsUntilThePlayerHasPassedThreeHoops) {
    struct Case { int bestHoopStreak; bool shown; };
    for (Case c : {Case{0, true}, Case{1, true}, Case{2, true}, Case{3, false}, Case{40, false}}) {
        SCOPED_TRACE(c.bestHoopStreak);
        // Zero is not written; other values are stored before the game is built.
        if (c.bestHoopStreak) engine::Store::Current().SetInt("Highest Hoop Streak", c.bestHoopStreak);
        GameHarness game(3);
        EXPECT_FALSE(TutorialPage::i->IsVisible());  // not over the menu
        game.PressPlay();
        EXPECT_EQ(TutorialPage::i->IsVisible(), c.shown);
        game.Tap();
        game.Tick();
        EXPECT_FALSE(TutorialPage::i->IsVisible());  // gone with the first press
    }
}

}  // namespace
