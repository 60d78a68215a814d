#pragma once
#include "engine/Component.h"

namespace engine {

// Clips its object and everything below it to the object's rectangle (its
// bounding box on the canvas when the object is turned): what lies outside is
// neither drawn nor hit by presses. Clips inside clips take the part both
// cover. A disabled clip has no effect. The viewport of a scroll view is one.
class UiClip : public Component {};

}  // namespace engine
