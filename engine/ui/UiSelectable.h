#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiGroup.h"

namespace engine {

class UiGraphic;

// The common part of buttons, toggles and text fields: whether it accepts
// input, and the colour tint of its target graphic (normal, pressed, or
// disabled when it does not accept input). The tint changes at once.
class UiSelectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    // Off for a control that must be pressed on purpose: a tap without a
    // place (PointerEvent::aimed false) then looks through it to what is behind.
    bool takesUnaimedPresses = true;
    // The graphic tinted; the first graphic on the same object when left empty.
    UiGraphic* targetGraphic = nullptr;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // interactable, enabled on an active object, and every group above accepts input.
    bool IsInteractable() const;
    // Held down by a press that began on it.
    bool pressed() const { return pressed_; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

protected:
    UiGraphic* Target() const;
    void RefreshTint();

private:
    bool pressed_ = false;
    // Asked every frame by the tint: kept while the hierarchy keeps its shape.
    mutable UiGroupsAbove groupsAbove_;
    mutable uint64_t targetVersion_ = ~uint64_t(0);
    mutable UiGraphic* target_ = nullptr;
};

}  // namespace engine
