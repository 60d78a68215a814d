#pragma once
#include <deque>
#include <memory>
#include <string>

#include "core/AbstractHoop.h"
#include "core/Multiton.h"

// A numbered level: its physics, rules, win condition and hoops. Registered
// by its complete name ("Challenge 12").
class Challenge : public Multiton<Challenge> {
public:
    enum class MirrorMode { None, Horizontal, Vertical, Both };
    enum class Condition { Equal, Greater };
    enum class Difficulty { Easy, Medium, Hard };

    std::string completeName;
    std::string saveID = "default_save_id";
    std::string description = "ERROR_CHALLENGE";
    bool hasContinue = false;
    float finishDistance = 9;
    Condition testCondition = Condition::Greater;
    int swishAmount = 0;
    bool pixel = false;
    bool narrow = false;
    bool gravityCentered = false;
    bool flapCentered = false;
    bool invisible = false;
    MirrorMode mirror = MirrorMode::None;
    float defaultGravity = -40;
    float gravity = 0;
    float defaultFlapForce = 12;
    float flapForce = 0;
    float defaultScrollSpeed = 4;
    float scrollSpeed = 0;
    float defaultTimeScale = 1;
    float timeScale = 0;
    bool complete = false;
    bool mirrorComplete = false;
    Difficulty difficulty = Difficulty::Easy;

    // Whether the player plays the mirrored list of challenges; the challenge
    // pages switch it.
    static inline bool playingMirrored = false;

    std::string Name() const override { return completeName; }

    // Copies the four defaults into the four play values.
    void Reset();
    void AddHoop(AbstractHoop hoop);
    // The hoops in file order; empty when there are none.
    const std::deque<AbstractHoop>& hoops() const;
    int GetHoopCount() const;

    // Whether the swish condition can no longer be met.
    bool CannotWinCondition(int swishes, int notSwishes) const;
    int GetSwishesNeeded() const { return swishAmount; }
    bool IsSwishChallenge() const { return swishAmount > 0; }
    bool IsEqualSwish() const { return testCondition == Condition::Equal; }

    // Applies the play value changes a passed hoop carries.
    void TriggerAbstractHoop(const AbstractHoop* hoop);
    // Marks the challenge completed in the list the player is playing.
    void Complete();

private:
    std::unique_ptr<std::deque<AbstractHoop>> abstractHoops;
};
