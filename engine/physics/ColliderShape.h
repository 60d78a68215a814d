#pragma once
#include "engine/Math.h"

namespace engine {

// One piece of a collider, in the local frame of the body it belongs to, with
// the object's world scale already applied. Colliders describe themselves in
// these so that only the physics world has to speak Box2D.
struct ColliderShape {
    static constexpr int MAX_POINTS = 8;
    enum class Kind { Circle, Polygon, Segment };

    Kind kind = Kind::Circle;
    int count = 0;             // points used: 1 (circle centre), 2 (segment), 3..8 (polygon)
    Vec2 points[MAX_POINTS];
    float radius = 0;          // circles only

    // Same kind and every number within `tolerance`. Shapes recomputed from a
    // moved hierarchy pick up rounding noise; that must not count as a change.
    bool NearlyEquals(const ColliderShape& o, float tolerance) const;
};

}  // namespace engine
