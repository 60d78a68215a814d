#pragma once
#include "core/Singleton.h"

// Drives runs until the menu and game pages take over: starts a run from the
// menu, turns each press into the start of the run and into flaps, declines
// the continue offer (no rewarded video yet) and closes a finished run.
class PlayDriver : public Singleton<PlayDriver> {
public:
    static constexpr float BACK_TO_MENU_DELAY = 2;
    bool autoStart = true;        // a new run starts as soon as the menu is back
    bool declineContinue = true;  // no video to offer: a continue offer is declined at once

    void OnUpdate() override;
    void Press();
    int RunsStarted() const { return runsStarted; }

protected:
    void OnNewGame(Challenge* challenge) override;
    void OnGameOver(GameOverType type) override;
    void OnContinue() override { isLastChance = true; }

private:
    bool isLastChance = false;
    int runsStarted = 0;
};
