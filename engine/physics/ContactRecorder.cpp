/*
 * Counts fixture contacts for each unordered pair of colliders and queues an enter report at the
 * first and an exit at the last. The Box2D callbacks only fill the queue; Deliver later walks it
 * and calls the handlers on both sides' objects. Forget clears a departing collider out of both
 * lists, which is how delivery knows to skip it.
 */
#include "engine/physics/ContactRecorder.h"

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <exception>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

// The pointer was stored by PhysicsWorld::BuildFixtures; a fixture without one gives null, and the
// callbacks ignore its contacts.
Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

}  // namespace

ContactRecorder::ContactRecorder() {
    pairs_.reserve(64);
    reports_.reserve(64);
}

// Either order matches, since the same two colliders may arrive swapped from one contact to the
// next. The result points into pairs_ and is good only until that vector changes.
ContactRecorder::Pair* ContactRecorder::FindPair(const Collider2D* a, const Collider2D* b) {
    for (auto& p : pairs_)
        if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return &p;
    return nullptr;
}

const ContactRecorder::Pair* ContactRecorder::FindPair(const Collider2D* a, const Collider2D* b) const {
    return const_cast<ContactRecorder*>(this)->FindPair(a, b);
}

bool ContactRecorder::AreTouching(const Collider2D& a, const Collider2D& b) const {
    return FindPair(&a, &b) != nullptr;
}

void ContactRecorder::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b || a == b) return;
    if (Pair* pair = FindPair(a, b)) {
        ++pair->fixtures;
        return;
    }
    // Stored with the pair, so the exit is of the same kind as the enter.
    bool trigger = fa->IsSensor() || fb->IsSensor();
    pairs_.push_back({a, b, 1, trigger});

    Report r{};
    r.kind = trigger ? Kind::TriggerEnter : Kind::CollisionEnter;
    r.a = a;
    r.b = b;
    if (!trigger) {
        b2WorldManifold world;
        contact->GetWorldManifold(&world);
        int count = contact->GetManifold()->pointCount;
        r.pointCount = count < Collision2D::MAX_POINTS ? count : Collision2D::MAX_POINTS;
        for (int i = 0; i < r.pointCount; ++i) r.points[i] = {world.points[i].x, world.points[i].y};
        r.normal = {world.normal.x, world.normal.y};
        // With no contact point, the velocities are compared at the first body's centre of mass.
        b2Vec2 at = r.pointCount > 0 ? world.points[0] : fa->GetBody()->GetWorldCenter();
        b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(at);
        b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(at);
        r.relativeVelocity = {va.x - vb.x, va.y - vb.y};
    }
    reports_.push_back(r);
}

void ContactRecorder::EndContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    Pair* pair = FindPair(a, b);
    // With three pieces touching, the count falls to 2 and 1 silently and the drop to 0 queues the
    // exit. A pair already forgotten queues nothing.
    if (!pair || --pair->fixtures > 0) return;
    Report r{};
    r.kind = pair->trigger ? Kind::TriggerExit : Kind::CollisionExit;
    // Keep the pair's own order so both reports of a touch agree on sides.
    r.a = const_cast<Collider2D*>(pair->a);
    r.b = const_cast<Collider2D*>(pair->b);
    *pair = pairs_.back();
    // The last pair has taken the freed slot, so nothing shifts; the order of pairs_ carries no
    // meaning.
    pairs_.pop_back();
    reports_.push_back(r);
}

// Reports stay in place and lose only the pointer, because a Deliver further up the stack may be
// walking reports_ by index.
void ContactRecorder::Forget(const Collider2D& collider) {
    std::erase_if(pairs_, [&](const Pair& p) { return p.a == &collider || p.b == &collider; });
    for (auto& r : reports_) {
        if (r.a == &collider) r.a = nullptr;
        if (r.b == &collider) r.b = nullptr;
    }
}

void ContactRecorder::Deliver() {
    if (delivering_) return;  // the outer delivery picks up what is added
    delivering_ = true;
    // The size is re-read on each pass, so a report queued by the very last handler is still
    // delivered before the queue is cleared.
    for (size_t i = 0; i < reports_.size(); ++i) {
        DeliverSide(i, true);
        DeliverSide(i, false);
    }
    reports_.clear();
    delivering_ = false;
}

// Calls the report's handler on every component of the objects involved on
// one side. The report is re-read before each call: a handler may disable or
// destroy colliders, and may queue further reports (which moves the vector).
void ContactRecorder::DeliverSide(size_t index, bool sideA) {
    auto self = [&]() { return sideA ? reports_[index].a : reports_[index].b; };
    auto other = [&]() { return sideA ? reports_[index].b : reports_[index].a; };
    if (!self() || !other()) return;

    // Copied, since a handler may make reports_ reallocate.
    const Kind kind = reports_[index].kind;
    Collision2D collision;
    if (kind == Kind::CollisionEnter || kind == Kind::CollisionExit) {
        const Report& r = reports_[index];
        // For a ball as a on the ground as b the stored normal is (0, -1): the ball hears (0, 1),
        // the ground (0, -1). The velocity is stored as a minus b, so it takes the opposite sign.
        float sign = sideA ? -1.0f : 1.0f;  // the stored normal points from a to b
        collision.thisCollider = self();
        collision.otherCollider = other();
        collision.otherGameObject = &other()->gameObject();
        collision.otherRigidbody = other()->attachedRigidbody();
        collision.pointCount = r.pointCount;
        for (int p = 0; p < r.pointCount; ++p) collision.points[p] = r.points[p];
        collision.normal = r.normal * sign;
        collision.relativeVelocity = r.relativeVelocity * -sign;
    }

    // The collider's own object hears first, then its rigidbody's object if that is a different
    // one; a collider on the body's own object is told once.
    GameObject* targets[2] = {&self()->gameObject(), nullptr};
    if (auto* body = targets[0]->GetComponentInParent<Rigidbody2D>(); body && &body->gameObject() != targets[0])
        targets[1] = &body->gameObject();

    for (GameObject* target : targets) {
        if (!target) continue;
        for (size_t k = 0;; ++k) {
            // A destroyed collider was forgotten: its object may be gone too.
            if (!self() || !other()) return;
            if (target->destroyed() || !target->activeInHierarchy() || k >= target->components().size()) break;
            Component* c = target->components()[k].get();
            // Caught for each call, so one throwing handler does not keep the remaining components
            // from hearing the report.
            try {
                switch (kind) {
                    case Kind::CollisionEnter: c->OnCollisionEnter(collision); break;
                    case Kind::CollisionExit: c->OnCollisionExit(collision); break;
                    case Kind::TriggerEnter: c->OnTriggerEnter(*other()); break;
                    case Kind::TriggerExit: c->OnTriggerExit(*other()); break;
                }
            } catch (const std::exception& e) {
                Log::Error(std::string("physics report: ") + e.what());
            }
        }
    }
}

}  // namespace engine
