#pragma once
#include "ui/MainMenuPage.h"

namespace engine {
class UiImage;
class UiText;
}

// The challenges button of the main menu: overall progress as a filling
// bar, and a pin counting the levels the player has not been told about.
// Its first frame reads the level file, before any level can be chosen.
class ChallengesMenuButton : public Page<MainMenuPage>::Element {
public:
    static constexpr const char* ANNOUNCED_CHALLENGES = "Announced Challenges";
    static constexpr const char* MIRROR_ANNOUNCED = "Mirror Announced";

    engine::UiImage* progressionBar = nullptr;  // set by the scene
    engine::UiImage* pin = nullptr;
    engine::UiText* pinCount = nullptr;

    static ChallengesMenuButton* i;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnPageShown() override;
    void SetProgression(float ratio);
    void SetUnannounced();
    // The button's click, next to opening the list: every level is now known.
    void SetChecked();
    bool PinShown() const;
    // The last fault of the level file, if reading it failed.
    const std::string& LoadError() const { return loadError; }

private:
    void ShowPinFor(int count);
    std::string loadError;
    bool started = false;  // the level file is read on the first frame
};
