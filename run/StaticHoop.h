/*
 * A hoop that adds only its kind to Hoop.
 */
#pragma once
#include "run/Hoop.h"

class LateralHoop;
class VerticalHoop;

class StaticHoop : public Hoop<StaticHoop> {
public:
    static constexpr HoopKind::Id KIND = HoopKind::Static;
};
