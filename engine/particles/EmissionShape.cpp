/*
 * Picks a random start position and unit direction for one particle, in the emitter's local space,
 * according to the shape's kind.
 */
#include "engine/particles/EmissionShape.h"

#include <cmath>

#include "engine/Random.h"

namespace engine {

EmissionShape::Spawn EmissionShape::Next() const {
    switch (kind) {
        case Kind::Point: {
            float a = Random::Value() * 2 * PI;
            return {{0, 0}, {std::cos(a), std::sin(a)}};
        }
        case Kind::Circle: {
            float a = Random::Value() * 2 * PI;
            // A draw of 0.25 lands at half the radius, the circle that holds a quarter of the
            // area.
            float r = radius * std::sqrt(Random::Value());  // uniform over the disc
            Vec2 dir{std::cos(a), std::sin(a)};
            return {dir * r, dir};
        }
        case Kind::Cone: {
            float offset = (Random::Value() * 2 - 1) * radius;
            float tilt = (Random::Value() * 2 - 1) * angle;
            return {{offset, 0}, Rotate({0, 1}, tilt)};
        }
    }
    return {{0, 0}, {0, 1}};
}

}  // namespace engine
