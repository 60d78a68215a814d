/*
 * Turns pointer presses and the interactable state into one tint on the target graphic. Press,
 * release, enabling and each late update all run RefreshTint, so a tint set from elsewhere lasts
 * only until the next of these.
 */
#include "engine/ui/UiSelectable.h"

#include "engine/GameObject.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiGroup.h"

namespace engine {

bool UiSelectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && groupsAbove_.StateOf(gameObject()).interactable;
}

UiGraphic* UiSelectable::Target() const {
    if (targetGraphic) return targetGraphic;
    // A lookup that found nothing is kept too, so only a shape change triggers another search.
    if (targetVersion_ != GameObject::shapeVersion()) {
        target_ = gameObject().GetComponent<UiGraphic>();
        targetVersion_ = GameObject::shapeVersion();
    }
    return target_;
}

void UiSelectable::RefreshTint() {
    UiGraphic* target = Target();
    if (!target) return;
    if (!IsInteractable()) target->tint = disabledColor;
    else target->tint = pressed_ ? pressedColor : normalColor;
}

void UiSelectable::OnPointerDown(const PointerEvent&) {
    if (IsInteractable()) pressed_ = true;
    RefreshTint();
}

void UiSelectable::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    RefreshTint();
}

void UiSelectable::OnEnable() { RefreshTint(); }

void UiSelectable::OnDisable() {
    pressed_ = false;
    // Set directly, since RefreshTint would choose disabledColor while IsInteractable() is false.
    if (UiGraphic* target = Target()) target->tint = normalColor;
}

// Groups above may have stopped or restored input since the last frame.
void UiSelectable::OnLateUpdate() { RefreshTint(); }

}  // namespace engine
