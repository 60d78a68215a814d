#pragma once
#include <cmath>

#include "engine/Math.h"

namespace engine {

// A 4x4 matrix for the camera, stored column by column as OpenGL reads it:
// m[col * 4 + row]. Points are column vectors, so A * B applies B first.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    constexpr float& at(int row, int col) { return m[col * 4 + row]; }
    constexpr float at(int row, int col) const { return m[col * 4 + row]; }

    static constexpr Mat4 Identity() { return {}; }
    static constexpr Mat4 Scale(float x, float y, float z = 1) {
        Mat4 r;
        r.at(0, 0) = x; r.at(1, 1) = y; r.at(2, 2) = z;
        return r;
    }
    static constexpr Mat4 Translate(float x, float y, float z = 0) {
        Mat4 r;
        r.at(0, 3) = x; r.at(1, 3) = y; r.at(2, 3) = z;
        return r;
    }
    static Mat4 RotateZ(float degrees) {
        float c = std::cos(degrees * DEG2RAD), s = std::sin(degrees * DEG2RAD);
        Mat4 r;
        r.at(0, 0) = c; r.at(0, 1) = -s;
        r.at(1, 0) = s; r.at(1, 1) = c;
        return r;
    }
    // Maps the box [left,right] x [bottom,top] x [near,far] onto [-1,1]^3.
    static constexpr Mat4 Orthographic(float left, float right, float bottom, float top, float near, float far) {
        Mat4 r;
        r.at(0, 0) = 2 / (right - left);
        r.at(1, 1) = 2 / (top - bottom);
        r.at(2, 2) = -2 / (far - near);
        r.at(0, 3) = -(right + left) / (right - left);
        r.at(1, 3) = -(top + bottom) / (top - bottom);
        r.at(2, 3) = -(far + near) / (far - near);
        return r;
    }

    constexpr Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
                r.at(row, col) = s;
            }
        return r;
    }
    constexpr bool operator==(const Mat4& o) const {
        for (int i = 0; i < 16; ++i)
            if (m[i] != o.m[i]) return false;
        return true;
    }

    // Transforms a point (w = 1) and divides by the resulting w.
    Vec3 TransformPoint(Vec3 p) const {
        float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
        float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
        float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
        float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
        if (w != 0 && w != 1) { x /= w; y /= w; z /= w; }
        return {x, y, z};
    }

    // General inverse (cofactors); a singular matrix gives the identity.
    Mat4 Inverse() const;
};

}  // namespace engine
