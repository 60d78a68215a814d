#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// An open line through `points` (object-local, shifted by `offset`). Both sides
// collide. Fewer than two points make no shape.
class EdgeCollider2D : public Collider2D {
public:
    std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};

    void BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out) const override;
};

}  // namespace engine
