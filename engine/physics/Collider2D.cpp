/*
 * Ties a collider's enable, disable and destroy events to the physics world and answers queries
 * from its fixtures and the recorded contacts. Enabling creates the world on demand; the other
 * methods use Find, so tearing down never creates one.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/b2_fixture.h>
#include <box2d/b2_math.h>

#include "engine/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider2D::OnEnable() { PhysicsWorld::Current().AddCollider(*this); }

void Collider2D::OnDisable() {
    if (auto* world = PhysicsWorld::Find()) world->RemoveCollider(*this);
}

void Collider2D::OnDestroy() {
    if (auto* world = PhysicsWorld::Find()) world->ForgetCollider(*this);
}

bool Collider2D::OverlapPoint(Vec2 world) const {
    for (const b2Fixture* f : fixtures_)
        if (f->TestPoint({world.x, world.y})) return true;
    return false;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    auto* world = PhysicsWorld::Find();
    return world && world->AreTouching(*this, other);
}

}  // namespace engine
