/*
 * Checks how a Score takes new values and passes changes on. SetScore writes to the store and
 * reports to the records component, which RecordingRecords replaces to list what it hears; the
 * flag in a change tells a value restored or loaded from a leaderboard from one earned now. A
 * score with a board only rises, while a plain one takes each write. Stored values come in on the
 * first tick, leaderboard answers through OnLocalUserScoreLoaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/Data.h"
#include "engine/Runtime.h"
#include "engine/store/Store.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "records/GameCenterButton.h"
#include "records/Score.h"

using engine::GameObject;

namespace {

// Hears every record change instead of passing it on.
class RecordingRecords : public GameCenterButton {
public:
    using Change = std::tuple<std::string, int, bool>;
    std::vector<Change> changes;
    void OnScoreChanged(const std::string& name, int score, bool fromLeaderboard) override {
        changes.emplace_back(name, score, fromLeaderboard);
    }
};

class ScoreTest : public ::testing::Test {
protected:
    // The records' object as the menu has it, after the stored values are in place.
    RecordingRecords& MakeRecords() {
        GameObject* o = GameObject::Create("Leaderboards");
        image = &o->AddComponent<engine::UiImage>();
        o->AddComponent<engine::UiButton>();
        return o->AddComponent<RecordingRecords>();
    }
    static int Stored(const std::string& key) { return engine::Store::Current().GetInt(key, -1); }

    engine::Runtime runtime;
    engine::UiImage* image = nullptr;
};

TEST_F(ScoreTest, LeaderboardRecordsKeepTheirMaximumPlainOnesTheLatest) {
    auto& records = MakeRecords();
    struct Case { const char* name; std::vector<int> written; int kept; };
    const Case cases[] = {
        {"Best Score", {5, 12, 7}, 12},
        {"Highest Hoop Streak", {3, 1}, 3},
        {"Highest Swish Streak", {0, 4, 4}, 4},
        {"Last Score", {5, 12, 7}, 7},
        {"Last Score", {9, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a board the writes 5, 12, 7 leave 12; Last Score, made as a plain record, ends at
        // 7, and 9 followed by 0 leaves 0.
        Score record(c.name, std::string(c.name) == "Last Score" ? "" : "board");
        for (int v : c.written) record.SetScore(v);
        EXPECT_EQ(record.GetScore(), c.kept);
        EXPECT_EQ(Stored(c.name), c.kept);
    }
    (void)records;
}

TEST_F(ScoreTest, ABestEqualToTheOldOneIsNoNewBest) {
    auto& records = MakeRecords();
    Score best("Best Score", "classic");
    best.SetScore(10);
    records.changes.clear();
    Data::SaveInt("Best Score", 99);  // so a write would show
    // Neither the equal 10 nor the lower 3 may reach the store, or the 99 would be overwritten.
    best.SetScore(10);
    best.SetScore(3);
    EXPECT_TRUE(records.changes.empty());
    EXPECT_EQ(Stored("Best Score"), 99);
    // The new value is compared with the 10 the object holds, not with the 99 in the store, so 11
    // is a new best.
    best.SetScore(11);
    ASSERT_EQ(records.changes.size(), 1u);
    EXPECT_EQ(records.changes[0], (RecordingRecords::Change{"Best Score", 11, false}));
}

TEST_F(ScoreTest, APlainRecordTellsEveryWriteEvenTheSameValue) {
    auto& records = MakeRecords();
    Score last("Last Score");
    last.SetScore(4);
    last.SetScore(4);
    EXPECT_EQ(records.changes.size(), 2u);
    EXPECT_TRUE(last.HasSuccessfullyLoadedFromLeaderboard());  // nothing to load
    // A record with a board starts as not loaded; an answer with a score, even a lower one,
    // changes that.
    EXPECT_FALSE(Score("Best Score", "classic").HasSuccessfullyLoadedFromLeaderboard());
}

TEST_F(ScoreTest, StoredRecordsAreRestoredAtLaunchAsNotEarnedNow) {
    auto& store = engine::Store::Current();
    // These must be in place before the first tick, which reads them.
    store.SetInt("Best Score", 40);
    store.SetInt("Last Score", 17);
    store.SetInt("Highest Swish Streak", 6);
    // "Highest Hoop Streak" was never stored: no change for it.
    auto& records = MakeRecords();
    EXPECT_FALSE(image->enabled());  // the records are never drawn
    EXPECT_TRUE(records.changes.empty());  // loaded on the first frame
    runtime.Tick(1 / 60.0f);
    // The comparison covers the order too: best, last, then swish streak, each flagged true
    // because it came from the store.
    std::vector<RecordingRecords::Change> expected{
        {"Best Score", 40, true}, {"Last Score", 17, true}, {"Highest Swish Streak", 6, true}};
    EXPECT_EQ(records.changes, expected);
    EXPECT_EQ(GameCenterButton::GetScore("Best Score"), 40);
    EXPECT_EQ(GameCenterButton::GetScore("Last Score"), 17);
    // A known record that was never stored answers 0 instead of throwing.
    EXPECT_EQ(GameCenterButton::GetScore("Highest Hoop Streak"), 0);
    EXPECT_EQ(GameCenterButton::GetScore("Highest Swish Streak"), 6);
}

TEST_F(ScoreTest, ALeaderboardAnswerOnlyEverRaisesTheRecord) {
    auto& records = MakeRecords();
    Score streak("Highest Hoop Streak", "hoop_streak");
    streak.SetScore(8);
    records.changes.clear();

    streak.OnLocalUserScoreLoaded("hoop_streak", 5);  // lower: kept, but the record counts as loaded
    EXPECT_TRUE(streak.HasSuccessfullyLoadedFromLeaderboard());
    EXPECT_EQ(streak.GetScore(), 8);
    streak.OnLocalUserScoreLoaded("hoop_streak", std::nullopt);  // no entry yet
    // Covers both answers above: neither the lower 5 nor the missing entry may report a change.
    EXPECT_TRUE(records.changes.empty());

    // 13 beats the 8 held, so it is stored and reported like a new best, but flagged true where
    // SetScore reports false.
    streak.OnLocalUserScoreLoaded("hoop_streak", 13);
    EXPECT_EQ(streak.GetScore(), 13);
    EXPECT_EQ(Stored("Highest Hoop Streak"), 13);
    ASSERT_EQ(records.changes.size(), 1u);
    EXPECT_EQ(records.changes[0], (RecordingRecords::Change{"Highest Hoop Streak", 13, true}));
}

TEST_F(ScoreTest, OnlyTheFourRecordsCanBeAskedFor) {
    MakeRecords();
    // Names are matched exactly, so one letter in another case is enough to miss, and an unknown
    // name throws instead of answering 0.
    EXPECT_THROW(GameCenterButton::GetScore("Best score"), std::out_of_range);
    EXPECT_THROW(GameCenterButton::GetScore(""), std::out_of_range);
    EXPECT_NO_THROW(GameCenterButton::GetScore("Highest Swish Streak"));
}

}  // namespace
