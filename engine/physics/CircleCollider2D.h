#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A circle around `offset`. Its radius grows with the larger of the object's
// two world scales, so it stays round.
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    void BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out) const override;
};

}  // namespace engine
