/*
 * Hooks the object's button so that a press launches the game with this entry's cohort.
 */
#include "scenes/LauncherEntry.h"

#include "core/App.h"
#include "engine/GameObject.h"
#include "engine/ui/UiButton.h"

void LauncherEntry::OnCreate() {
    if (auto* button = gameObject().GetComponent<engine::UiButton>())
        button->onClick.AddListener([this] {
            if (App::i) App::i->LaunchGame(cohort);
        });
}
