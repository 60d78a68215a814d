#pragma once
#include "run/MovingHoop.h"

// Slides up and down along a rail at the ring's tilt.
class VerticalHoop : public MovingHoop<VerticalHoop> {
public:
    static constexpr HoopKind::Id KIND = HoopKind::Vertical;

protected:
    void MoveHoop(float f) override { hoop->transform().localPosition.y += engine::Time::deltaTime() * f; }
    float GetMovingParameter() const override { return hoop->transform().localPosition.y; }
    void SetStartPosition(float rate) override { hoop->transform().localPosition.y = bound * rate; }
};
