/*
 * Maps the centre through the whole transform but scales the radius by the longer mapped axis:
 * world scales 2 and 3 turn radius 0.5 into 1.5.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>

namespace engine {

void CircleCollider2D::BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out) const {
    float scaleX = Vec2{toBody.a, toBody.b}.Length();
    float scaleY = Vec2{toBody.c, toBody.d}.Length();
    ColliderShape s;
    s.kind = ColliderShape::Kind::Circle;
    s.count = 1;
    s.points[0] = toBody.Apply(offset);
    s.radius = radius * std::max(scaleX, scaleY);
    out.push_back(s);
}

}  // namespace engine
