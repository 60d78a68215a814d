/*
 * Turns queued pointer, wheel and typing input into calls on widgets. Raycast finds the frontmost
 * graphic under a point, and HandlerOf and DragObjectOf climb from there to the object that takes
 * presses or drags. PointerDown stores both in held_, and later moves and the release of that
 * pointer work from this record. Once the pointer has moved past the threshold, the press turns
 * into a drag and can no longer click. Handlers may destroy objects between events, so stored
 * pointers go through Alive before use.
 */
#include "engine/ui/UiEventSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSelectable.h"
#include "engine/ui/UiTree.h"

namespace engine {
namespace {

using PointerCall = void (Component::*)(const PointerEvent&);

// Every enabled component of the object gets the call; a handler may change the
// object's components, so the list is taken first.
void Send(GameObject& target, PointerCall call, const PointerEvent& event, const char* what) {
    // Kept between presses so a press allocates nothing; a handler only queues
    // further presses, so this is never re-entered.
    static std::vector<Component*> receivers;
    receivers.clear();
    for (auto& c : target.components())
        if (c->isActiveAndEnabled()) receivers.push_back(c.get());
    for (size_t k = 0; k < receivers.size(); ++k) {
        Component* c = receivers[k];
        // Caught per component, so one that throws does not keep the call from the rest.
        try {
            (c->*call)(event);
        } catch (const std::exception& e) {
            Log::Error(std::string(what) + ": " + e.what());
        }
    }
}

// Whether the control that would take a press on `hit` refuses presses without a place.
bool RefusesUnaimed(GameObject* hit) {
    GameObject* handler = UiEventSystem::HandlerOf(hit);
    if (!handler) return false;
    const UiSelectable* control = handler->GetComponent<UiSelectable>();
    // An object without a UiSelectable refuses nothing.
    return control && !control->takesUnaimedPresses;
}

// The drag handler at or above `hit`: its object, or null.
GameObject* DragObjectOf(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent())
        for (auto& c : o->components())
            if (dynamic_cast<DragHandler*>(c.get()) && c->isActiveAndEnabled()) return o;
    return nullptr;
}

// The enabled drag handler of an object found by DragObjectOf.
DragHandler* DragHandlerOn(GameObject& object) {
    for (auto& c : object.components())
        if (auto* handler = dynamic_cast<DragHandler*>(c.get()); handler && c->isActiveAndEnabled()) return handler;
    return nullptr;
}

template <class Call>
void CallDragHandler(GameObject& object, const char* what, Call call) {
    // Looked up anew for each call, so a handler disabled or removed during a drag simply stops
    // getting calls.
    DragHandler* handler = DragHandlerOn(object);
    if (!handler) return;
    try {
        call(*handler);
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + ": " + e.what());
    }
}

}  // namespace

UiEventSystem::UiEventSystem() : runtime_(&Runtime::Current()) { runtime_->AddSystem(this); }

UiEventSystem::~UiEventSystem() {
    // The runtime may be gone or replaced by now; only the one joined in the constructor has this
    // system to remove.
    if (Runtime::Exists() && &Runtime::Current() == runtime_) runtime_->RemoveSystem(this);
}

GameObject* UiEventSystem::Raycast(Vec2 pixels, bool aimed) const {
    static std::vector<UiTreeItem> items;   // kept between presses
    static std::vector<Canvas*> canvases;
    Canvas::FrontToBack(canvases);
    for (Canvas* canvas : canvases) {
        items.clear();
        CollectGraphics(*canvas, items);
        Vec2 point = canvas->ScreenToCanvas(pixels);
        // Walks backwards because graphics collected later lie in front. The first hit ends the
        // search even if nothing above it takes presses, so it shields what is behind it.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (!it->graphic->raycastTarget || !it->group.blocksRaycasts || !it->clip.Contains(point)) continue;
            // Undoes the widget's placement, so that HitTest can compare with an unturned
            // rectangle.
            Vec2 local = it->layout.toCanvas.Inverse().Apply(point);
            if (!it->graphic->HitTest(local, it->layout.rect)) continue;
            GameObject* hit = &it->graphic->gameObject();
            // A press without a place passes through a refusing control to whatever lies behind
            // it.
            if (!aimed && RefusesUnaimed(hit)) continue;
            return hit;
        }
    }
    return nullptr;
}

GameObject* UiEventSystem::HandlerOf(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent()) {
        for (auto& c : o->components())
            if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return o;
    }
    return nullptr;
}

bool UiEventSystem::IsReachable(const GameObject& widget) const {
    const UiRect* rect = widget.GetComponent<UiRect>();
    if (!rect || !widget.activeInHierarchy()) return false;
    GameObject* handler = HandlerOf(Raycast(rect->ScreenCenter()));
    // Compares handlers, not graphics: a button whose label covers its centre still counts as
    // reachable.
    return handler && handler == HandlerOf(const_cast<GameObject*>(&widget));
}

// Only queues the press and release. True means that the widget has a UiRect, not that a click
// landed: the press goes through Raycast like others, so a widget in front can take it.
bool UiEventSystem::ClickAt(const GameObject& widget, int pointerId) {
    const UiRect* rect = widget.GetComponent<UiRect>();
    if (!rect) return false;
    Vec2 center = rect->ScreenCenter();
    Input::QueuePointer(PointerAction::Down, center, pointerId);
    Input::QueuePointer(PointerAction::Up, center, pointerId);
    return true;
}

GameObject* UiEventSystem::pressedBy(int pointerId) const {
    // Also null once a drag has begun, since Drag clears pressed.
    for (const Held& h : held_)
        if (h.pointerId == pointerId) return Alive(h.pressed) ? h.pressed : nullptr;
    return nullptr;
}

float UiEventSystem::dragThreshold() {
    // Two percent of the shorter side, at least 4 pixels: 21.6 on a 1920 by 1080 screen.
    return std::max(4.0f, 0.02f * float(std::min(Screen::width(), Screen::height())));
}

// Compares addresses against the runtime's list and reads only the list's own entry, so the
// pointer passed in may belong to an object already freed.
bool UiEventSystem::Alive(const GameObject* object) const {
    if (!object) return false;
    for (auto& o : runtime_->objects())
        if (o.get() == object) return !o->destroyed();
    return false;
}

void UiEventSystem::ProcessInput() {
    for (const PointerInput& p : Input::Pointers()) {
        switch (p.action) {
            case PointerAction::Down: PointerDown(p.event); break;
            case PointerAction::Move: PointerMove(p.event); break;
            case PointerAction::Up: PointerUp(p.event); break;
        }
    }
    for (const WheelInput& w : Input::Wheels()) Wheel(w);
    // Typing comes after the pointers, so a press that changes the focus decides which field gets
    // this step's text. With no field focused, the typing taken here is dropped.
    std::vector<TextInputEvent> typing = TextInput::Take();
    for (const TextInputEvent& e : typing)
        if (UiInputField* field = UiInputField::Focused()) field->Apply(e);
}

void UiEventSystem::PointerDown(const PointerEvent& event) {
    GameObject* hit = Raycast(event.screenPosition, event.aimed);
    GameObject* target = HandlerOf(hit);
    // A press outside the focused field, even on nothing, ends its focus before the new target
    // hears of the press.
    if (UiInputField* field = UiInputField::Focused(); field && target != &field->gameObject()) field->Unfocus();
    // A second Down without an Up (a lost release) replaces the first.
    std::erase_if(held_, [&](const Held& h) { return h.pointerId == event.pointerId; });
    // A tap without a place has nothing to drag.
    GameObject* dragObject = event.aimed ? DragObjectOf(hit) : nullptr;
    // Recorded even when target is null, as a drag can start where nothing takes presses.
    held_.push_back({event.pointerId, target, dragObject, event.screenPosition, event.screenPosition, false});
    if (target) Send(*target, &Component::OnPointerDown, event, "pointer down");
}

// Returns true once the press has become a drag, by this event or an earlier one; false leaves it
// a press that may still click.
bool UiEventSystem::Drag(Held& held, const PointerEvent& event) {
    if (!held.dragging) {
        Vec2 moved = event.screenPosition - held.start;
        if (!held.dragObject || !Alive(held.dragObject) || moved.Length() <= dragThreshold()) return false;
        held.dragging = true;
        // The press is no longer a press: the control lets go and never clicks.
        GameObject* pressed = held.pressed;
        // Cleared before the call, so pressedBy already answers null inside the handler.
        held.pressed = nullptr;
        if (Alive(pressed)) Send(*pressed, &Component::OnPointerUp, event, "pointer up");
        // The handler just called may have destroyed the drag object; still true, so that no click
        // follows.
        if (!Alive(held.dragObject)) return true;
        CallDragHandler(*held.dragObject, "drag", [&](DragHandler& h) {
            h.OnBeginDrag(event);
            // The first step carries the whole way from the start, so no movement is lost: with a
            // threshold of 21.6, a press at x 100 moved to 110 sends nothing, to 130 sends 30, and
            // then to 135 sends 5.
            h.OnDrag(event, moved);
        });
    } else if (Alive(held.dragObject)) {
        Vec2 delta = event.screenPosition - held.last;
        CallDragHandler(*held.dragObject, "drag", [&](DragHandler& h) { h.OnDrag(event, delta); });
    }
    held.last = event.screenPosition;
    return true;
}

void UiEventSystem::PointerMove(const PointerEvent& event) {
    for (Held& h : held_)
        if (h.pointerId == event.pointerId) {
            Drag(h, event);
            return;
        }
}

void UiEventSystem::PointerUp(const PointerEvent& event) {
    auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.pointerId == event.pointerId; });
    if (it == held_.end()) return;
    // Copied and erased before any handler runs, so handlers find this pointer already released.
    Held held = *it;
    held_.erase(it);
    // A release far from the press, with no moves reported between, is a drag too.
    if (Drag(held, event)) {
        // Drag has already sent the last OnDrag, so the end follows the final movement.
        if (Alive(held.dragObject))
            CallDragHandler(*held.dragObject, "drag", [&](DragHandler& h) { h.OnEndDrag(event); });
        return;
    }
    GameObject* target = held.pressed;
    if (!Alive(target)) return;
    // Sent wherever the release falls, so that the control lets go.
    Send(*target, &Component::OnPointerUp, event, "pointer up");
    // A click needs the release to lead to the same handler as the press, and the target to have
    // survived its own OnPointerUp.
    if (Alive(target) && HandlerOf(Raycast(event.screenPosition, event.aimed)) == target)
        Send(*target, &Component::OnPointerClick, event, "pointer click");
}

void UiEventSystem::Wheel(const WheelInput& wheel) {
    // Depends on what lies under the pointer now, not on a held press.
    GameObject* dragObject = DragObjectOf(Raycast(wheel.screenPosition));
    if (dragObject) CallDragHandler(*dragObject, "wheel", [&](DragHandler& h) { h.OnWheel(wheel); });
}

}  // namespace engine
