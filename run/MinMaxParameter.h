#pragma once
#include <string>

#include "engine/Curve.h"

// One entry of the difficulty table: maps the run's progress (hoops spawned)
// to a value between min and max.
class MinMaxParameter {
public:
    enum class Type { Independant, Score, Unique };

    std::string name;
    Type type = Type::Independant;
    float min = 0;
    float max = 0;
    int scoreMin = 0;
    int scoreMax = 1;
    engine::Curve minCurve;

    float Sample(int score) const;
};
