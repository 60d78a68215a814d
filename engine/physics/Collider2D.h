#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/ColliderShape.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;
class PhysicsWorld;

// Base of the 2D colliders. A collider belongs to the first Rigidbody2D found
// on its object or a parent; without one it gets a static body of its own
// that follows its object's transform.
//
// The settings below are plain fields: the world reads them before every step
// and rebuilds the shape when they (or the object's world scale) changed;
// a shape scaled down to nothing takes no part. Reparenting an enabled
// collider under another body takes effect once it is disabled and enabled.
// A disabled collider, or one on an inactive object, takes no part in the
// simulation; disabling one ends its contacts, and the exits are reported
// after the next step like any other.
class Collider2D : public Component {
public:
    // Room for the pieces of a usual shape, so that a pooled collider first
    // joining the simulation in the middle of play allocates nothing.
    Collider2D() {
        fixtures_.reserve(4);
        builtShapes_.reserve(4);
    }

    bool isTrigger = false;
    float friction = 0.4f;
    float bounciness = 0.0f;   // 0 = no bounce, 1 = keeps all its speed
    Vec2 offset{0, 0};         // in the object's local space

    // The body this collider moves with; none while it has its own static body.
    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
    // True while the collider is part of the simulation.
    bool isSimulated() const { return !fixtures_.empty(); }
    // Whether a world point lies inside the shape, as of the last step or
    // PhysicsWorld::SyncTransforms.
    bool OverlapPoint(Vec2 world) const;
    // Whether the two colliders touch (or overlap, for triggers) as of the last step.
    bool IsTouching(const Collider2D& other) const;

    // The collider's pieces in the frame `toBody` maps its object's local
    // space into (a body-local frame, world scale included).
    virtual void BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;

    Rigidbody2D* rigidbody_ = nullptr;  // the body it is attached to, if any
    b2Body* ownBody_ = nullptr;         // its own static body otherwise
    std::vector<b2Fixture*> fixtures_;
    std::vector<ColliderShape> builtShapes_;
    bool built_ = false;
    bool builtTrigger_ = false;
    float builtFriction_ = 0, builtBounciness_ = 0;
    Vec2 ownPosition_;                  // own body's pose as last synced
    float ownRotation_ = 0;
    bool registered_ = false;
};

}  // namespace engine
