#pragma once

namespace engine {

// Marks a component that takes presses (Component::OnPointerDown, OnPointerUp,
// OnPointerClick). Inherit it next to Component:
//   class PausePage : public Page<PausePage>, public engine::PointerHandler
// A press goes to the first object, from the widget under the pointer up
// through its parents, that carries an enabled component marked this way; every
// component of that object then gets the calls. A press on a label inside a
// button therefore reaches the button, and the page behind it gets nothing.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

protected:
    PointerHandler() = default;
};

}  // namespace engine
