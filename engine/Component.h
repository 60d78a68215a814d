#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Math.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
struct PointerEvent;
class Routine;

// Handle of a delayed call; cancel it through Component::CancelDelayed.
using DelayedCallId = uint64_t;

// Base of every behaviour attached to a GameObject. The lifecycle steps are
// called by the Runtime in the frame order described in Runtime.h.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& tag() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lower runs earlier in every step. Bus objects use -100.
    virtual int ExecutionOrder() const { return 0; }

    // --- lifecycle, called by the engine ---
    // Once the object is fully built and attached, before its creation step
    // (which may wait for the rest of the scene): the place to hand out
    // pointers to the most derived object.
    virtual void OnAttach() {}
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnPhysicsStep() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision2D&) {}
    virtual void OnCollisionExit(const Collision2D&) {}
    virtual void OnTriggerEnter(Collider2D&) {}
    virtual void OnTriggerExit(Collider2D&) {}
    // Pointer pressed/released on this object's widget (interface hit testing).
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}

    // --- delayed calls and routines (run from the main loop, in game time) ---
    DelayedCallId Delay(float seconds, std::function<void()> call);
    void CancelDelayed(DelayedCallId id);
    void CancelAllDelayed();
    bool IsDelayed(DelayedCallId id) const;
    void StartRoutine(Routine routine);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable was called last (vs OnDisable)
    bool destroyed_ = false;
    bool queuedForCreation_ = false;
    uint64_t sequence_ = 0;       // creation order, ties execution order
};

}  // namespace engine
