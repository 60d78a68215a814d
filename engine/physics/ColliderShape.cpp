/*
 * Compares two shapes number by number with an absolute tolerance; a difference of exactly
 * `tolerance` still passes, and points beyond `count` are ignored.
 */
#include "engine/physics/ColliderShape.h"

#include <cmath>

namespace engine {

bool ColliderShape::NearlyEquals(const ColliderShape& o, float tolerance) const {
    if (kind != o.kind || count != o.count) return false;
    if (std::fabs(radius - o.radius) > tolerance) return false;
    for (int i = 0; i < count; ++i)
        if (std::fabs(points[i].x - o.points[i].x) > tolerance || std::fabs(points[i].y - o.points[i].y) > tolerance)
            return false;
    return true;
}

}  // namespace engine
