#pragma once
#include "core/Page.h"

class Challenge;
class ProgressionBar;

// The challenge list: the level buttons, a progress bar and the Normal /
// Mirror switch, which flips the whole list over like a card. Its mode is
// the mode of every challenge run started from it; it is not stored.
class ChallengesPage : public SubpagePage<ChallengesPage> {
public:
    static constexpr float ROTATION_SPEED = 4;  // scale units per second

    ProgressionBar* progressionBar = nullptr;  // set by the scene
    // Holds the buttons, flipped by its horizontal scale; set by the scene. A
    // scroll view on it scrolls them.
    engine::GameObject* holder = nullptr;
    // How far below the top of the list the first level still to win is shown.
    float firstOpenMargin = 0;

    // Whether the mirrored list is chosen (false when there is no list).
    static bool IsMirror() { return i && i->mirror; }

    void OnCreate() override;
    void OnUpdate() override;
    void Show() override;
    void SetProgression();
    // "Mirror" or any other name for Normal; the base's switching does not happen.
    void ShowSubpage(const std::string& subpage) override;
    void ApplyToggleMirror();
    bool IsFlipping() const { return flipping; }
    // Ends a flip at once (the program starting a mirrored level at launch).
    void FinishFlip();
    // Scrolls the list to the first level not yet won in the current mode
    // (the top when every level is won). Opening the list from the menu does
    // this; coming back from a run leaves the list where it was.
    void ShowFirstOpenLevel();
    // The lowest-numbered level not yet won in the current mode, or null.
    static Challenge* FirstOpenLevel();

private:
    bool mirror = false;
    bool appliedToggle = true;
    bool flipping = false;
};
