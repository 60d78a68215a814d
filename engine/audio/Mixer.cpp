/*
 * Keeps the playing voices in start order under one mutex and sums them into the output buffer.
 * Play appends a voice and hands back its id. Render mixes from each voice's position and stores
 * where it got to, while Advance moves the positions by time alone. Both end in AdvanceLocked,
 * which needs the lock already held and is where finished sounds leave the list.
 */
#include "engine/audio/Mixer.h"

#include "engine/PerRun.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Play drops a voice before adding one at the limit, so the list never outgrows this and never
// reallocates.
Mixer::Mixer() { voices_.reserve(MAX_VOICES + 1); }

Mixer& Mixer::Shared() {
    // Between runs: no sound left playing, full volume.
    static PerRun<Mixer> mixer{+[](Mixer& m) {
        m.StopAll();
        m.SetMasterVolume(1);
    }};
    return *mixer;
}

Mixer::VoiceId Mixer::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    // Ids start at 1, so 0 means nothing was started. Refusing empty clips also keeps the modulo
    // in AdvanceLocked from dividing by zero.
    if (!clip || clip->samples.empty()) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    // New voices go to the back, so the front is the oldest, looping or not.
    if (voices_.size() >= MAX_VOICES) voices_.erase(voices_.begin());
    VoiceId id = nextId_++;
    voices_.push_back({id, std::move(clip), 0, std::clamp(volume, 0.0f, 1.0f), loop});
    return id;
}

void Mixer::Stop(VoiceId id) {
    std::lock_guard<std::mutex> lock(mutex_);
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; }),
                  voices_.end());
}

void Mixer::StopAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    voices_.clear();
    pendingFrames_ = 0;
}

void Mixer::SetVolume(VoiceId id, float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice& v : voices_)
        if (v.id == id) v.volume = std::clamp(volume, 0.0f, 1.0f);
}

bool Mixer::IsPlaying(VoiceId id) const {
    if (id == 0) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; });
}

size_t Mixer::playingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return voices_.size();
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    master_ = std::clamp(volume, 0.0f, 1.0f);
}

float Mixer::masterVolume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return master_;
}

void Mixer::Render(float* out, size_t frames, int channels) {
    std::fill(out, out + frames * size_t(channels), 0.0f);
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice& v : voices_) {
        const std::vector<float>& samples = v.clip->samples;
        float gain = v.volume * master_;
        size_t position = v.position;
        for (size_t f = 0; f < frames; ++f) {
            if (position >= samples.size()) {
                // A looping voice wraps inside the buffer, so the loop has no gap.
                if (!v.loop) break;
                position = 0;
            }
            float s = samples[position++] * gain;
            for (int c = 0; c < channels; ++c) out[f * size_t(channels) + size_t(c)] += s;
        }
        v.position = position;
    }
    // Voices can add up past full scale: 0.8 and 0.7 make 1.5, which is cut to 1.
    for (size_t i = 0; i < frames * size_t(channels); ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    // The positions have already moved, so 0 frames only removes the voices that ended.
    AdvanceLocked(0);
}

void Mixer::Advance(double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    pendingFrames_ += std::max(0.0, seconds) * AudioClip::SAMPLE_RATE;
    size_t frames = size_t(pendingFrames_);
    // Keeps the fraction for the next call: 10.6 frames move 10 now, and another 10.6 then makes
    // 11.2 and moves 11.
    pendingFrames_ -= double(frames);
    AdvanceLocked(frames);
}

// Moves every sound on and lets the finished ones go.
void Mixer::AdvanceLocked(size_t frames) {
    for (Voice& v : voices_) {
        size_t size = v.clip->samples.size();
        v.position += frames;
        if (v.loop && v.position >= size) v.position %= size;
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) { return !v.loop && v.position >= v.clip->samples.size(); }),
                  voices_.end());
}

}  // namespace engine
