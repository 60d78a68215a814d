#pragma once
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Runtime.h"
#include "engine/physics/ColliderShape.h"

class b2World;
class b2Body;

namespace engine {

class Collider2D;
class ContactRecorder;
class Rigidbody2D;

// The 2D physics of the current Runtime, on Box2D. One physics step:
//   1. sync: bodies and colliders whose transforms code has moved are
//      teleported there; colliders whose shape, scale or trigger flag changed
//      are rebuilt;
//   2. one Box2D step of the Runtime's fixed time;
//   3. dynamic and kinematic bodies write their pose back to their transforms;
//   4. the collision and trigger reports collected since the last delivery
//      (during the step, and from colliders disabled or bodies switched in
//      between) go to the components of the objects involved.
// Reports reach every component of the collider's object, and of its
// rigidbody's object when that is another one, whether or not the component
// is enabled; components on inactive objects hear nothing.
class PhysicsWorld : public FrameSystem {
public:
    // The world of the current Runtime, made on first use. It ends with the Runtime.
    static PhysicsWorld& Current();
    // The current world if one was made, else none.
    static PhysicsWorld* Find();

    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // A change also wakes sleeping bodies, which would otherwise ignore it.
    void SetGravity(Vec2 gravity);
    Vec2 GetGravity() const;
    void SetIterations(int velocityIterations, int positionIterations);

    // Pushes moved transforms and changed colliders into the simulation
    // without stepping (a step does this by itself).
    void SyncTransforms();
    void PhysicsStep(float dt) override;

    int bodyCount() const;               // including colliders' own static bodies
    size_t touchingPairCount() const;    // collider pairs touching right now
    size_t pendingReportCount() const;   // reports waiting for the next delivery

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    PhysicsWorld();

    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    void ForgetCollider(Collider2D& collider);
    bool AreTouching(const Collider2D& a, const Collider2D& b) const;

    Rigidbody2D* FindRigidbodyFor(const Collider2D& collider) const;
    void Attach(Collider2D& collider, Rigidbody2D* body);
    void Detach(Collider2D& collider);
    void SyncBody(Rigidbody2D& body);
    void SyncCollider(Collider2D& collider);
    void BuildFixtures(Collider2D& collider, b2Body& body);
    void DestroyFixtures(Collider2D& collider);
    void WriteBack();
    void RequireUnlocked() const;

    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactRecorder> contacts_;
    std::vector<Rigidbody2D*> bodies_;       // enabled bodies, in the order they came
    std::vector<Collider2D*> colliders_;     // enabled colliders, in the order they came
    std::vector<ColliderShape> scratch_;
    bool bindingsDirty_ = false;             // a body or collider came or went
    int velocityIterations_ = 8;
    int positionIterations_ = 3;
};

}  // namespace engine
