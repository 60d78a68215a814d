/*
 * Holds input in two sets of lists: events are queued at any time, and BeginFrame turns the queued
 * set into the frame's set that the readers return. An event is therefore seen for one frame, and
 * one queued during a frame waits for the next BeginFrame.
 */
#include "engine/Input.h"
#include <algorithm>

#include "engine/render/Screen.h"

namespace engine {
namespace {
struct InputState {
    std::vector<PointerInput> queuedPointers, framePointers;
    std::vector<WheelInput> queuedWheels, frameWheels;
    std::vector<std::string> queuedKeys, frameKeys;
    int queuedFocus = 0, frameFocus = 0;  // -1 lost, +1 gained
};
InputState& S() { static InputState s; return s; }
}

void Input::QueuePointer(PointerAction action, Vec2 p, int id) { S().queuedPointers.push_back({action, {p, id}}); }
void Input::QueuePointer(const PointerInput& input) { S().queuedPointers.push_back(input); }
void Input::QueueUnaimed(PointerAction action, int id) {
    // The centre is worked out when the tap is queued: a 1280 by 720 screen gives (640, 360).
    Vec2 centre{Screen::width() / 2.0f, Screen::height() / 2.0f};
    S().queuedPointers.push_back({action, {centre, id, false}});
}
void Input::QueueTap(int id) {
    QueueUnaimed(PointerAction::Down, id);
    QueueUnaimed(PointerAction::Up, id);
}
void Input::QueueWheel(Vec2 p, float notches) { S().queuedWheels.push_back({p, notches}); }
void Input::QueueKey(const std::string& name) { S().queuedKeys.push_back(name); }
// Only the last change before BeginFrame counts: a loss followed by a gain reads as gained.
void Input::QueueFocus(bool focused) { S().queuedFocus = focused ? 1 : -1; }
const std::vector<PointerInput>& Input::Pointers() { return S().framePointers; }
const std::vector<WheelInput>& Input::Wheels() { return S().frameWheels; }
bool Input::GetKeyDown(const std::string& name) {
    auto& k = S().frameKeys;
    return std::find(k.begin(), k.end(), name) != k.end();
}
const std::vector<std::string>& Input::Keys() { return S().frameKeys; }
bool Input::FocusLost() { return S().frameFocus < 0; }
bool Input::FocusGained() { return S().frameFocus > 0; }
void Input::BeginFrame() {
    auto& s = S();
    // After the swap the queue holds the last frame's events, so it has to be cleared; the two
    // buffers trade places and keep their memory.
    s.framePointers.swap(s.queuedPointers);
    s.queuedPointers.clear();
    s.frameWheels.swap(s.queuedWheels);
    s.queuedWheels.clear();
    s.frameKeys.swap(s.queuedKeys);
    s.queuedKeys.clear();
    s.frameFocus = s.queuedFocus;
    s.queuedFocus = 0;
}
void Input::Clear() {
    auto& s = S();
    s.queuedPointers.clear(); s.framePointers.clear();
    s.queuedWheels.clear(); s.frameWheels.clear();
    s.queuedKeys.clear(); s.frameKeys.clear();
    s.queuedFocus = s.frameFocus = 0;
}

}  // namespace engine
