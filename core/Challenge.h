#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "core/AbstractHoop.h"
#include "core/Multiton.h"
#include "engine/Math.h"
#include "engine/PerRun.h"

namespace engine {
class UiButton;
class UiImage;
class UiText;
}

// A numbered level: its physics, rules, win condition and hoops, and its
// button in the challenge list with the player's stored progress. Registered
// by its complete name ("Challenge 12"), built from the object's name ("12").
class Challenge : public Multiton<Challenge> {
public:
    enum class MirrorMode { None, Horizontal, Vertical, Both };
    enum class Condition { Equal, Greater };
    enum class Difficulty { Easy, Medium, Hard };

    // Stored progress values under `saveID`.
    static constexpr int NOT_ANNOUNCED = -2;
    static constexpr int ANNOUNCED = -1;
    static constexpr int TRIED = 0;
    static constexpr int COMPLETE = 1;
    static constexpr int MIRROR_COMPLETE = 2;
    static constexpr int BOTH_COMPLETE = 3;

    static const engine::Color& DifficultyColor(Difficulty d);
    static constexpr engine::Color whiteColor{0.9569f, 0.9569f, 0.9569f, 1};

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

    // The button's parts, looked up on creation.
    engine::UiImage* baseImage = nullptr;
    engine::UiButton* button = nullptr;
    engine::UiText* numberText = nullptr;
    engine::UiImage* newPin = nullptr;

    // Whether the player plays the mirrored list; the challenge list switches it.
    static inline engine::PerRun<bool> playingMirrored{false};
    // Opens a level's description; the description page registers it.
    static inline engine::PerRun<std::function<void(Challenge*)>> onSelect;

    std::string Name() const override { return completeName; }
    void OnCreate() override;

    // Copies the four defaults into the four play values.
    void Reset();
    void AddHoop(AbstractHoop hoop);
    // Forgets the hoops (a level file read again).
    void ClearHoops() { abstractHoops.reset(); }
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

    // --- progress ---
    // Reads the stored progress and sets the flags and the look.
    void Load();
    bool IsComplete() const { return complete; }
    bool IsMirrorComplete() const { return mirrorComplete; }
    // Records a win in the mode the challenge list shows (`playingMirrored`).
    void Complete();
    // Records a win in the given list mode.
    void CompleteIn(bool mirrorList);
    bool HasBeenAnounced() const;
    void SetAnounced();
    bool HasBeenTried() const;
    void SetTried();
    // The button's click: opens the description of this challenge.
    void Select();
    // The completed look when this mode is won, the plain one otherwise.
    void ToggleMirror(bool mirrorList);
    bool HasCompletedLook() const { return completedLook; }

    static int GetCompleteAmount();
    static int GetMirrorCompleteAmount();
    // The registered challenge of this level number, or null.
    static Challenge* Find(int number);

private:
    void SetLook(bool completed);
    int Stored() const;

    std::unique_ptr<std::deque<AbstractHoop>> abstractHoops;
    bool completedLook = false;
};

// Debug helpers: mark levels won in both lists without playing them.
namespace challenge_debug {
// False when no level has this number.
bool Unlock(int number);
// Every level but the first, so the first can still be played fresh.
void UnlockAllButFirst();
}  // namespace challenge_debug
