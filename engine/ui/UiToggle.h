#pragma once
#include "engine/ui/Signal.h"
#include "engine/ui/UiSelectable.h"

namespace engine {

class UiGraphic;

// An on/off switch flipped by a click. `graphic` (a check mark) is shown
// while it is on and hidden while it is off.
class UiToggle : public UiSelectable {
public:
    UiGraphic* graphic = nullptr;
    Signal<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEvent& event) override;
    void OnEnable() override;

private:
    void RefreshMark();
    bool isOn_ = true;
};

}  // namespace engine
