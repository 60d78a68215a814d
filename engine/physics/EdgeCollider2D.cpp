/*
 * Turns neighbouring points into separate segments, n points giving n - 1; testing `i + 1` against
 * the size avoids unsigned wrap-around on an empty list.
 */
#include "engine/physics/EdgeCollider2D.h"

namespace engine {

void EdgeCollider2D::BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out) const {
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Segment;
        s.count = 2;
        s.points[0] = toBody.Apply(points[i] + offset);
        s.points[1] = toBody.Apply(points[i + 1] + offset);
        out.push_back(s);
    }
}

}  // namespace engine
