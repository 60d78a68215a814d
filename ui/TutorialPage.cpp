/*
 * Shows the hint when an endless run is prepared and hides it once play starts.
 */
#include "ui/TutorialPage.h"

#include "records/GameCenterButton.h"

void TutorialPage::OnNewGame(Challenge* challenge) {
    if (!challenge && GameCenterButton::GetScore(GameCenterButton::HIGHEST_HOOP_STREAK) <= MAX_HOOP_STREAK) Show();
}

void TutorialPage::OnStartGame() { Hide(); }
