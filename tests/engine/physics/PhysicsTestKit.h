/*
 * Gives the physics tests a fixture that owns a Runtime and steps it by a fixed time, so a count
 * of frames stands for a known stretch of game time. The fixture's helpers place balls, static
 * boxes and trigger areas in that Runtime, and its shortcuts read a body or a position back. The
 * listener is added to an object under test and keeps a list of the contact reports it gets, which
 * a test then counts or compares in order.
 */
#pragma once
// Shared set-up of the physics tests: a Runtime stepped at 60 frames a second,
// simple bodies, and a component that writes down every report it hears.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace physics_test {

using namespace engine;

struct Heard {
    std::string what;       // "collision enter", "collision exit", "trigger enter", "trigger exit"
    std::string other;      // the other object's name
    Vec3 selfPosition;      // where the hearing object was when told
    int pointCount = 0;
    Vec2 point;
    Vec2 normal;
    Vec2 relativeVelocity;
    // Compare this by address only, because the record does not keep the collider alive. Trigger
    // reports leave it null.
    const Collider2D* thisCollider = nullptr;
};

// Each hook runs after its report is stored, so whatever the hook moves or destroys, the entry
// keeps the state at the time of the call. A hook that is not set is skipped.
struct Listener : Component {
    std::vector<Heard> heard;
    std::function<void(const Collision2D&)> onCollisionEnter;
    std::function<void(Collider2D&)> onTriggerEnter;
    std::function<void(Collider2D&)> onTriggerExit;

    void OnCollisionEnter(const Collision2D& c) override {
        heard.push_back({"collision enter", c.otherGameObject->name, transform().position(), c.pointCount,
                         c.points[0], c.normal, c.relativeVelocity, c.thisCollider});
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionExit(const Collision2D& c) override {
        // The point is left blank here instead of being read from c.points, so it says nothing
        // about where an exit happened.
        heard.push_back({"collision exit", c.otherGameObject->name, transform().position(), c.pointCount,
                         Vec2{}, c.normal, c.relativeVelocity, c.thisCollider});
    }
    void OnTriggerEnter(Collider2D& other) override {
        heard.push_back(TriggerHeard("trigger enter", other));
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerExit(Collider2D& other) override {
        heard.push_back(TriggerHeard("trigger exit", other));
        if (onTriggerExit) onTriggerExit(other);
    }

    Heard TriggerHeard(const char* what, Collider2D& other) const {
        Heard h;
        h.what = what;
        h.other = other.gameObject().name;
        h.selfPosition = transform().position();
        return h;
    }

    int Count(const std::string& what) const {
        int n = 0;
        // The text must match in full, as in Count("trigger enter"); a misspelt name gives 0, not
        // an error.
        for (auto& h : heard) n += h.what == what;
        return n;
    }
    std::vector<std::string> Sequence() const {
        std::vector<std::string> s;
        for (auto& h : heard) s.push_back(h.what + " " + h.other);
        return s;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    Runtime runtime;
    static constexpr float DT = 1.0f / 60.0f;

    PhysicsWorld& world() { return PhysicsWorld::Current(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Tick(DT);
    }
    // Runs frames until `done` holds, at most `limit`; returns the frames run.
    int FramesUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            // The check comes before the tick, so a condition that already holds returns 0 and
            // runs no frame. It is not repeated after the last tick, so a result equal to limit
            // means only that the frames ran out.
            if (done()) return i;
            runtime.Tick(DT);
        }
        return limit;
    }

    GameObject* Ball(Vec2 at, float radius = 0.5f, const std::string& name = "Ball") {
        GameObject* o = GameObject::Create(name);
        o->transform().localPosition = {at.x, at.y, 0};
        o->AddComponent<Rigidbody2D>();
        o->AddComponent<CircleCollider2D>().radius = radius;
        return o;
    }
    // A static box: no rigidbody, so its collider gets a static body of its own.
    GameObject* Box(Vec2 at, Vec2 size, const std::string& name = "Ground", GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->transform().localPosition = {at.x, at.y, 0};
        o->AddComponent<BoxCollider2D>().size = size;
        return o;
    }
    GameObject* Area(Vec2 at, Vec2 size, const std::string& name = "Area") {
        GameObject* o = Box(at, size, name);
        o->GetComponent<BoxCollider2D>()->isTrigger = true;
        return o;
    }

    // The object must have a Rigidbody2D: Ball adds one, Box and Area do not.
    static Rigidbody2D& Body(GameObject* o) { return *o->GetComponent<Rigidbody2D>(); }
    static float Y(GameObject* o) { return o->transform().position().y; }
    static float X(GameObject* o) { return o->transform().position().x; }
};

}  // namespace physics_test
