/*
 * Supplies the x-axis steps that MovingHoop leaves open, so the shared code can move the ring and
 * turn it at the bound.
 */
#pragma once
#include "run/MovingHoop.h"

// Slides sideways along a rail across the view.
class LateralHoop : public MovingHoop<LateralHoop> {
public:
    static constexpr HoopKind::Id KIND = HoopKind::Lateral;

protected:
    void MoveHoop(float f) override { hoop->transform().localPosition.x += engine::Time::deltaTime() * f; }
    float GetMovingParameter() const override { return hoop->transform().localPosition.x; }
    // With bound 2, a rate of -0.5 starts at x = -1.
    void SetStartPosition(float rate) override { hoop->transform().localPosition.x = bound * rate; }
    void SetRandom() override;
};
