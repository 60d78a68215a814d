/*
 * Plays a named clip as a voice on the shared mixer and remembers that voice's id, with 0 for
 * none. Disabling, destroying and replaying all go through Stop, which resets the id, so stopping
 * twice is harmless.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <set>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PerRun.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSystem.h"

namespace engine {
namespace {

// Say so once per clip name, or the log fills with every bounce.
void WarnOnce(const std::string& key, const std::string& message) {
    static PerRun<std::set<std::string>> said;
    // The prefix in the key keeps the two warnings apart, so one clip can log each of them once.
    if (said->insert(key).second) Log::Warning(message);
}

}  // namespace

AudioSource::AudioSource(std::string clipName, float volume) : clip(std::move(clipName)) { SetVolume(volume); }

AudioSource::~AudioSource() { Stop(); }

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (voice_) Mixer::Shared().SetVolume(voice_, volume_);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        WarnOnce("off:" + clip, "audio: cannot play '" + clip + "' from a switched-off source");
        return;
    }
    auto found = AudioClips::Get(clip);
    if (!found) {
        WarnOnce("missing:" + clip, "audio: no clip named '" + clip + "'");
        return;
    }
    // Stopping comes after the lookup, so an unknown name leaves the previous sound playing and
    // the counts unchanged.
    Stop();
    voice_ = Mixer::Shared().Play(std::move(found), volume_, loop);
    ++playCount_;
    AudioSystem::CountPlay(clip);
}

void AudioSource::Stop() {
    if (voice_) Mixer::Shared().Stop(voice_);
    voice_ = 0;
}

// The id is kept when a sound ends by itself, so only the mixer can tell.
bool AudioSource::isPlaying() const { return Mixer::Shared().IsPlaying(voice_); }

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
