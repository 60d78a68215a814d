/*
 * Measures a clip by its longest track and builds a ready-made pop-in clip.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

float AnimationClip::length() const {
    return std::max({localScale.duration(), localPosition.duration(), localRotationZ.duration(),
                     alpha.duration(), color.duration()});
}

AnimationClip AnimationClip::PopIn(std::string name, float seconds, float overshoot) {
    AnimationClip clip;
    clip.name = std::move(name);
    // With seconds 1 and overshoot 1.2 the scale is 0 at 0 s, 1.2 at 0.6 s and 1 at 1 s.
    clip.localScale.Add(0, {0, 0, 0})
        .Add(seconds * 0.6f, {overshoot, overshoot, overshoot}, Ease::Out)
        .Add(seconds, {1, 1, 1}, Ease::InOut);
    return clip;
}

}  // namespace engine
