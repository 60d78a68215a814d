#pragma once
#include "engine/Math.h"
#include "engine/Random.h"

namespace engine {

// A start value drawn uniformly between two bounds (equal bounds: a constant).
struct FloatRange {
    float min = 0, max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float value) : min(value), max(value) {}
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
    // Draws from engine::Random only when the bounds differ, so constant
    // settings leave the shared sequence alone.
    float Sample() const { return min == max ? min : Random::Range(min, max); }
};

// A start colour: one colour, or a random blend between two.
struct ColorRange {
    Color first = Color::White();
    Color second = Color::White();
    constexpr ColorRange() = default;
    constexpr ColorRange(Color c) : first(c), second(c) {}
    constexpr ColorRange(Color a, Color b) : first(a), second(b) {}
    constexpr bool isConstant() const { return first == second; }
    Color Sample() const { return isConstant() ? first : Lerp(first, second, Random::Value()); }
};

}  // namespace engine
