#pragma once
#include <cstdint>

#include "engine/Runtime.h"

namespace engine {

// A value game code changes step by step (a colour fading, a widget
// sliding), drawn between the last two steps like a pose, with no hook at
// the start of a step: it learns the values from the frames drawn. Where
// the latest step came from is what the frames of the step before showed;
// a step left undrawn (two steps in one frame) or a value not shown then
// leaves nothing to come from, and the value is drawn as it is. Headless
// it is the value itself and costs nothing. For the picture only.
template <class T>
class DrawnValue {
public:
    // `now`: the value as the latest step left it; `shown`: this frame shows
    // it. True when the frame lies a fraction `alpha` (below 1) of the way
    // from `from` to `now`; false when `now` is drawn as it is.
    bool Between(const T& now, bool shown, T& from, float& alpha) const {
        if (!Runtime::Exists() || !Runtime::Current().drawsBetweenSteps) return false;
        const Clock& clock = Runtime::Current().clock;
        const uint64_t step = clock.frameCount;
        if (visited_ != step) {  // the first frame drawn of this step
            visited_ = step;
            known_ = seenStep_ != 0 && seenStep_ + 1 == step;
            past_ = seen_;
        }
        if (!shown) return false;
        seenStep_ = step;
        seen_ = now;
        if (!known_ || clock.drawnFrame != step || clock.drawnAlpha >= 1) return false;
        from = past_;
        alpha = clock.drawnAlpha;
        return true;
    }

private:
    mutable T seen_{}, past_{};
    mutable uint64_t seenStep_ = 0, visited_ = 0;
    mutable bool known_ = false;
};

}  // namespace engine
