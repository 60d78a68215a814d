#include "scenes/LauncherEntry.h"

#include "core/App.h"

void LauncherEntry::OnPointerClick(const engine::PointerEvent&) {
    if (App::i) App::i->LaunchGame(cohort);
}
