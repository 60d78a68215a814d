#pragma once
#include <functional>
#include <map>
#include <string>

#include "records/Score.h"
#include "core/Page.h"

// Owns the four lifetime records. It writes them when an endless run fails
// for good, answers the pages' questions about them, and tells the main menu
// whenever one changes. It hears every event after the other receivers, so
// at a game over they still see the previous records.
class GameCenterButton : public SingletonButton<GameCenterButton> {
public:
    static constexpr const char* BEST_SCORE = "Best Score";
    static constexpr const char* LAST_SCORE = "Last Score";
    static constexpr const char* HIGHEST_HOOP_STREAK = "Highest Hoop Streak";
    static constexpr const char* HIGHEST_SWISH_STREAK = "Highest Swish Streak";
    // Told when the best or the last score changes; the main menu sets it
    // while it exists, to refresh its texts.
    static inline std::function<void()> onScoreTextsChanged;

    int32_t GetPriority() const override { return 10; }
    void OnCreate() override;
    void OnStart() override;

    // The value of a record by name; throws std::out_of_range for any other name.
    static int GetScore(const std::string& name);
    Score& GetRecord(const std::string& name);

    // `fromLeaderboard` is set when the value was restored (from the store at
    // launch, or from a leaderboard) rather than earned just now.
    virtual void OnScoreChanged(const std::string& scoreName, int score, bool fromLeaderboard);
    void OnClick() override {}  // the records have no screen of their own here
    // The game services' sign-in answer.
    void OnUserLoginSucceeded();
    bool WantsLeaderboard() const { return wantsLeaderboard; }

protected:
    void OnNewGame(Challenge* challenge) override;
    void OnGameOver(GameOverType type) override;

private:
    std::map<std::string, Score> scores;
    Challenge* currentChallenge = nullptr;
    bool wantsLeaderboard = false;
};
