/*
 * Raises onClick for a pointer click if the button is interactable.
 */
#include "engine/ui/UiButton.h"

namespace engine {

void UiButton::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
