#pragma once
#include "run/Hoop.h"

class LateralHoop;
class VerticalHoop;

class StaticHoop : public Hoop<StaticHoop> {
public:
    float GetMaxHeight() const override { return 6.5f; }
    float GetNextMaxHeight(const IHoop* next) const override;
};
