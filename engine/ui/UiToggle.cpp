/*
 * Flips a stored value on a click and shows it through the mark's alpha, updating the mark before
 * listeners are told.
 */
#include "engine/ui/UiToggle.h"

#include "engine/ui/UiGraphic.h"

namespace engine {

void UiToggle::SetIsOn(bool on) {
    // Setting the same value again notifies nobody.
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn_);
}

void UiToggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    RefreshMark();
}

void UiToggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void UiToggle::OnEnable() {
    UiSelectable::OnEnable();
    RefreshMark();
}

void UiToggle::RefreshMark() {
    if (graphic) graphic->tint.a = isOn_ ? 1.0f : 0.0f;
}

}  // namespace engine
