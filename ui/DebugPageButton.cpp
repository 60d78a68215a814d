/*
 * Opens the debug page from the main menu and sets its own visibility by build type. The page is
 * looked up at each click, so it may be created later.
 */
#include "ui/DebugPageButton.h"

#include "core/App.h"
#include "engine/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "ui/DebugPage.h"

void DebugPageButton::OnCreate() {
    Page<MainMenuPage>::Element::OnCreate();
    if (auto* button = gameObject().GetComponent<engine::UiButton>())
        button->onClick.AddListener([] {
            if (DebugPage::i) DebugPage::i->Show();
        });
    // Applied at creation too, without waiting for the menu to be shown.
    OnPageShown();
}

void DebugPageButton::OnPageShown() {
    if (auto* group = gameObject().GetComponent<engine::UiGroup>()) group->SetShown(!App::IsRelease());
}
