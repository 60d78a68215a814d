#pragma once
#include <algorithm>
#include <vector>

#include "engine/Math.h"
#include "engine/anim/Easing.h"

namespace engine {

// Values keyed over time. Between two keys the value moves with the ease of
// the later key (how the track arrives there); before the first key it holds
// the first value, after the last key the last one. T needs a Lerp overload
// (float, Vec2, Vec3, Color).
template <class T>
class Track {
public:
    struct Key {
        float time;
        T value;
        Ease ease;
    };

    // Keys stay sorted by time; a key at the same time as another goes after it.
    Track& Add(float time, T value, Ease ease = Ease::Linear) {
        auto at = std::upper_bound(keys_.begin(), keys_.end(), time,
                                   [](float t, const Key& k) { return t < k.time; });
        keys_.insert(at, Key{time, value, ease});
        return *this;
    }
    void Clear() { keys_.clear(); }

    bool empty() const { return keys_.empty(); }
    const std::vector<Key>& keys() const { return keys_; }
    float duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    T Evaluate(float time) const {
        if (keys_.empty()) return T{};
        if (keys_.size() == 1 || time <= keys_.front().time) return keys_.front().value;
        if (time >= keys_.back().time) return keys_.back().value;
        size_t next = 1;
        while (keys_[next].time < time) ++next;
        const Key& a = keys_[next - 1];
        const Key& b = keys_[next];
        float span = b.time - a.time;
        float u = span > 0 ? (time - a.time) / span : 1.0f;
        return Lerp(a.value, b.value, ApplyEase(b.ease, u));
    }

private:
    std::vector<Key> keys_;
};

}  // namespace engine
