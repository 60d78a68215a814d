#pragma once
#include "ui/MainMenuPage.h"

namespace engine {
class UiImage;
class UiText;
}

// The main menu's skins button: a bar of the share of skins owned and a pin
// with the number of new ones, refreshed each time the main menu shows.
class SkinsMenuButton : public Page<MainMenuPage>::Element {
public:
    engine::UiImage* progressionBar = nullptr;  // set by the scene
    engine::UiImage* newCountPin = nullptr;
    engine::UiText* newCountText = nullptr;

    void OnCreate() override;
    void OnPageShown() override;
    void SetProgression(float ratio);
    void SetNewCount(int count);
};
