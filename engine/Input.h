#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct PointerEvent {
    Vec2 screenPosition;  // pixels, origin at the top-left of the window
    int pointerId = 0;
};

enum class PointerAction { Down, Up };

struct PointerInput { PointerAction action; PointerEvent event; };

// Input of the frame. Platform backends (window, headless script) queue raw
// events at any time; the Runtime makes them this frame's input in its input
// step, and systems such as the interface read them there.
class Input {
public:
    static void QueuePointer(PointerAction action, Vec2 screenPosition, int pointerId = 0);
    static void QueueKey(const std::string& name);   // e.g. "Escape", "Space"
    static void QueueFocus(bool focused);

    // This frame's input (valid after the input step).
    static const std::vector<PointerInput>& Pointers();
    static bool GetKeyDown(const std::string& name);
    static bool FocusLost();     // the window lost focus this frame
    static bool FocusGained();

    static void BeginFrame();    // called by the Runtime
    static void Clear();
};

}  // namespace engine
