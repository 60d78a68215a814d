#pragma once
#include "core/Page.h"

// The hint for new players, shown over an endless run until its first press
// while the player has never passed more than two hoops in a run.
class TutorialPage : public Page<TutorialPage> {
public:
    static constexpr int MAX_HOOP_STREAK = 2;  // players past this need no hint

protected:
    void OnNewGame(Challenge* challenge) override;
    void OnStartGame() override;
};
