/*
 * Keeps a Box2D world in step with the game's objects. A step pushes transforms and collider
 * settings in, runs the solver, writes the poses of awake bodies back and then delivers the
 * contact reports. A registered rigidbody gets its Box2D body at once, while a collider waits for
 * the next sync to be attached and built. The last synced pose is stored for each body, so a pose
 * written by the physics is not mistaken for a move made by code. Angles are degrees on the game
 * side and radians in Box2D.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/PerRun.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactRecorder.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

// Empty until Current() fills it; Find() only looks and may return null.
std::unique_ptr<PhysicsWorld>& TheWorld() {
    static PerRun<std::unique_ptr<PhysicsWorld>> world;
    return *world;
}

// Shapes recomputed from an unchanged hierarchy differ by rounding only;
// anything below this (in world units) is not a change.
constexpr float SHAPE_TOLERANCE = 1e-4f;

// The pose Box2D knows an object by: world position and rotation about z.
// Read the same way everywhere so that "not moved" compares equal exactly.
struct Pose {
    Vec2 position;
    float rotation;  // degrees
};

Pose PoseOf(const Transform& t, const Affine2& world) { return {{world.tx, world.ty}, t.rotationZ()}; }

// Box2D asserts on shapes it cannot use; a collider scaled to nothing simply
// has no piece there.
bool Usable(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Circle:
            return s.radius > 0 && std::isfinite(s.radius);
        case ColliderShape::Kind::Segment:
            return (s.points[1] - s.points[0]).Length() > b2_linearSlop;
        case ColliderShape::Kind::Polygon: {
            // The upper bound also protects the fixed-size point array in BuildFixtures.
            if (s.count < 3 || s.count > b2_maxPolygonVertices) return false;
            // The shoelace sum gives twice the signed area: a 1 by 1 box adds 0.5 for each of its
            // four edges, 2 in all, so its area is 1. Taking fabs accepts both windings, which a
            // mirroring scale needs.
            float area = 0;
            for (int i = 0; i < s.count; ++i) {
                Vec2 p = s.points[i], q = s.points[(i + 1) % s.count];
                if ((q - p).Length() <= b2_linearSlop) return false;
                area += p.x * q.y - q.x * p.y;
            }
            return std::fabs(area) * 0.5f > b2_linearSlop * b2_linearSlop;
        }
    }
    return false;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Current() {
    Runtime& runtime = Runtime::Current();
    auto& world = TheWorld();
    if (!world) {
        world.reset(new PhysicsWorld());
        // The runtime gets a plain pointer; ownership stays with the slot, and the destructor
        // unregisters it.
        runtime.AddSystem(world.get());
    }
    return *world;
}

PhysicsWorld* PhysicsWorld::Find() { return TheWorld().get(); }

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))), contacts_(std::make_unique<ContactRecorder>()) {
    // Box2D does not own its listener: contacts_ does, and the destructor unhooks it before the
    // members go.
    world_->SetContactListener(contacts_.get());
    bodies_.reserve(64);
    colliders_.reserve(256);
    scratch_.reserve(16);
}

PhysicsWorld::~PhysicsWorld() {
    if (Runtime::Exists()) Runtime::Current().RemoveSystem(this);
    world_->SetContactListener(nullptr);
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
    world_->SetGravity({gravity.x, gravity.y});
    // The solver skips sleeping bodies, so without waking them they would ignore the new gravity.
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

Vec2 PhysicsWorld::GetGravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetIterations(int velocityIterations, int positionIterations) {
    // Zero or negative counts become 1.
    velocityIterations_ = std::max(1, velocityIterations);
    positionIterations_ = std::max(1, positionIterations);
}

int PhysicsWorld::bodyCount() const { return world_->GetBodyCount(); }
size_t PhysicsWorld::touchingPairCount() const { return contacts_->touchingPairCount(); }
size_t PhysicsWorld::pendingReportCount() const { return contacts_->pendingReportCount(); }
bool PhysicsWorld::AreTouching(const Collider2D& a, const Collider2D& b) const { return contacts_->AreTouching(a, b); }

void PhysicsWorld::RequireUnlocked() const {
    // Never true in practice: no game code runs inside the Box2D step.
    if (world_->IsLocked()) throw std::logic_error("physics bodies cannot change during the physics step");
}

// ---------- bodies ----------

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    if (rb.registered_) return;
    RequireUnlocked();
    const Transform& t = rb.transform();
    Pose pose = PoseOf(t, t.WorldMatrix());
    b2BodyDef def;
    def.type = rb.type_ == BodyType::Static      ? b2_staticBody
               : rb.type_ == BodyType::Kinematic ? b2_kinematicBody
                                                 : b2_dynamicBody;
    def.position = {pose.position.x, pose.position.y};
    def.angle = pose.rotation * DEG2RAD;
    def.linearDamping = rb.linearDrag_;
    def.angularDamping = rb.angularDrag_;
    def.gravityScale = rb.gravityScale_;
    def.fixedRotation = rb.freezeRotation_;
    def.allowSleep = rb.allowSleep_;
    // Motion kept by RemoveBody is handed back here and then cleared, so it is applied once; for a
    // static body it is dropped.
    if (rb.type_ != BodyType::Static) {
        def.linearVelocity = {rb.pendingVelocity_.x, rb.pendingVelocity_.y};
        def.angularVelocity = rb.pendingAngularVelocity_ * DEG2RAD;
    }
    rb.pendingVelocity_ = {};
    rb.pendingAngularVelocity_ = 0;
    rb.body_ = world_->CreateBody(&def);
    // Matches the pose just given to Box2D, so the next SyncBody sees no move.
    rb.syncedPosition_ = pose.position;
    rb.syncedRotation_ = pose.rotation;
    rb.ApplyMass();
    rb.registered_ = true;
    bodies_.push_back(&rb);
    // Colliders on this object or its children may now belong to this body; the next sync looks
    // them up again.
    bindingsDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    if (!rb.registered_) return;
    RequireUnlocked();
    // Colliders let go while the body still exists: destroying it first would free their fixtures
    // and leave fixtures_ dangling.
    for (Collider2D* c : colliders_)
        if (c->rigidbody_ == &rb) Detach(*c);
    // Keep the motion for when the body comes back.
    if (rb.type_ != BodyType::Static) {
        rb.pendingVelocity_ = rb.velocity();
        rb.pendingAngularVelocity_ = rb.angularVelocity();
    }
    world_->DestroyBody(rb.body_);  // ends its contacts: exits are reported
    rb.body_ = nullptr;
    rb.registered_ = false;
    std::erase(bodies_, &rb);
    // The colliders just detached have no body until the next sync finds them one higher up or
    // gives them a static one.
    bindingsDirty_ = true;
}

// ---------- colliders ----------

void PhysicsWorld::AddCollider(Collider2D& c) {
    if (c.registered_) return;
    c.registered_ = true;
    colliders_.push_back(&c);
    bindingsDirty_ = true;  // attached and built at the next sync
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    if (!c.registered_) return;
    RequireUnlocked();
    Detach(c);
    c.registered_ = false;
    std::erase(colliders_, &c);
}

// Removal can queue exits that name this collider, and Forget then clears those pointers. Forget
// also runs for a collider removed earlier, as undelivered reports may still refer to it.
void PhysicsWorld::ForgetCollider(Collider2D& c) {
    RemoveCollider(c);
    contacts_->Forget(c);
}

// Searches from the collider's own object upward. A rigidbody that is not registered is passed
// over, so the collider can end up on one further up.
Rigidbody2D* PhysicsWorld::FindRigidbodyFor(const Collider2D& c) const {
    for (const GameObject* o = &c.gameObject(); o; o = o->parent())
        for (auto& component : o->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(component.get()); rb && rb->registered_) return rb;
    return nullptr;
}

// Sets either rigidbody_ or ownBody_, not both, and builds no fixtures; SyncCollider does that.
// Expects a detached collider, otherwise a previous static body would stay behind in the world.
void PhysicsWorld::Attach(Collider2D& c, Rigidbody2D* rb) {
    if (rb) {
        c.rigidbody_ = rb;
        return;
    }
    const Transform& t = c.transform();
    Pose pose = PoseOf(t, t.WorldMatrix());
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = {pose.position.x, pose.position.y};
    def.angle = pose.rotation * DEG2RAD;
    c.ownBody_ = world_->CreateBody(&def);
    c.ownPosition_ = pose.position;
    c.ownRotation_ = pose.rotation;
}

void PhysicsWorld::DestroyFixtures(Collider2D& c) {
    b2Body* body = c.rigidbody_ ? c.rigidbody_->body_ : c.ownBody_;
    for (b2Fixture* f : c.fixtures_) body->DestroyFixture(f);  // ends its contacts
    c.fixtures_.clear();
    c.builtShapes_.clear();
    c.built_ = false;
    // Only marked here; SyncTransforms recomputes the mass once, however many colliders changed.
    if (c.rigidbody_) c.rigidbody_->massDirty_ = true;
}

// Fixtures go first because DestroyFixtures finds their body through the two pointers cleared at
// the end. A collider bound to nothing passes through unharmed.
void PhysicsWorld::Detach(Collider2D& c) {
    if (c.rigidbody_ || c.ownBody_) DestroyFixtures(c);
    if (c.ownBody_) world_->DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
    c.rigidbody_ = nullptr;
}

void PhysicsWorld::BuildFixtures(Collider2D& c, b2Body& body) {
    for (const ColliderShape& s : c.builtShapes_) {
        // A skipped piece stays in builtShapes_, so a collider scaled to nothing compares as
        // unchanged instead of being rebuilt at every step.
        if (!Usable(s)) continue;
        // Declared outside the switch because def.shape points at one of them until CreateFixture,
        // which makes its own copy.
        b2CircleShape circle;
        b2PolygonShape polygon;
        b2EdgeShape edge;
        b2FixtureDef def;
        switch (s.kind) {
            case ColliderShape::Kind::Circle:
                circle.m_p = {s.points[0].x, s.points[0].y};
                circle.m_radius = s.radius;
                def.shape = &circle;
                break;
            case ColliderShape::Kind::Polygon: {
                b2Vec2 points[b2_maxPolygonVertices];
                for (int i = 0; i < s.count; ++i) points[i] = {s.points[i].x, s.points[i].y};
                polygon.Set(points, s.count);
                def.shape = &polygon;
                break;
            }
            case ColliderShape::Kind::Segment:
                edge.SetTwoSided({s.points[0].x, s.points[0].y}, {s.points[1].x, s.points[1].y});
                def.shape = &edge;
                break;
        }
        def.isSensor = c.isTrigger;
        def.density = c.isTrigger ? 0.0f : 1.0f;  // triggers carry no mass
        def.friction = c.friction;
        def.restitution = c.bounciness;
        // ContactRecorder gets from a fixture back to its collider through this.
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        c.fixtures_.push_back(body.CreateFixture(&def));
    }
    // Set even if no piece was usable: it means the settings were processed, not that fixtures
    // exist.
    c.built_ = true;
    c.builtTrigger_ = c.isTrigger;
    c.builtFriction_ = c.friction;
    c.builtBounciness_ = c.bounciness;
    if (c.rigidbody_) c.rigidbody_->massDirty_ = true;
}

// ---------- sync ----------

void PhysicsWorld::SyncBody(Rigidbody2D& rb) {
    const Transform& t = rb.transform();
    Pose pose = PoseOf(t, t.WorldMatrix());
    // An exact comparison works because WriteBack stores the pose as read back from the transform.
    // An unmoved object returns here, so a sleeping body is not woken.
    if (pose.position == rb.syncedPosition_ && pose.rotation == rb.syncedRotation_) return;
    // Code moved the object: teleport, keeping the velocity.
    rb.body_->SetTransform({pose.position.x, pose.position.y}, pose.rotation * DEG2RAD);
    if (rb.type_ != BodyType::Static) rb.body_->SetAwake(true);
    rb.syncedPosition_ = pose.position;
    rb.syncedRotation_ = pose.rotation;
}

void PhysicsWorld::SyncCollider(Collider2D& c) {
    const Transform& t = c.transform();
    Affine2 world = t.WorldMatrix();
    b2Body* body;
    Pose frame;
    if (c.rigidbody_) {
        const Transform& bt = c.rigidbody_->transform();
        body = c.rigidbody_->body_;
        frame = PoseOf(bt, &bt == &t ? world : bt.WorldMatrix());
    } else {
        body = c.ownBody_;
        frame = PoseOf(t, world);
        if (frame.position != c.ownPosition_ || frame.rotation != c.ownRotation_) {
            body->SetTransform({frame.position.x, frame.position.y}, frame.rotation * DEG2RAD);
            c.ownPosition_ = frame.position;
            c.ownRotation_ = frame.rotation;
        }
    }

    // The shape in the body's frame: the object's world matrix without the
    // body's position and rotation, which leaves scale (and a child's offset).
    Affine2 toBody = Affine2::TRS(frame.position, frame.rotation, {1, 1}).Inverse() * world;
    // Moving the whole body cancels out in toBody: with an unturned body at (3, 0) and a child at
    // (5, 0) of scale 2, it holds scale 2 and shift (2, 0) wherever the two go together.
    scratch_.clear();
    c.BuildShapes(toBody, scratch_);

    // Friction and bounciness are left out because they can be changed in place below. A differing
    // piece count settles the matter before the loop indexes builtShapes_.
    bool changed = !c.built_ || c.isTrigger != c.builtTrigger_ || scratch_.size() != c.builtShapes_.size();
    for (size_t i = 0; !changed && i < scratch_.size(); ++i)
        changed = !scratch_[i].NearlyEquals(c.builtShapes_[i], SHAPE_TOLERANCE);
    if (changed) {
        // DestroyFixtures empties builtShapes_, so the new shapes are stored after it;
        // BuildFixtures then reads them from there.
        DestroyFixtures(c);
        c.builtShapes_ = scratch_;
        BuildFixtures(c, *body);
        return;
    }
    if (c.friction != c.builtFriction_ || c.bounciness != c.builtBounciness_) {
        // Contacts already touching keep the values they started with.
        for (b2Fixture* f : c.fixtures_) {
            f->SetFriction(c.friction);
            f->SetRestitution(c.bounciness);
        }
        c.builtFriction_ = c.friction;
        c.builtBounciness_ = c.bounciness;
    }
}

// Bindings are settled before SyncCollider, which needs a body for every collider, and masses come
// last, once the fixtures are final.
void PhysicsWorld::SyncTransforms() {
    RequireUnlocked();
    for (Rigidbody2D* rb : bodies_) SyncBody(*rb);
    if (bindingsDirty_) {
        bindingsDirty_ = false;
        for (Collider2D* c : colliders_) {
            Rigidbody2D* wanted = FindRigidbodyFor(*c);
            // With both pointers null the collider is not bound yet. Comparing `wanted` alone
            // would match null with null and leave it without a body; a collider already on its
            // own static body may stay there.
            bool attached = c->rigidbody_ || c->ownBody_;
            if (attached && wanted == c->rigidbody_) continue;
            Detach(*c);
            Attach(*c, wanted);
        }
    }
    for (Collider2D* c : colliders_) SyncCollider(*c);
    for (Rigidbody2D* rb : bodies_)
        if (rb->massDirty_) rb->ApplyMass();
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        if (rb->type_ == BodyType::Static || !body->IsAwake()) continue;
        Transform& t = rb->transform();
        b2Vec2 p = body->GetPosition();
        // The simulation is flat, so z is carried over from the transform.
        t.SetPosition({p.x, p.y, t.position().z});
        // A frozen rotation keeps the transform's own value, with no round trip through radians.
        if (!rb->freezeRotation_) t.SetRotationZ(body->GetAngle() * RAD2DEG);
        // Remember the pose as the transform now reads it, rounding and all.
        Pose pose = PoseOf(t, t.WorldMatrix());
        rb->syncedPosition_ = pose.position;
        rb->syncedRotation_ = pose.rotation;
    }
}

// Delivery comes last, when Box2D is unlocked and the transforms hold the new poses, so handlers
// may disable or destroy objects. A transform they move reaches Box2D at the next sync.
void PhysicsWorld::PhysicsStep(float dt) {
    SyncTransforms();
    world_->Step(dt, velocityIterations_, positionIterations_);
    WriteBack();
    contacts_->Deliver();
}

}  // namespace engine
