/*
 * Holds the player's four records by name and passes their changes on. OnCreate adds them, OnStart
 * loads the local values, a successful login loads them from the leaderboard, and a failed endless
 * run hands in new ones. OnScoreChanged then refreshes the score texts and lets SkinUnlocks check
 * its rules. The records must be added before any of the loads, which look them up with at().
 */
#include "records/GameCenterButton.h"

#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/ui/UiImage.h"
#include "run/Stats.h"
#include "skins/SkinUnlocks.h"

namespace {
// Created and loaded in this order.
const char* const RECORD_ORDER[] = {GameCenterButton::BEST_SCORE, GameCenterButton::LAST_SCORE,
                                    GameCenterButton::HIGHEST_HOOP_STREAK, GameCenterButton::HIGHEST_SWISH_STREAK};
}  // namespace

void GameCenterButton::OnCreate() {
    SingletonButton<GameCenterButton>::OnCreate();
    scores.emplace(BEST_SCORE, Score(BEST_SCORE, "classic"));
    scores.emplace(LAST_SCORE, Score(LAST_SCORE));
    scores.emplace(HIGHEST_HOOP_STREAK, Score(HIGHEST_HOOP_STREAK, "hoop_streak"));
    scores.emplace(HIGHEST_SWISH_STREAK, Score(HIGHEST_SWISH_STREAK, "swish_streak"));
    // The object only holds the records; it is never drawn.
    if (auto* image = gameObject().GetComponent<engine::UiImage>()) image->SetEnabled(false);
}

void GameCenterButton::OnStart() {
    // at() throws for a name OnCreate did not add, and a record absent from RECORD_ORDER is not
    // loaded here. A new record needs an entry in both places.
    for (const char* name : RECORD_ORDER) scores.at(name).LoadLocal();
}

int GameCenterButton::GetScore(const std::string& name) {
    // A missing instance throws the same error as an unknown name, so callers cannot tell the two
    // apart.
    if (!i) throw std::out_of_range("Score \"" + name + "\" does not exist !");
    return i->GetRecord(name).GetScore();
}

Score& GameCenterButton::GetRecord(const std::string& name) {
    auto it = scores.find(name);
    if (it == scores.end()) throw std::out_of_range("Score \"" + name + "\" does not exist !");
    // A reference into the container, so changes made through it alter the kept record.
    return it->second;
}

void GameCenterButton::OnScoreChanged(const std::string& scoreName, int score, bool fromLeaderboard) {
    if (scoreName == BEST_SCORE || scoreName == LAST_SCORE) {
        // Runs before the SkinUnlocks test, so the texts are refreshed even when there are no skin
        // rules to check.
        if (onScoreTextsChanged) onScoreTextsChanged();
    }
    if (!SkinUnlocks::i) return;
    if (scoreName == BEST_SCORE) SkinUnlocks::i->CheckScore(score, fromLeaderboard);
    // Every finished endless run passes through the score rules, new best or not.
    else if (scoreName == LAST_SCORE) SkinUnlocks::i->CheckScore(score, false);
    else if (scoreName == HIGHEST_HOOP_STREAK) SkinUnlocks::i->CheckHighestHoopStreak(score, fromLeaderboard);
    else if (scoreName == HIGHEST_SWISH_STREAK) SkinUnlocks::i->CheckHighestSwishStreak(score, fromLeaderboard);
}

void GameCenterButton::OnUserLoginSucceeded() {
    SetEnabled(false);
    for (const char* name : RECORD_ORDER) scores.at(name).LoadFromLeaderboard();
    wantsLeaderboard = false;
}

void GameCenterButton::OnNewGame(Challenge* challenge) { currentChallenge = challenge; }

void GameCenterButton::OnGameOver(GameOverType type) {
    // Only a failed endless run sets records: a challenge, a success or a run that can continue
    // leaves them as they were.
    if (type != GameOverType::Fail || currentChallenge || !Stats::i) return;
    // The same score goes to both records, with no comparison against the old best in this method.
    scores.at(BEST_SCORE).SetScore(Stats::i->GetScore());
    scores.at(LAST_SCORE).SetScore(Stats::i->GetScore());
    scores.at(HIGHEST_HOOP_STREAK).SetScore(Stats::i->GetLastHoopsPassed());
    scores.at(HIGHEST_SWISH_STREAK).SetScore(Stats::i->GetLastHighestSwishStreak());
}
