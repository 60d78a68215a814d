#include "engine/anim/Easing.h"

namespace engine {

float ApplyEase(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::In: return t * t;
        case Ease::Out: return 1 - (1 - t) * (1 - t);
        case Ease::InOut: return t * t * (3 - 2 * t);
        case Ease::BackOut: {
            // The usual back curve: about 10% past the target at its peak.
            constexpr float s = 1.70158f;
            float u = t - 1;
            return 1 + u * u * ((s + 1) * u + s);
        }
        case Ease::Step: return 0;
    }
    return t;
}

}  // namespace engine
