/*
 * Keeps one record in memory and in the stored settings, and reports each change to
 * GameCenterButton with a flag that tells earned values from restored ones.
 */
#include "records/Score.h"

#include "core/Data.h"
#include "records/GameCenterButton.h"

Score::Score(std::string name_, std::string leaderboardName_)
    : name(std::move(name_)),
      leaderboardName(std::move(leaderboardName_)),
      hasSuccessfullyLoadedFromLeaderboard(leaderboardName.empty()) {}

void Score::SetScore(int score) {
    // With a leaderboard, an equal score is dropped too: holding 12, a 12 is neither saved nor
    // announced. Without one, 5 replaces 12.
    if (HasLeaderboard() && localScore >= score) return;
    localScore = score;
    Data::SaveInt(name, localScore);
    if (GameCenterButton::i) GameCenterButton::i->OnScoreChanged(name, localScore, false);
}

void Score::LoadLocal() {
    int stored = Data::LoadInt(name, 0);
    if (stored > localScore) {
        localScore = stored;
        if (GameCenterButton::i) GameCenterButton::i->OnScoreChanged(name, localScore, true);
    }
}

void Score::OnLocalUserScoreLoaded(const std::string&, std::optional<int> score) {
    // Set before the early return, so an answer without an entry counts as loaded too.
    hasSuccessfullyLoadedFromLeaderboard = true;
    if (!score || localScore >= *score) return;
    Restore(*score);
}

void Score::Restore(int score) {
    localScore = score;
    Data::SaveInt(name, localScore);
    if (GameCenterButton::i) GameCenterButton::i->OnScoreChanged(name, localScore, true);
}
