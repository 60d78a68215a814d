#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AppearanceTarget.h"

namespace engine {

// Plays keyframed clips on its object: local scale, position and z rotation,
// and alpha or colour on the object's drawable. Time is game time unless
// `useUnscaledTime` is set (pages that animate while the game is paused).
class ObjectAnimation : public Component {
public:
    // Stores a clip; the first one added is the default clip of Play().
    // The returned reference stays valid for the component's life.
    AnimationClip& AddClip(AnimationClip clip);
    const AnimationClip* FindClip(const std::string& name) const;

    bool playOnAwake = false;      // play the default clip each time the object is enabled
    bool useUnscaledTime = false;
    float speed = 1;

    // Starts the default clip (or the named one) from its beginning and shows
    // its first pose at once. Play(name) throws std::invalid_argument for an unknown clip.
    void Play();
    void Play(const std::string& name);
    // Stops where it is; the object keeps its current pose.
    void Stop();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }
    const AnimationClip* currentClip() const { return current_; }

    // Shows the pose of the current clip at `seconds` without playing.
    void Sample(float seconds);

    // Alpha and colour normally go to the drawable found on the object (see
    // FindAppearanceTarget); set one here to send them elsewhere.
    void SetAppearanceTarget(AppearanceTarget target);

    void OnEnable() override;
    void OnUpdate() override;

private:
    void Start(const AnimationClip& clip);
    void Apply(const AnimationClip& clip, float seconds);

    std::vector<std::unique_ptr<AnimationClip>> clips_;
    const AnimationClip* current_ = nullptr;
    float time_ = 0;
    bool playing_ = false;
    AppearanceTarget target_;
    bool targetChosen_ = false;
};

}  // namespace engine
