#pragma once
#include "core/Page.h"
#include "ui/MainMenuPage.h"

// The main menu's way into the debug page: shown only in a development build.
class DebugPageButton : public Page<MainMenuPage>::Element {
public:
    void OnCreate() override;
    void OnPageShown() override;
};
