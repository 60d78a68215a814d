#pragma once
#include "engine/ui/Signal.h"
#include "engine/ui/UiSelectable.h"

namespace engine {

// A button: onClick runs when a press that began on the button is released
// over it, while the button accepts input.
class UiButton : public UiSelectable {
public:
    Signal<> onClick;

    void OnPointerClick(const PointerEvent& event) override;
};

}  // namespace engine
