/*
 * Plays whole runs through the game harness and checks when the four records change, both as
 * GameCenterButton reports them and as the store holds them. A scenario drops the ball through
 * hoops, lets it fall, then declines the offer to continue; the records must stay untouched until
 * that last step. The challenge scenario starts and ends its runs through Neuron directly and
 * expects no record at all.
 */
#include <gtest/gtest.h>

#include "core/Challenge.h"
#include "engine/GameObject.h"
#include "engine/store/Store.h"
#include "records/GameCenterButton.h"
#include "run/Bobble.h"
#include "run/Stats.h"
#include "tests/helpers/GameHarness.h"

using engine::GameObject;

namespace {

// A receiver of the default priority that reads the best score at the game over.
class BestWatcher : public Singleton<BestWatcher> {
public:
    // Overwritten at each call, so a test reads what the last game over saw; -1 means none came.
    int seenAtGameOver = -1;

protected:
    void OnGameOver(GameOverType) override { seenAtGameOver = GameCenterButton::GetScore("Best Score"); }
};

class RecordsScenario : public ::testing::Test {
protected:
    RecordsScenario() : game(7, GameHarness::FlatWideStaticHoops()) {}

    // Plays until the ball falls, passing hoops at these offsets first.
    void PlayUntilFailure(std::initializer_list<float> drops) {
        game.PressPlay();
        game.Tap();
        game.Tick();
        for (float offset : drops) ASSERT_TRUE(game.Drop(offset));
        // Keeps the ball's x but moves it to y = -8 with a downward speed of 5, so the run fails
        // soon after the last hoop.
        game.PutBall({Bobble::i->transform().position().x, -8}, {0, -5});
        ASSERT_TRUE(game.TickUntil([] { return App::GetState() == App::State::GameOver; }, 60));
    }
    static int Record(const char* name) { return GameCenterButton::GetScore(name); }
    // The default of -1 tells a record that was never stored from a stored 0.
    static int Stored(const char* name) { return engine::Store::Current().GetInt(name, -1); }

    GameHarness game;
};

TEST_F(RecordsScenario, AFailedEndlessRunWritesTheFourRecordsOnlyWhenItEndsForGood) {
    PlayUntilFailure({0, 0, 0.8f, 0});  // 2 + 3 + 1 + 2: a streak of 4 hoops, 2 swishes in a row
    ASSERT_EQ(game.events.back().type, GameOverType::CanContinue);
    EXPECT_EQ(Record("Best Score"), 0);  // the run may still go on
    EXPECT_EQ(Record("Last Score"), 0);
    game.DeclineContinue();
    EXPECT_EQ(Record("Best Score"), 8);
    EXPECT_EQ(Record("Last Score"), 8);
    EXPECT_EQ(Record("Highest Hoop Streak"), 4);
    EXPECT_EQ(Record("Highest Swish Streak"), 2);
    for (const char* name : {"Best Score", "Last Score", "Highest Hoop Streak", "Highest Swish Streak"})
        EXPECT_EQ(Stored(name), Record(name)) << name;
}

TEST_F(RecordsScenario, APoorerRunOnlyChangesTheLastScore) {
    // Three swishes in a row score 2 + 3 + 4 = 9; the next run's single drop at 0.8 scores 1 and
    // beats no maximum.
    PlayUntilFailure({0, 0, 0});
    game.DeclineContinue();
    PlayUntilFailure({0.8f});
    game.DeclineContinue();
    EXPECT_EQ(Record("Best Score"), 9);
    EXPECT_EQ(Record("Last Score"), 1);
    EXPECT_EQ(Record("Highest Hoop Streak"), 3);
    EXPECT_EQ(Record("Highest Swish Streak"), 3);
}

TEST_F(RecordsScenario, OtherReceiversStillSeeThePreviousBestAtTheGameOver) {
    PlayUntilFailure({0});
    game.DeclineContinue();
    auto& watcher = GameObject::Create("Watcher")->AddComponent<BestWatcher>();
    PlayUntilFailure({0, 0});
    game.DeclineContinue();
    // The first run left a best of 2 and this one scores 2 + 3 = 5, so seeing 2 shows that the new
    // best is written after this receiver has run.
    EXPECT_EQ(watcher.seenAtGameOver, 2);
    EXPECT_EQ(Record("Best Score"), 5);
}

TEST_F(RecordsScenario, ChallengeRunsLeaveTheRecordsAlone) {
    game.runtime.BeginConstruction();
    auto& challenge = GameObject::Create("Challenge 98")->AddComponent<Challenge>();
    challenge.completeName = "Challenge 98";
    AbstractHoop hoop;
    challenge.AddHoop(std::move(hoop));
    game.runtime.EndConstruction();
    game.Tick();
    for (GameOverType end : {GameOverType::Fail, GameOverType::Success}) {
        // The second pass waits here until the failed first run has led back to the menu.
        ASSERT_TRUE(game.TickUntil([] { return App::GetState() == App::State::Menu; }, 400));
        Neuron::NewGame(&challenge);
        game.Tap();
        game.Tick();
        Neuron::GameOver(end);
    }
    for (const char* name : {"Best Score", "Last Score", "Highest Hoop Streak", "Highest Swish Streak"}) {
        EXPECT_EQ(Record(name), 0) << name;
        // Not even a zero may be written, hence -1 here and 0 above.
        EXPECT_EQ(Stored(name), -1) << name;
    }
}

}  // namespace
