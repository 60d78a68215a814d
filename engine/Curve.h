#pragma once
#include <vector>

namespace engine {

// A keyframed curve: cubic Hermite between neighbouring keys using their
// tangents. Outside the keys the wrap mode applies; the default holds the
// end values.
class Curve {
public:
    struct Key {
        float time = 0, value = 0, inTangent = 0, outTangent = 0;
    };
    enum class Wrap { Clamp, Loop, PingPong };

    Curve() = default;
    explicit Curve(std::vector<Key> keys) : keys_(std::move(keys)) {}
    // A straight line from (t0, v0) to (t1, v1), tangents along the line.
    static Curve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: a smooth ease from v0 to v1.
    static Curve EaseInOut(float t0, float v0, float t1, float v1);

    void AddKey(Key key);  // keeps keys ordered by time
    const std::vector<Key>& keys() const { return keys_; }
    float Evaluate(float t) const;

    Wrap preWrap = Wrap::Clamp;
    Wrap postWrap = Wrap::Clamp;

private:
    std::vector<Key> keys_;
};

}  // namespace engine
