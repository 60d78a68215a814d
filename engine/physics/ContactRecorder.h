#pragma once
#include <vector>

#include <box2d/b2_world_callbacks.h>

#include "engine/Math.h"
#include "engine/physics/Collision2D.h"

namespace engine {

class Collider2D;

// Listens to Box2D's contacts and turns them into reports per collider pair.
// Box2D calls it while the world is locked, so it only writes things down;
// Deliver() hands the reports to the components once the world is free.
// A collider made of several fixtures (an edge line) touches another collider
// once, however many of its pieces are in contact.
class ContactRecorder : public b2ContactListener {
public:
    ContactRecorder();

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // Delivers every queued report, also those queued by the callbacks it runs.
    void Deliver();
    // A collider is going away: drop it from pairs and undelivered reports.
    void Forget(const Collider2D& collider);

    bool AreTouching(const Collider2D& a, const Collider2D& b) const;
    size_t touchingPairCount() const { return pairs_.size(); }
    size_t pendingReportCount() const { return reports_.size(); }

private:
    enum class Kind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
    struct Pair {
        const Collider2D* a;
        const Collider2D* b;
        int fixtures;       // fixture contacts currently touching
        bool trigger;
    };
    struct Report {
        Kind kind;
        Collider2D* a;      // cleared when the collider goes away
        Collider2D* b;
        int pointCount;
        Vec2 points[Collision2D::MAX_POINTS];
        Vec2 normal;        // from a toward b
        Vec2 relativeVelocity;  // a's velocity minus b's
    };

    Pair* FindPair(const Collider2D* a, const Collider2D* b);
    const Pair* FindPair(const Collider2D* a, const Collider2D* b) const;
    void DeliverSide(size_t index, bool sideA);

    std::vector<Pair> pairs_;
    std::vector<Report> reports_;
    bool delivering_ = false;
};

}  // namespace engine
