#include "run/MinMaxParameter.h"

#include "engine/Random.h"

float MinMaxParameter::Sample(int score) const {
    switch (type) {
        case Type::Unique:
            return min;
        case Type::Score: {
            // Not clamped: past the curve's keys its end value holds.
            float t = float(score - scoreMin) / float(scoreMax - scoreMin);
            return min + minCurve.Evaluate(t) * (max - min);
        }
        case Type::Independant:
        default:
            return min + engine::Random::Value() * (max - min);
    }
}
