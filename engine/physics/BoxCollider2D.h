#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A rectangle of `size` centred on `offset`, turned and scaled with its object.
class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};

    void BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out) const override;
};

}  // namespace engine
