#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/audio/Mixer.h"

namespace engine {

// Plays one clip, by name, through the shared mixer. Play() starts it over;
// turning the source off or destroying it stops it. Without an audio device
// it keeps the same state (playing until the clip's length has passed in
// frame time, with an AudioSystem in the Runtime) and counts its plays.
class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(std::string clipName, float volume = 1.0f);
    ~AudioSource() override;

    std::string clip;          // name in AudioClips
    bool loop = false;
    bool playOnEnable = false; // starts itself each time it is switched on

    float volume() const { return volume_; }
    // 0..1; a sound already playing follows at once.
    void SetVolume(float volume);

    // Starts the clip from its beginning, stopping the previous sound of this
    // source. An unknown clip or a switched-off source plays nothing and
    // logs a warning (once per clip name).
    void Play();
    void Stop();
    bool isPlaying() const;
    int playCount() const { return playCount_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Mixer::VoiceId voice_ = 0;
    float volume_ = 1;
    int playCount_ = 0;
};

}  // namespace engine
