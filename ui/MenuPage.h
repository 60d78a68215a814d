#pragma once
#include "core/Page.h"

// The root page of the menu. It holds the main menu and the challenge pages
// as child pages, hides with them when a run starts and slides back in from
// the left, with the child pages that were open, when the run is over.
class MenuPage : public Page<MenuPage> {
public:
    static constexpr float SLIDE_SPEED = 10;     // per second, of the remaining distance
    static constexpr float SLIDE_START_X = -2000;  // canvas units

    void OnStart() override;
    void OnUpdate() override;
    void Show() override;
    // The click of the main menu's skins button.
    void OpenSkinsPage();

    bool IsSliding() const { return sliding; }
    // The menu's buttons: the challenge list and back from it.
    void OpenChallengesPage();
    void OpenMainMenuPage();

protected:
    void OnNewGame(Challenge* challenge) override;
    void OnBackToMenu() override;

private:
    bool isStart = false;  // the first showing after launch does not slide
    bool sliding = false;
};
