/*
 * Keeps a body's settings in the component and mirrors them into its Box2D body while one exists.
 * Setters for mass, drag, gravity and sleep store the value first and forward it only if body_ is
 * set; velocities live in Box2D while the body exists and in the pending fields otherwise. Changes
 * of type, mass or rotation lock end in ApplyMass, which works out the mass data again from the
 * fixtures.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

b2BodyType ToBox2D(BodyType type) {
    switch (type) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}

}  // namespace

void Rigidbody2D::OnEnable() { PhysicsWorld::Current().AddBody(*this); }

void Rigidbody2D::OnDisable() {
    // Find, not Current, so that disabling a body never creates a world just to leave it.
    if (auto* world = PhysicsWorld::Find()) world->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(BodyType type) {
    if (type == type_) return;
    type_ = type;
    if (type == BodyType::Static) {
        pendingVelocity_ = {};
        pendingAngularVelocity_ = 0;
    }
    if (body_) {
        body_->SetType(ToBox2D(type));
        ApplyMass();
    }
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return pendingVelocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (type_ == BodyType::Static) return;
    if (body_) {
        body_->SetLinearVelocity({v.x, v.y});
        if (v.x != 0 || v.y != 0) body_->SetAwake(true);
    } else {
        pendingVelocity_ = v;
    }
}

float Rigidbody2D::angularVelocity() const {
    // Box2D counts in radians; the pending value is already in degrees.
    return body_ ? body_->GetAngularVelocity() * RAD2DEG : pendingAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (type_ == BodyType::Static) return;
    if (body_) {
        body_->SetAngularVelocity(degreesPerSecond * DEG2RAD);
        if (degreesPerSecond != 0) body_->SetAwake(true);
    } else {
        pendingAngularVelocity_ = degreesPerSecond;
    }
}

void Rigidbody2D::SetMass(float mass) {
    // Written as a negation so that NaN is rejected too.
    if (!(mass > 0)) throw std::invalid_argument("a body's mass must be above 0");
    mass_ = mass;
    ApplyMass();
}

void Rigidbody2D::SetLinearDrag(float drag) {
    linearDrag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) {
        body_->SetGravityScale(scale);
        // A sleeping body is not integrated, so the new scale would show no effect until something
        // else woke it.
        body_->SetAwake(true);
    }
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (body_) {
        body_->SetFixedRotation(freeze);
        // SetFixedRotation makes Box2D recompute the mass from fixture densities, which would
        // replace mass_.
        ApplyMass();
    }
}

void Rigidbody2D::SetAllowSleep(bool allow) {
    allowSleep_ = allow;
    if (body_) body_->SetSleepingAllowed(allow);
}

bool Rigidbody2D::isAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

Vec2 Rigidbody2D::position() const {
    if (!body_) return transform().position().xy();
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

// The mass is the body's own setting, not the sum of its colliders: keep the
// colliders' centre and the shape of their inertia, scaled to that mass.
void Rigidbody2D::ApplyMass() {
    massDirty_ = false;
    if (!body_ || type_ != BodyType::Dynamic) return;
    float total = 0, inertia = 0;
    b2Vec2 centre(0, 0);
    for (const b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetDensity() <= 0) continue;
        b2MassData m;
        f->GetMassData(&m);
        total += m.mass;
        centre += m.mass * m.center;
        inertia += m.I;
    }
    b2MassData data;
    data.mass = mass_;
    data.center.SetZero();
    data.I = 0;
    // With no dense fixture the mass sits at the body's origin with zero inertia, and the division
    // by zero is avoided.
    if (total > 0) {
        centre *= 1.0f / total;
        // Box2D gives inertia about the body's origin, so the centre's share is taken off, the
        // rest scaled, and the share for the new mass added back. With total 2, centre (1, 0),
        // inertia 5 and mass_ 4: 5 - 2 = 3, then 3 * 2 + 4 = 10.
        float aboutCentre = inertia - total * b2Dot(centre, centre);
        data.center = centre;
        data.I = aboutCentre * (mass_ / total) + mass_ * b2Dot(centre, centre);
    }
    body_->SetMassData(&data);
}

}  // namespace engine
