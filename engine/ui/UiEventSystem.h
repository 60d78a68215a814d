#pragma once
#include <vector>

#include "engine/Input.h"
#include "engine/Runtime.h"

namespace engine {

class Canvas;
class GameObject;

// Turns the frame's pointer input into widget presses. In the input step it
// takes engine::Input::Pointers() in order and, for each:
//   - Down: finds the widget under the pointer (Raycast) and the object that
//     takes presses on it (HandlerOf), remembers it for that pointer, and calls
//     OnPointerDown on every enabled component of that object;
//   - Up: calls OnPointerUp on the object the pointer went down on, wherever
//     it is now, then OnPointerClick on it too if the pointer is still over it.
//   - Move: a held pointer that has gone further than dragThreshold() from
//     where it went down, inside a DragHandler's subtree, becomes that
//     handler's drag: the pressed object gets OnPointerUp and no click follows
//     (a finger scrolling a list never presses the button it started on).
// A press that finds no handler is remembered as a press on nothing. Wheel
// turns go to the DragHandler above the widget under the mouse. A press
// outside the focused text field ends its editing; typing (TextInput) goes to
// the focused field after the pointers.
//
// Hit testing goes front to back: canvases by sorting order, then within a
// canvas the later drawn widget first (children over their parent, later
// siblings over earlier ones). Only enabled graphics with raycastTarget on
// active objects count, none below a group that does not catch touches, and
// none outside the rectangle of a UiClip above them.
class UiEventSystem : public FrameSystem {
public:
    // Joins the current Runtime's frame; leaves it when destroyed.
    UiEventSystem();
    ~UiEventSystem() override;
    UiEventSystem(const UiEventSystem&) = delete;
    UiEventSystem& operator=(const UiEventSystem&) = delete;

    void ProcessInput() override;

    // The object of the front-most widget graphic under a point in window pixels, or null.
    // An unaimed press (see PointerEvent::aimed) looks through controls that refuse it.
    GameObject* Raycast(Vec2 pixels, bool aimed = true) const;
    // The object that takes presses landing on `hit`: hit itself or its
    // nearest ancestor with an enabled PointerHandler component; null if none.
    static GameObject* HandlerOf(GameObject* hit);
    // Whether a press at the widget's centre would reach the widget's handler
    // (false when something covers it or it does not catch touches).
    bool IsReachable(const GameObject& widget) const;

    // Queues a press and a release at the centre of the widget's UiRect for
    // the next frame's input, as a tap there would. False (and nothing queued)
    // if the object has no UiRect.
    static bool ClickAt(const GameObject& widget, int pointerId = 0);

    // The object a held pointer went down on (null if it is up, pressed
    // nothing, or has become a drag).
    GameObject* pressedBy(int pointerId) const;
    // How far a held pointer moves before it is a drag: about a fingertip's
    // wobble, 2% of the window's shorter side, in window pixels.
    static float dragThreshold();

private:
    // A held pointer: what it pressed and where it may drag.
    struct Held {
        int pointerId = 0;
        GameObject* pressed = nullptr;
        GameObject* dragObject = nullptr;  // the DragHandler's object, if any
        Vec2 start, last;
        bool dragging = false;
    };
    void PointerDown(const PointerEvent& event);
    void PointerMove(const PointerEvent& event);
    void PointerUp(const PointerEvent& event);
    void Wheel(const WheelInput& wheel);
    // Turns the press into a drag once it has gone far enough; true while it is one.
    bool Drag(Held& held, const PointerEvent& event);
    bool Alive(const GameObject* object) const;

    Runtime* runtime_;
    std::vector<Held> held_;
};

}  // namespace engine
