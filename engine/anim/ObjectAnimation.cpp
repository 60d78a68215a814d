#include "engine/anim/ObjectAnimation.h"

#include <cmath>
#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace engine {
namespace {
// Frame times summed in floats fall a hair short: 60 frames of 1/60 s end a 1 s clip.
constexpr float END_SLACK = 1e-5f;
}  // namespace

AnimationClip& ObjectAnimation::AddClip(AnimationClip clip) {
    clips_.push_back(std::make_unique<AnimationClip>(std::move(clip)));
    return *clips_.back();
}

const AnimationClip* ObjectAnimation::FindClip(const std::string& name) const {
    for (auto& c : clips_)
        if (c->name == name) return c.get();
    return nullptr;
}

void ObjectAnimation::Play() {
    if (clips_.empty()) throw std::invalid_argument("ObjectAnimation on \"" + gameObject().name + "\" has no clip");
    Start(*clips_.front());
}

void ObjectAnimation::Play(const std::string& name) {
    const AnimationClip* clip = FindClip(name);
    if (!clip) throw std::invalid_argument("no animation clip \"" + name + "\" on \"" + gameObject().name + "\"");
    Start(*clip);
}

void ObjectAnimation::Start(const AnimationClip& clip) {
    current_ = &clip;
    time_ = 0;
    playing_ = true;
    Apply(clip, 0);
    // Starting over places the object at the first pose: a frame drawn
    // between two steps does not show it on its way there from the last one.
    transform().SnapDrawnPose();
}

void ObjectAnimation::Stop() { playing_ = false; }

void ObjectAnimation::Sample(float seconds) {
    if (!current_) return;
    time_ = seconds;
    Apply(*current_, seconds);
}

void ObjectAnimation::SetAppearanceTarget(AppearanceTarget target) {
    target_ = std::move(target);
    targetChosen_ = true;
}

void ObjectAnimation::OnEnable() {
    if (playOnAwake && !clips_.empty()) Play();
}

void ObjectAnimation::OnUpdate() {
    if (!playing_ || !current_) return;
    float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    time_ += dt * speed;
    float length = current_->length();
    if (current_->wrap == WrapMode::Loop && length > 0) {
        time_ = std::fmod(time_, length);
        if (time_ < 0) time_ += length;
        Apply(*current_, time_);
        return;
    }
    if (time_ >= length - END_SLACK) {
        // Land exactly on the last pose, however long the frame was.
        time_ = length;
        playing_ = false;
    } else if (time_ <= 0 && speed < 0) {
        time_ = 0;  // played backwards to its start
        playing_ = false;
    }
    Apply(*current_, time_);
}

void ObjectAnimation::Apply(const AnimationClip& clip, float seconds) {
    Transform& t = transform();
    if (!clip.localScale.empty()) t.localScale = clip.localScale.Evaluate(seconds);
    if (!clip.localPosition.empty()) t.localPosition = clip.localPosition.Evaluate(seconds);
    if (!clip.localRotationZ.empty()) t.localEulerAngles.z = clip.localRotationZ.Evaluate(seconds);
    if (!clip.animatesAppearance()) return;
    if (!targetChosen_) {
        // Looked up on first use so drawables added after the animation are found.
        target_ = FindAppearanceTarget(gameObject());
        targetChosen_ = !target_.empty();
    }
    if (!clip.color.empty() && target_.setColor) target_.setColor(clip.color.Evaluate(seconds));
    if (!clip.alpha.empty() && target_.setAlpha) target_.setAlpha(clip.alpha.Evaluate(seconds));
}

}  // namespace engine
