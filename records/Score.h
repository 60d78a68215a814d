#pragma once
#include <optional>
#include <string>

// One lifetime record: its value, kept in the stored settings under its
// name, and the online leaderboard it belongs to (if any). A record with a
// leaderboard only ever rises; one without keeps the latest value written.
class Score {
public:
    explicit Score(std::string name, std::string leaderboardName = "");

    const std::string& GetName() const { return name; }
    const std::string& GetLeaderboardName() const { return leaderboardName; }
    bool HasLeaderboard() const { return !leaderboardName.empty(); }
    bool HasSuccessfullyLoadedFromLeaderboard() const { return hasSuccessfullyLoadedFromLeaderboard; }

    int GetScore() const { return localScore; }
    // A value earned now.
    void SetScore(int score);
    // Takes the stored value when it is higher than the one held.
    void LoadLocal();

    // There is no leaderboard service on this machine (see GameServices):
    // nothing is sent and nothing is asked for.
    void Report() {}
    void LoadFromLeaderboard() {}
    // A leaderboard's answer: the player's own entry, or none.
    void OnLocalUserScoreLoaded(const std::string& leaderboard, std::optional<int> score);

private:
    void Restore(int score);

    std::string name;
    std::string leaderboardName;
    int localScore = 0;
    bool hasSuccessfullyLoadedFromLeaderboard;
};
