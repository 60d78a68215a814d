/*
 * Hands out a box's four corners, counter-clockwise in local space, as one polygon; each corner
 * goes through `toBody`, so rotation and scale need no separate handling.
 */
#include "engine/physics/BoxCollider2D.h"

namespace engine {

void BoxCollider2D::BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out) const {
    Vec2 h = size * 0.5f;
    ColliderShape s;
    s.kind = ColliderShape::Kind::Polygon;
    s.count = 4;
    s.points[0] = toBody.Apply(offset + Vec2{-h.x, -h.y});
    s.points[1] = toBody.Apply(offset + Vec2{h.x, -h.y});
    s.points[2] = toBody.Apply(offset + Vec2{h.x, h.y});
    s.points[3] = toBody.Apply(offset + Vec2{-h.x, h.y});
    out.push_back(s);
}

}  // namespace engine
