/*
 * Loads the lifetime counters from Data, counts passes in memory during a run and writes the
 * totals back when the run ends. OnNewGame clears the run's counters and notes the challenge,
 * which OnPassHoop and OnGameOver consult later. OnContinue restarts the clock for a second
 * stretch without touching score or streaks.
 */
#include "run/Stats.h"

#include "core/Saturating.h"

#include "core/Data.h"
#include "core/Device.h"
#include "engine/Time.h"

void Stats::OnCreate() {
    Neuron::OnCreate();
    totalHoopsPassed = Data::LoadInt("Total Hoops Passed", 0);
    totalSwishes = Data::LoadInt("Total Swishes", 0);
    bestSwishCount = Data::LoadInt("Best Swish Count", 0);
    highestRotationBetweenHoops = Data::LoadInt("Highest Rotation Between Hoops", 0);
    timePlayed = Data::LoadFloat("Time Played", 0);
    gamesPlayed = Data::LoadInt("Games Played", 0);
    challengesPlayed = Data::LoadInt("Challenges Played", 0);
    secondChances = Data::LoadInt("Second Chances", 0);
    hoopsPassed = swishStreak = highestSwishStreak = nonSwishStreak = highestNonSwishStreak = 0;
    currentTimePlayed = 0;
    secondChanceUsed = false;
    // The default -1 marks a missing key, which 0 could not, being a valid count.
    int inEndless = Data::LoadInt("Total Hoops In Endless", -1);
    if (inEndless == -1) {
        // Older saves counted only all hoops: start the endless count from there.
        totalHoopsInEndless = Data::LoadInt("Total Hoops Passed", 0);
        // Saved at once; otherwise a later start could copy a total that challenge hoops had since
        // raised.
        Data::SaveInt("Total Hoops In Endless", totalHoopsInEndless);
    } else {
        totalHoopsInEndless = inEndless;
    }
}

void Stats::CheckHighestRotationBetweenHoops(int rotations) {
    if (rotations <= highestRotationBetweenHoops) return;
    highestRotationBetweenHoops = rotations;
    Data::SaveInt("Highest Rotation Between Hoops", rotations);
}

void Stats::OnNewGame(Challenge* challenge) {
    currentChallenge = challenge;
    hoopsPassed = swishes = score = 0;
    multiplicator = 1;
    swishStreak = highestSwishStreak = nonSwishStreak = highestNonSwishStreak = 0;
    // A start time, not a duration: OnGameOver subtracts it from the time then.
    currentTimePlayed = engine::Time::time();
    if (!challenge) {
        Increment(gamesPlayed);
        Data::SaveInt("Games Played", gamesPlayed);
    } else {
        Increment(challengesPlayed);
        Data::SaveInt("Challenges Played", challengesPlayed);
    }
    secondChanceUsed = false;
}

void Stats::OnPassHoop(int32_t swish) {
    // A pass with 0 or 1 resets the multiplier.
    const bool isSwish = swish >= 2;
    if (isSwish) {
        Increment(multiplicator);
        Device::Vibrate(Vibration::Heavy, true);
    } else {
        multiplicator = 1;
    }
    // The multiplier is updated first, so the pass that raises it already gains from it: from 1,
    // two swishes and a plain pass add 2, 3 and 1.
    score = SaturatingAdd(score, multiplicator);
    Increment(totalHoopsPassed);
    Increment(hoopsPassed);
    if (!currentChallenge) Increment(totalHoopsInEndless);
    if (isSwish) {
        nonSwishStreak = 0;
        Increment(totalSwishes);
        Increment(swishes);
        Increment(swishStreak);
        if (swishStreak > highestSwishStreak) highestSwishStreak = swishStreak;
    } else {
        swishStreak = 0;
        Increment(nonSwishStreak);
        if (nonSwishStreak > highestNonSwishStreak) highestNonSwishStreak = nonSwishStreak;
    }
}

void Stats::OnGameOver(GameOverType) {
    Data::SaveInt("Total Hoops Passed", totalHoopsPassed);
    if (!currentChallenge) Data::SaveInt("Total Hoops In Endless", totalHoopsInEndless);
    Data::SaveInt("Total Swishes", totalSwishes);
    if (swishes > bestSwishCount) {
        bestSwishCount = swishes;
        Data::SaveInt("Best Swish Count", bestSwishCount);
    }
    // This record has no field, so the stored value is read again for the comparison.
    if (Data::LoadInt("Best Non Swish Streak", 0) < highestNonSwishStreak)
        Data::SaveInt("Best Non Swish Streak", highestNonSwishStreak);
    // Adds only the stretch since the run began or was last continued.
    timePlayed += engine::Time::time() - currentTimePlayed;
    Data::SaveFloat("Time Played", timePlayed);
}

void Stats::OnContinue() {
    // Without a new start time, the next game over would count the first stretch again, and the
    // wait before continuing too.
    currentTimePlayed = engine::Time::time();
    Increment(secondChances);
    Data::SaveInt("Second Chances", secondChances);
    secondChanceUsed = true;
}
