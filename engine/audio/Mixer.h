#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Adds up the sounds that are playing. The game's thread starts and stops
// them; the audio device's thread pulls the mix through Render. Every call
// takes the one lock, briefly, so either thread may call any of them.
class Mixer {
public:
    using VoiceId = uint64_t;
    static constexpr size_t MAX_VOICES = 32;  // past this the oldest sound makes way

    Mixer();

    // The program's mixer, shared by every audio source.
    static Mixer& Shared();

    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop = false);
    void Stop(VoiceId id);
    void StopAll();
    void SetVolume(VoiceId id, float volume);
    bool IsPlaying(VoiceId id) const;
    size_t playingCount() const;

    void SetMasterVolume(float volume);  // 0..1
    float masterVolume() const;

    // Mixes the next `frames` frames into `out` (interleaved, the same
    // signal on every channel), at the clips' sample rate, and moves the
    // sounds on. Overwrites `out`.
    void Render(float* out, size_t frames, int channels);
    // Moves the sounds on by `seconds` without making any sound: how time
    // passes for them when no device pulls the mix.
    void Advance(double seconds);

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        size_t position;
        float volume;
        bool loop;
    };
    void AdvanceLocked(size_t frames);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    float master_ = 1;
    VoiceId nextId_ = 1;
    double pendingFrames_ = 0;  // fractions of a frame left over by Advance
};

}  // namespace engine
