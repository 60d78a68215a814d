#pragma once
#include "engine/ui/PointerHandler.h"
#include "core/Page.h"

// Covers the run while it is paused; a press anywhere resumes it.
class PausePage : public Page<PausePage>, public engine::PointerHandler {
public:
    // Screens at least this tall for their width have a notch or rounded
    // corners at the top: the page's buttons come down to 90 % of the height.
    static constexpr float TALL_SCREEN_RATIO = 17.0f / 9.0f;
    static constexpr float TALL_SCREEN_BUTTON_HEIGHT = 0.9f;

    // The page's buttons (set by the scene; the sound and vibration ones may be absent).
    engine::UiRect* pauseButton = nullptr;
    engine::UiRect* soundButton = nullptr;
    engine::UiRect* vibrateButton = nullptr;

    void OnCreate() override;
    void OnPointerDown(const engine::PointerEvent& event) override;

protected:
    void OnPause() override { Show(); }
    void OnUnpause() override { Hide(); }
};
