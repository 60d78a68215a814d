#pragma once
#include "engine/Math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

// What a component hears when one of its colliders starts or stops touching
// a solid collider. Seen from the receiving side: `thisCollider` is the
// receiver's collider, `otherCollider` the one it met.
struct Collision2D {
    static constexpr int MAX_POINTS = 2;

    Collider2D* thisCollider = nullptr;
    Collider2D* otherCollider = nullptr;
    GameObject* otherGameObject = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;  // none for a collider on its own static body

    // World contact points when the touch began; an exit carries none.
    int pointCount = 0;
    Vec2 points[MAX_POINTS];
    // Unit normal of the contact, pointing from the other collider toward
    // this one (a ball resting on the ground hears (0, 1)). Zero on exit.
    Vec2 normal;
    // Velocity of this body relative to the other at the first contact point,
    // measured before the step resolved the touch. Zero on exit.
    Vec2 relativeVelocity;

    Vec2 point(int i) const { return points[i]; }
};

}  // namespace engine
