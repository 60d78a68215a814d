#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct PointerEvent {
    Vec2 screenPosition;  // pixels, origin at the top-left of the window
    int pointerId = 0;
    // False for the one-button tap of a key, a controller or a script: it has
    // no place of its own and lands at the window centre, so a widget that
    // needs a deliberate aim (see UiSelectable) lets it through.
    bool aimed = true;
};

// Move: a pointer that is down went somewhere else (a drag in the making).
enum class PointerAction { Down, Move, Up };

struct PointerInput { PointerAction action; PointerEvent event; };

// A turn of the mouse wheel over a place of the window.
struct WheelInput {
    Vec2 screenPosition;  // pixels, origin at the top-left of the window
    float notches = 0;    // positive rolled away from the player: what is above comes into view
};

// Input of the frame. Platform backends (window, headless script) queue raw
// events at any time; the Runtime makes them this frame's input in its input
// step, and systems such as the interface read them there.
class Input {
public:
    static void QueuePointer(PointerAction action, Vec2 screenPosition, int pointerId = 0);
    // A pointer input exactly as a frame saw it (a replay plays them back so).
    static void QueuePointer(const PointerInput& input);
    // A tap without a place (Space, a controller's A, a script's tap), at the window centre.
    static void QueueUnaimed(PointerAction action, int pointerId);
    // Both halves of an unaimed tap.
    static void QueueTap(int pointerId = TAP_POINTER);
    static constexpr int TAP_POINTER = 999;
    static void QueueWheel(Vec2 screenPosition, float notches);
    static void QueueKey(const std::string& name);   // e.g. "Escape", "Space"
    static void QueueFocus(bool focused);

    // This frame's input (valid after the input step).
    static const std::vector<PointerInput>& Pointers();
    static const std::vector<WheelInput>& Wheels();
    static bool GetKeyDown(const std::string& name);
    static const std::vector<std::string>& Keys();  // this frame's key presses, in order
    static bool FocusLost();     // the window lost focus this frame
    static bool FocusGained();

    static void BeginFrame();    // called by the Runtime
    static void Clear();
};

}  // namespace engine
