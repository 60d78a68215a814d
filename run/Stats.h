/*
 * Holds the counters that the run's events update and that other code reads through plain getters.
 * Run counters keep their values after a game over until the next run begins, so a finished run
 * can still be read. Lifetime pass and swish totals grow with each pass but are stored only at
 * game over.
 */
#pragma once
#include "core/Singleton.h"

// Score and multiplier of the run, the run's counters and the lifetime
// counters. Scores every pass before any other receiver hears of it.
class Stats : public Singleton<Stats> {
public:
    int32_t GetPriority() const override { return -100; }
    void OnCreate() override;

    int GetScore() const { return score; }
    int GetMultiplicator() const { return multiplicator; }
    int GetLastHoopsPassed() const { return hoopsPassed; }
    int GetLastSwishes() const { return swishes; }
    int GetLastHighestSwishStreak() const { return highestSwishStreak; }
    int GetLastHighestNonSwishStreak() const { return highestNonSwishStreak; }
    bool IsSecondChanceUsed() const { return secondChanceUsed; }
    int GetTotalHoopsPassed() const { return totalHoopsPassed; }
    int GetTotalHoopsInEndless() const { return totalHoopsInEndless; }
    int GetTotalSwishes() const { return totalSwishes; }
    int GetBestSwishCount() const { return bestSwishCount; }
    int GetHighestRotationBetweenHoops() const { return highestRotationBetweenHoops; }
    int GetGamesPlayed() const { return gamesPlayed; }
    int GetChallengesPlayed() const { return challengesPlayed; }
    int GetSecondChances() const { return secondChances; }
    // Leaves out the stretch being played until OnGameOver adds it.
    float GetTimePlayed() const { return timePlayed; }
    // Ignores a value that only equals the record; a higher one is saved immediately.
    void CheckHighestRotationBetweenHoops(int rotations);

protected:
    void OnNewGame(Challenge* challenge) override;
    void OnPassHoop(int32_t swish) override;
    void OnGameOver(GameOverType type) override;
    void OnContinue() override;

private:
    int totalHoopsPassed = 0;
    int hoopsPassed = 0;
    int totalHoopsInEndless = 0;
    int totalSwishes = 0;
    int swishes = 0;
    int bestSwishCount = 0;
    // Each pass clears either this or nonSwishStreak, so at most one of them is above zero.
    int swishStreak = 0;
    int highestSwishStreak = 0;
    int nonSwishStreak = 0;
    int highestNonSwishStreak = 0;
    int highestRotationBetweenHoops = 0;
    float timePlayed = 0;
    float currentTimePlayed = 0;
    int gamesPlayed = 0;
    int challengesPlayed = 0;
    int secondChances = 0;
    bool secondChanceUsed = false;
    // Null during an endless run.
    Challenge* currentChallenge = nullptr;
    int score = 0;
    // Starts at 1, so a first plain pass scores one point.
    int multiplicator = 1;
};
