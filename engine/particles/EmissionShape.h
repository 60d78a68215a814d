#pragma once
#include "engine/Math.h"

namespace engine {

// Where new particles appear and which way they fly, in the emitter's local
// space. The cone opens around the local up axis (+y).
struct EmissionShape {
    enum class Kind { Point, Circle, Cone };
    Kind kind = Kind::Point;
    float radius = 0;  // circle: radius of the disc; cone: half width of its base
    float angle = 25;  // cone: half opening in degrees

    static EmissionShape Point() { return {}; }
    static EmissionShape Circle(float radius) { return {Kind::Circle, radius, 0}; }
    static EmissionShape Cone(float angle, float radius = 0) { return {Kind::Cone, radius, angle}; }

    struct Spawn {
        Vec2 position;
        Vec2 direction;  // unit length
    };
    // Draws from engine::Random: a point emits in any direction, a circle
    // from inside the disc outward, a cone within its angle of up.
    Spawn Next() const;
};

}  // namespace engine
