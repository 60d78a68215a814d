/*
 * Sends game events through Neuron to a scene that holds only Data and Stats, then checks the
 * figures of the run and the values that were saved. A test may write to the Store first to act as
 * an older save. Start then creates Data and Stats, and the events follow in the order of a real
 * run.
 */
#include <gtest/gtest.h>

#include "core/Data.h"
#include "core/Neuron.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/store/Store.h"
#include "run/Stats.h"

#include <climits>

#include "core/Saturating.h"

using engine::GameObject;

class StatsTest : public ::testing::Test {
protected:
    // Kept apart from the fixture's setup so that a test can fill the Store before Data and Stats
    // are created and read it.
    void Start() {
        GameObject::Create("Data")->AddComponent<Data>();
        GameObject::Create("Stats")->AddComponent<Stats>();
    }
    engine::Runtime runtime;
};

TEST_F(StatsTest, PlainSwishSwishSwishPlainSwishScoresThirteen) {
    Start();
    Neuron::NewGame(nullptr);
    // The values above 1 are swishes: 2, 3, 4 and 2 make four, of which three came in a row. The
    // two plain passes are apart, so their best streak is 1. The multiplicator stays at the value
    // of the last pass, 2.
    for (int swish : {1, 2, 3, 4, 1, 2}) Neuron::PassHoop(swish);
    EXPECT_EQ(Stats::i->GetScore(), 13);
    EXPECT_EQ(Stats::i->GetLastSwishes(), 4);
    EXPECT_EQ(Stats::i->GetLastHighestSwishStreak(), 3);
    EXPECT_EQ(Stats::i->GetLastHighestNonSwishStreak(), 1);
    EXPECT_EQ(Stats::i->GetMultiplicator(), 2);
}

TEST_F(StatsTest, ContinueKeepsTheChainAndPlayTimeAddsUp) {
    Start();
    Neuron::NewGame(nullptr);
    Neuron::PassHoop(2);
    Neuron::PassHoop(3);
    for (int f = 0; f < 60; ++f) runtime.Tick(1 / 60.0f);
    Neuron::GameOver(GameOverType::CanContinue);
    for (int f = 0; f < 120; ++f) runtime.Tick(1 / 60.0f);  // the offer is not play time
    Neuron::Continue();
    // The multiplicator is still 3 from the pass before the failure, so this pass is worth 4. Had
    // Continue reset the chain, the score would fall short of 9.
    Neuron::PassHoop(Stats::i->GetMultiplicator() + 1);
    EXPECT_EQ(Stats::i->GetScore(), 2 + 3 + 4);
    for (int f = 0; f < 30; ++f) runtime.Tick(1 / 60.0f);
    Neuron::GameOver(GameOverType::Fail);
    // 60 frames before the failure and 30 after it make 1.5 seconds. Counting the 120 frames of
    // the offer would give 3.5.
    EXPECT_NEAR(Data::LoadFloat("Time Played", 0), 1.5f, 0.05f);
    EXPECT_EQ(Data::LoadInt("Total Hoops Passed", 0), 3);  // written twice, counted once
    EXPECT_EQ(Data::LoadInt("Second Chances", 0), 1);
    EXPECT_TRUE(Stats::i->IsSecondChanceUsed());
}

TEST_F(StatsTest, OldSavesSeedTheEndlessCounterAndStreakRecordOnlyRises) {
    engine::Store::Current().SetInt("Total Hoops Passed", 120);
    engine::Store::Current().SetInt("Best Non Swish Streak", 5);
    Start();
    // The save has no endless counter, so it starts from the total of 120. The default of -1 would
    // show that nothing had been written.
    EXPECT_EQ(Data::LoadInt("Total Hoops In Endless", -1), 120);
    Neuron::NewGame(nullptr);
    Neuron::PassHoop(1);
    Neuron::GameOver(GameOverType::Fail);
    // The run's own streak is 1, which must not replace the stored 5.
    EXPECT_EQ(Data::LoadInt("Best Non Swish Streak", 0), 5);
    EXPECT_EQ(Data::LoadInt("Total Hoops In Endless", 0), 121);
    EXPECT_EQ(Data::LoadInt("Games Played", 0), 1);
}

// A save whose lifetime counters already stand at the top (an old save, an
// edited one) keeps them there instead of turning them negative.
TEST_F(StatsTest, CountersAtTheTopOfTheirRangeStayThere) {
    const char* counters[] = {"Games Played", "Total Hoops Passed", "Total Hoops In Endless", "Total Swishes",
                              "Second Chances", "Challenges Played"};
    for (const char* key : counters) engine::Store::Current().SetInt(key, INT_MAX);
    Start();
    Neuron::NewGame(nullptr);
    // Two swishes and a plain pass, followed by a continue and a final failure, give each of the
    // five counters checked below a reason to rise.
    for (int swish : {2, 3, 1}) Neuron::PassHoop(swish);
    Neuron::GameOver(GameOverType::CanContinue);
    Neuron::Continue();
    Neuron::GameOver(GameOverType::Fail);
    for (const char* key : {"Games Played", "Total Hoops Passed", "Total Hoops In Endless", "Total Swishes",
                            "Second Chances"})
        EXPECT_EQ(Data::LoadInt(key, 0), INT_MAX) << key;
    EXPECT_EQ(Stats::i->GetGamesPlayed(), INT_MAX);
    // The sum is held at the limit of int on either side, since signed overflow is undefined in
    // C++.
    EXPECT_EQ(SaturatingAdd(INT_MAX - 1, 5), INT_MAX);
    EXPECT_EQ(SaturatingAdd(INT_MIN + 1, -5), INT_MIN);
    EXPECT_EQ(SaturatingAdd(40, 2), 42);
}
