#pragma once
#include <string>

#include "engine/Math.h"
#include "engine/anim/Track.h"

namespace engine {

enum class WrapMode { Once, Loop };

// One named animation of an object: optional tracks for its local transform
// and for the look of whatever draws it. Empty tracks leave that property alone.
struct AnimationClip {
    std::string name;
    WrapMode wrap = WrapMode::Once;

    Track<Vec3> localScale;
    Track<Vec3> localPosition;
    Track<float> localRotationZ;  // degrees
    Track<float> alpha;           // applied after colour, so it wins over the colour's alpha
    Track<Color> color;

    // The end of the longest track.
    float length() const;
    bool animatesAppearance() const { return !alpha.empty() || !color.empty(); }

    // Scale 0 -> overshoot -> 1: a widget or sprite that pops into view.
    static AnimationClip PopIn(std::string name, float seconds, float overshoot = 1.2f);
};

}  // namespace engine
