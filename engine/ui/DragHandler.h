#pragma once
#include "engine/Input.h"
#include "engine/Math.h"

namespace engine {

// Marks a component that takes drags and wheel turns, such as a scroll view.
// Inherit it next to Component. A press inside its object's subtree still
// goes to the control under the pointer (UiEventSystem); once the pointer has
// moved further than the drag threshold the press is taken back from that
// control (it gets OnPointerUp and never a click) and becomes a drag of the
// nearest enabled DragHandler at or above the widget first pressed. A wheel
// turn goes to the nearest one above the widget under the mouse.
class DragHandler {
public:
    virtual ~DragHandler() = default;

    // OnDrag follows at once with the whole way from where the press began.
    virtual void OnBeginDrag(const PointerEvent& event) = 0;
    // The pointer moved by `delta` window pixels (y down) since the last call.
    virtual void OnDrag(const PointerEvent& event, Vec2 delta) = 0;
    virtual void OnEndDrag(const PointerEvent& event) = 0;
    virtual void OnWheel(const WheelInput&) {}

protected:
    DragHandler() = default;
};

}  // namespace engine
