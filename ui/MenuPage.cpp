/*
 * Slides the menu root in and switches between its child pages. Showing it sets the sliding flag,
 * and the per-frame update then eases the horizontal position to zero and clears the flag.
 */
#include "ui/MenuPage.h"

#include "engine/Time.h"
#include "skins/SkinsPage.h"
#include "challenges/ChallengeDescriptionPage.h"
#include "challenges/ChallengesPage.h"
#include "ui/MainMenuPage.h"

void MenuPage::OnStart() {
    isStart = true;
    if (MainMenuPage::i) MainMenuPage::i->Show();
    Show();
    isStart = false;
}

void MenuPage::Show() {
    if (!isStart && rect) rect->anchoredPosition.x = SLIDE_START_X;
    sliding = true;
    Page<MenuPage>::Show();
}

void MenuPage::OnUpdate() {
    if (!sliding || !rect) return;
    // Takes off a share of the remaining distance: at 0.02 s a frame, -2000 becomes -1600, then
    // -1280.
    float x = rect->anchoredPosition.x * (1 - engine::Time::deltaTime() * SLIDE_SPEED);
    // The easing alone would never reach zero. A frame longer than 0.1 s turns x positive and also
    // ends here.
    if (x > -0.01f) {
        rect->anchoredPosition.x = 0;
        sliding = false;
    } else {
        rect->anchoredPosition.x = x;
    }
}

void MenuPage::OnNewGame(Challenge*) { Hide(); }

void MenuPage::OnBackToMenu() { Show(); }

void MenuPage::OpenSkinsPage() {
    if (MainMenuPage::i) MainMenuPage::i->Hide();
    if (SkinsPage::i) SkinsPage::i->Show();
}

void MenuPage::OpenChallengesPage() {
    if (MainMenuPage::i) MainMenuPage::i->Hide();
    if (ChallengesPage::i) ChallengesPage::i->Show();
}

void MenuPage::OpenMainMenuPage() {
    if (ChallengeDescriptionPage::i) ChallengeDescriptionPage::i->Hide();
    if (ChallengesPage::i) ChallengesPage::i->Hide();
    if (MainMenuPage::i) MainMenuPage::i->Show();
}
