/*
 * Small float arithmetic for 2D work: vectors, colours, interpolation and an affine transform,
 * passed around as plain values with no shared state. Angles come in as degrees and are turned
 * into radians just where a sine or cosine is taken. Affine2 ties the rest together: TRS builds a
 * transform from position, angle and scale, the product chains two of them, and Inverse leads back
 * from the result to the point that was put in.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace engine {

constexpr float PI = 3.14159265358979323846f;
constexpr float DEG2RAD = PI / 180.0f;
constexpr float RAD2DEG = 180.0f / PI;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Compares exactly, with no tolerance, so two results that were rounded along different paths
    // may count as different.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float Dot(Vec2 o) const { return x * o.x + y * o.y; }
    // A length of 1e-9 or less gives the zero vector instead of a huge or undefined one, so the
    // result is not always of length 1.
    Vec2 Normalized() const { float l = Length(); return l > 1e-9f ? Vec2{x / l, y / l} : Vec2{}; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
};

struct Color {
    // Opaque white is the neutral value of operator*: tinting by a default Color changes nothing.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

// t is not clamped, here or in the overloads: Lerp(10, 20, 1.5) gives 25. Pass t through Clamp01
// where overshoot is unwanted.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
// Moves `current` towards `target` by at most `maxDelta`.
inline float MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target stops overshoot and jitter: with a maxDelta of 3, 2 moves
    // towards 10 as 5, while 9 becomes 10.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// Turns from the x axis towards the y axis: (1, 0) by 90 degrees gives about (0, 1).
inline Vec2 Rotate(Vec2 v, float degrees) {
    float c = std::cos(degrees * DEG2RAD), s = std::sin(degrees * DEG2RAD);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// 2D affine transform: | a c tx |
//                      | b d ty |
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves the translation out, for directions and offsets that must not move with the origin.
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The right-hand transform acts first: (A * B).Apply(p) equals A.Apply(B.Apply(p)) up to
    // rounding, so swapping the operands changes the result.
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2 Inverse() const {
        float det = a * d - b * c;
        // A transform that flattens the plane, such as one with a scale of 0, has no inverse; the
        // identity is returned instead.
        if (std::fabs(det) < 1e-12f) return {};
        float id = 1.0f / det;
        Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
        // Needs the inverted linear part already in r, since the old translation is sent through
        // it and negated. With scale 2 and tx 6, r.a is 0.5 and r.tx is -3, so 8 goes back to 1.
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    static Affine2 TRS(Vec2 t, float degrees, Vec2 s) {
        float co = std::cos(degrees * DEG2RAD), si = std::sin(degrees * DEG2RAD);
        // Scales, then rotates, then translates. With t (5, 0), 90 degrees and s (2, 1), the point
        // (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
        return {co * s.x, si * s.x, -si * s.y, co * s.y, t.x, t.y};
    }
};

}  // namespace engine
