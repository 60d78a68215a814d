/*
 * Lowers the pause page's buttons on tall screens and resumes the run on a press.
 */
#include "ui/PausePage.h"

#include "engine/render/Screen.h"

void PausePage::OnCreate() {
    Page<PausePage>::OnCreate();
    float ratio = float(engine::Screen::height()) / float(engine::Screen::width());
    // 1080 by 2400 gives 2.22, above the limit of about 1.89; 1080 by 1920 gives 1.78 and keeps
    // the scene's layout.
    if (ratio < TALL_SCREEN_RATIO) return;
    for (engine::UiRect* button : {pauseButton, soundButton, vibrateButton}) {
        if (!button) continue;
        button->anchorMin.y = button->anchorMax.y = TALL_SCREEN_BUTTON_HEIGHT;
        button->anchoredPosition.y = 0;
    }
}

void PausePage::OnPointerDown(const engine::PointerEvent&) {
    if (visible) Neuron::Unpause();
}
