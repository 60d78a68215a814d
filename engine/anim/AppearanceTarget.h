#pragma once
#include <functional>

#include "engine/Math.h"

namespace engine {

class GameObject;

// Where an animation's alpha and colour go. Either part may be empty (an
// interface group has an opacity but no colour).
struct AppearanceTarget {
    std::function<void(float)> setAlpha;
    std::function<void(Color)> setColor;

    bool empty() const { return !setAlpha && !setColor; }
};

// The drawable on this object that alpha and colour apply to: its interface
// group first for alpha (a page fades as a whole), then its sprite, image or text.
AppearanceTarget FindAppearanceTarget(GameObject& object);

}  // namespace engine
