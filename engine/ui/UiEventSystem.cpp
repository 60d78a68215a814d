#include "engine/ui/UiEventSystem.h"

#include <exception>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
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
    return control && !control->takesUnaimedPresses;
}

}  // namespace

UiEventSystem::UiEventSystem() : runtime_(&Runtime::Current()) { runtime_->AddSystem(this); }

UiEventSystem::~UiEventSystem() {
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
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (!it->graphic->raycastTarget || !it->group.blocksRaycasts) continue;
            Vec2 local = it->layout.toCanvas.Inverse().Apply(point);
            if (!it->graphic->HitTest(local, it->layout.rect)) continue;
            GameObject* hit = &it->graphic->gameObject();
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
    return handler && handler == HandlerOf(const_cast<GameObject*>(&widget));
}

bool UiEventSystem::ClickAt(const GameObject& widget, int pointerId) {
    const UiRect* rect = widget.GetComponent<UiRect>();
    if (!rect) return false;
    Vec2 center = rect->ScreenCenter();
    Input::QueuePointer(PointerAction::Down, center, pointerId);
    Input::QueuePointer(PointerAction::Up, center, pointerId);
    return true;
}

GameObject* UiEventSystem::pressedBy(int pointerId) const {
    for (auto& [id, object] : pressed_)
        if (id == pointerId) return Alive(object) ? object : nullptr;
    return nullptr;
}

bool UiEventSystem::Alive(const GameObject* object) const {
    if (!object) return false;
    for (auto& o : runtime_->objects())
        if (o.get() == object) return !o->destroyed();
    return false;
}

void UiEventSystem::ProcessInput() {
    for (const PointerInput& p : Input::Pointers()) {
        if (p.action == PointerAction::Down) PointerDown(p.event);
        else PointerUp(p.event);
    }
    std::vector<TextInputEvent> typing = TextInput::Take();
    for (const TextInputEvent& e : typing)
        if (UiInputField* field = UiInputField::Focused()) field->Apply(e);
}

void UiEventSystem::PointerDown(const PointerEvent& event) {
    GameObject* target = HandlerOf(Raycast(event.screenPosition, event.aimed));
    if (UiInputField* field = UiInputField::Focused(); field && target != &field->gameObject()) field->Unfocus();
    // A second Down without an Up (a lost release) replaces the first.
    std::erase_if(pressed_, [&](const auto& p) { return p.first == event.pointerId; });
    pressed_.push_back({event.pointerId, target});
    if (target) Send(*target, &Component::OnPointerDown, event, "pointer down");
}

void UiEventSystem::PointerUp(const PointerEvent& event) {
    GameObject* target = nullptr;
    bool held = false;
    for (auto it = pressed_.begin(); it != pressed_.end(); ++it) {
        if (it->first != event.pointerId) continue;
        target = it->second;
        held = true;
        pressed_.erase(it);
        break;
    }
    if (!held || !Alive(target)) return;
    Send(*target, &Component::OnPointerUp, event, "pointer up");
    if (Alive(target) && HandlerOf(Raycast(event.screenPosition, event.aimed)) == target)
        Send(*target, &Component::OnPointerClick, event, "pointer click");
}

}  // namespace engine
