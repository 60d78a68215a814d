/*
 * Evaluates keyframed curves: wraps the time into the key range, finds the keys on either side and
 * blends them. Evaluate relies on ascending key times, which AddKey keeps but the constructor
 * takes as given.
 */
#include "engine/Curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    return Curve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void Curve::AddKey(Key key) {
    // A key with an equal time goes after those already there.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Key& k) { return t < k.time; });
    keys_.insert(at, key);
}

float Curve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1) return keys_[0].value;
    const float start = keys_.front().time, end = keys_.back().time, length = end - start;
    auto wrap = [&](Wrap mode) {
        if (mode == Wrap::Loop && length > 0) {
            // The second fmod handles negative remainders: with keys from 0 to 2, t = -0.5 becomes
            // 1.5.
            t = start + std::fmod(std::fmod(t - start, length) + length, length);
        } else if (mode == Wrap::PingPong && length > 0) {
            float u = std::fmod(std::fmod(t - start, 2 * length) + 2 * length, 2 * length);
            // The second half runs backwards: with keys from 0 to 2, t = 3 becomes 1.
            t = start + (u <= length ? u : 2 * length - u);
        }
    };
    if (t < start) wrap(preWrap);
    else if (t > end) wrap(postWrap);
    if (t <= start) return keys_.front().value;
    if (t >= end) return keys_.back().value;

    // Here t lies strictly between the end keys, so `next` has a key before it.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& k1 = *next;
    const Key& k0 = *(next - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    float s = (t - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;  // stepped key
    // Tangents are slopes per unit of time, hence the factor dt.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace engine
