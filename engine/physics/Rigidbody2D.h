#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

class b2Body;

namespace engine {

class PhysicsWorld;

enum class BodyType { Static, Kinematic, Dynamic };

// A 2D rigid body. Colliders on its object and on its children move with it.
//
// The transform is the truth between steps: when code moves the object, the
// body is teleported there before the next step (velocity kept). After each
// step a dynamic or kinematic body writes its position and rotation back.
// Kinematic bodies move by the velocity they are given and ignore gravity and
// contacts; static bodies stay where their transform puts them.
//
// Settings may be changed at any time, also from a collision or trigger
// report: reports are delivered after the step, when the world is unlocked,
// so a change takes effect at once.
class Rigidbody2D : public Component {
public:

    BodyType bodyType() const { return type_; }
    // Switching to Static freezes the body and discards its velocity;
    // switching back starts it from rest. Both end the body's current contacts
    // (they begin again on the next step where they still touch).
    void SetBodyType(BodyType type);
    bool isDynamic() const { return type_ == BodyType::Dynamic; }

    Vec2 velocity() const;                 // units per second; zero when static
    void SetVelocity(Vec2 velocity);       // ignored by static bodies
    float angularVelocity() const;         // degrees per second, counter-clockwise
    void SetAngularVelocity(float degreesPerSecond);

    // The body's mass, whatever the size of its colliders (1 by default).
    float mass() const { return mass_; }
    void SetMass(float mass);
    float linearDrag() const { return linearDrag_; }
    void SetLinearDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    // A resting body may fall asleep and stop simulating until touched or woken.
    bool allowSleep() const { return allowSleep_; }
    void SetAllowSleep(bool allow);

    bool isAwake() const;
    void WakeUp();
    // Position of the body as simulated (the transform's, between steps).
    Vec2 position() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void ApplyMass();      // Box2D resets the mass whenever fixtures or the type change

    BodyType type_ = BodyType::Dynamic;
    float mass_ = 1;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1;
    bool freezeRotation_ = false;
    bool allowSleep_ = true;
    Vec2 pendingVelocity_;         // given before the body existed
    float pendingAngularVelocity_ = 0;
    bool massDirty_ = false;

    b2Body* body_ = nullptr;
    Vec2 syncedPosition_;          // transform pose at the last sync
    float syncedRotation_ = 0;
    bool registered_ = false;
};

}  // namespace engine
